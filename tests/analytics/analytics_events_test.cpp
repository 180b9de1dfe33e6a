// The event catalogue as it reaches the two analytics files.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/analytics/analytics_events.h"
#include "game/analytics/custom_events.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "standin_fixture.h"

namespace {

namespace events = game::events;
using standin_test::StandinWorld;
using standin_test::without_time;

// One call and everything it may write. An empty list is a claim too: that file must gain no line
// from the call.
struct CatalogueRow {
  const char* sender;
  std::function<void()> send;
  std::vector<std::string> first;   // expected lines of first.jsonl, time stamps removed
  std::vector<std::string> second;  // expected lines of second.jsonl
};

// The text is compared character by character, so the order of the fields and the lack of spaces
// matter. Nothing is escaped here, so a name with quotes or backslashes would need its own
// expected text.
std::string first_line(const std::string& name, int level) {
  return "{\"name\":\"" + name + "\",\"level\":" + std::to_string(level) + "}";
}
// The second file nests its number in a map, under a key that differs from event to event.
std::string second_line(const std::string& name, const std::string& key, int value) {
  return "{\"name\":\"" + name + "\",\"map\":{\"" + key + "\":" + std::to_string(value) + "}}";
}

// The names are matched exactly, including the spaces before some of the version suffixes. Several
// senders share a name in the second file: a retry is written there as a level start, and a
// classic failure under the training name, so only the first file tells them apart. A bet is sent
// as its place in the list: 2500 is the third, hence bet_3_2500 with the value 3. The senders run
// when the test calls them, not while the table is built.
std::vector<CatalogueRow> catalogue() {
  return {
      {"level_start",
       [] { events::level_start(7); },
       {first_line("level_start_7", 7)},
       {second_line("level_start_v_1.1", "level_index", 7)}},
      {"level_start after level 30",
       [] { events::level_start(31); },
       {first_line("level_start_31", 31)},
       {second_line("level_start_v_1.1", "level_index", 31)}},
      {"level_retry",
       [] { events::level_retry(3); },
       {first_line("level_retry_3", 3)},
       {second_line("level_start_v_1.1", "level_index", 3)}},
      {"level_complete",
       [] { events::level_complete(12); },
       {first_line("level_complete_12", 12)},
       {second_line("level_complete_v_1.1", "level_index", 12)}},
      {"level_pause", [] { events::level_pause(4); }, {first_line("level_pause_4", 4)}, {}},
      {"level_resume", [] { events::level_resume(4); }, {first_line("level_resume_4", 4)}, {}},
      {"training_level_failed",
       [] { events::training_level_failed(12); },
       {first_line("training_level_failed12", 12)},
       {second_line("training_level_failed_v_1.1", "failed", 12)}},
      {"classic_level_failed",
       [] { events::classic_level_failed(9); },
       {first_line("classic_level_failed_9", 9)},
       {second_line("training_level_failed_v_1.1", "failed", 9)}},
      {"multiplayer_count_total",
       [] { events::multiplayer_count_total(); },
       {first_line("multiplayercount_total", 1)},
       {}},
      {"bet 500",
       [] { events::bet_accepted(500); },
       {first_line("bet_1_500", 1)},
       {second_line("multiplayer_bet_500 _v_1.1", "bet", 1)}},
      {"bet 1000",
       [] { events::bet_accepted(1000); },
       {first_line("bet_2_1000", 2)},
       {second_line("multiplayer_bet_1000 _v_1.1", "bet", 2)}},
      {"bet 2500",
       [] { events::bet_accepted(2500); },
       {first_line("bet_3_2500", 3)},
       {second_line("multiplayer_bet_2500 _v_1.1", "bet", 3)}},
      {"bet 5000",
       [] { events::bet_accepted(5000); },
       {first_line("bet_4_5000", 4)},
       {second_line("multiplayer_bet_5000 _v_1.1", "bet", 4)}},
      {"bet 750 sends nothing", [] { EXPECT_FALSE(events::bet_accepted(750)); }, {}, {}},
      {"multiplayer_start",
       [] { events::multiplayer_start(); },
       {first_line("multiplayer_total", 4)},
       {second_line("multiplayer_start _v_1.1", "multi", 4)}},
      {"ai_start",
       [] { events::ai_start(); },
       {first_line("aicount_total", 5)},
       {second_line("aicount_start _v_1.1", "ai", 5)}},
      {"user_game_leave", [] { events::user_game_leave(9); }, {first_line("user_game_leave_9", 9)}, {}},
      {"user_resume", [] { events::user_resume(9); }, {first_line("user_resume_9", 9)}, {}},
      {"game_killed", [] { events::game_killed(); }, {}, {second_line("gamekilled_v_1.1", "kill", 1)}},
      {"freecash_clicked", [] { events::freecash_clicked(); }, {}, {second_line("freecash_clicked _v_1.1", "free", 1)}},
      {"freecash_success",
       [] { events::freecash_success(); },
       {},
       {second_line("freecash_success _v_1.1", "success", 1)}},
      {"minicooper bought",
       [] { events::car_bought_with_cash(3); },
       {first_line("minicooper_cash_success", 3)},
       {second_line("minicoopercash_v_1.1", "cash", 1)}},
      {"gt89 bought",
       [] { events::car_bought_with_cash(4); },
       {first_line("gt89_cash_success", 4)},
       {second_line("gt89cash_v_1.1", "cash", 1)}},
      {"mustang bought",
       [] { events::car_bought_with_cash(5); },
       {first_line("mustang_cash_success", 5)},
       {second_line("mustangcash_v_1.1", "cash", 1)}},
      {"other car bought sends nothing", [] { EXPECT_FALSE(events::car_bought_with_cash(2)); }, {}, {}},
      {"golf_reward_success", [] { events::golf_reward_success(); }, {first_line("golf_reward_success", 2)}, {}},
      // Call keys
      {"key bet3",
       [] { events::send_call_key("bet3"); },
       {first_line("bet_3_2500", 3)},
       {second_line("multiplayer_bet_2500 _v_1.1", "bet", 3)}},
      {"key multiplayertsart",
       [] { events::send_call_key("multiplayertsart"); },
       {first_line("multiplayer_total", 4)},
       {second_line("multiplayer_start _v_1.1", "multi", 4)}},
      {"key aistart",
       [] { events::send_call_key("aistart"); },
       {first_line("aicount_total", 5)},
       {second_line("aicount_start _v_1.1", "ai", 5)}},
      {"key multiplayercount",
       [] { events::send_call_key("multiplayercount"); },
       {first_line("multiplayercount_total", 1)},
       {}},
      {"key levelfailed uses ai_level_no",
       [] {
         // The key carries no level, so the sender takes it from the session: 6 here gives
         // classic_level_failed_6. The value is static and stays set after this row.
         game::SessionState::ai_level_no = 6;
         events::send_call_key("levelfailed");
       },
       {first_line("classic_level_failed_6", 6)},
       {second_line("training_level_failed_v_1.1", "failed", 6)}},
      {"key userleave uses level1",
       [] {
         // Leaving and resuming take their level from the level1 pref, not from the session's
         // ai_level_no, which the row above left at 6. The 9 in the expected line shows which of
         // the two was read.
         eng::prefs().set_int(pref_keys::level1, 9);
         events::send_call_key("userleave");
       },
       {first_line("user_game_leave_9", 9)},
       {}},
      {"key userresume uses level1",
       [] {
         // A different number from the row before, so a level remembered from that call would show
         // up as a 9.
         eng::prefs().set_int(pref_keys::level1, 11);
         events::send_call_key("userresume");
       },
       {first_line("user_resume_11", 11)},
       {}},
      {"key gt89cash",
       [] { events::send_call_key("gt89cash"); },
       {first_line("gt89_cash_success", 4)},
       {second_line("gt89cash_v_1.1", "cash", 1)}},
      {"key golfrewarded", [] { events::send_call_key("golfrewarded"); }, {first_line("golf_reward_success", 2)}, {}},
      {"unknown key sends nothing", [] { EXPECT_FALSE(events::send_call_key("bet5")); }, {}, {}},
  };
}

// Time stamps change from run to run, so they are taken out before comparing; the lines keep their
// order.
std::vector<std::string> stripped(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(without_time(l));
  return out;
}

// Adds only the clean-up of the session to the shared fixture.
class Catalogue : public StandinWorld {
 protected:
  // The levelfailed row writes to static session state, which would otherwise reach later tests. A
  // destructor does this even when a test stops early at a failed ASSERT.
  ~Catalogue() override { game::reset_session(); }
};

// All rows run in one world and add to the same two files, so each row is judged only by the lines
// it added.
TEST_F(Catalogue, EverySenderWritesItsExactLines) {
  for (const CatalogueRow& row : catalogue()) {
    // Names the row in each failure message, including those from the checks inside the senders.
    SCOPED_TRACE(row.sender);
    // Line counts before the call mark where this row's output begins: with 5 lines already there,
    // the comparison starts at index 5.
    const std::size_t first_before = first_lines().size();
    const std::size_t second_before = second_lines().size();
    row.send();
    frame();  // the files are written at the end of the frame
    const auto first = stripped(first_lines());
    const auto second = stripped(second_lines());
    // Comparing whole vectors catches a missing line, an extra one and a wrong order alike. The
    // start offset holds only while the files grow; if one were emptied between rows, it would
    // point past the end.
    EXPECT_EQ(std::vector<std::string>(first.begin() + static_cast<long>(first_before), first.end()), row.first);
    EXPECT_EQ(std::vector<std::string>(second.begin() + static_cast<long>(second_before), second.end()), row.second);
  }
}

TEST_F(Catalogue, LinesCarryAUtcTimeStampAndWaitForTheEndOfTheFrame) {
  events::level_start(2);
  // Checked before frame() on purpose: after it the line is there and the waiting could no longer
  // be seen.
  EXPECT_TRUE(first_lines().empty()) << "nothing is written before the frame ends";
  frame();
  const auto lines = first_lines();
  ASSERT_EQ(lines.size(), 1u);
  // regex_match must cover the whole line, so the time has to be the first field, with three
  // digits of milliseconds and a Z, and the comma requires another field after it.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",.*)")))
      << lines[0];
}

TEST_F(Catalogue, CollectionSwitchedOffInTheConfigurationWritesNothing) {
  // Switched off before anything is sent. With collection on, level_complete writes to both files
  // and game_killed to the second, so the two calls together try both paths.
  config.set_bool(platform::kAnalyticsEnabledKey, false);
  events::level_complete(1);
  events::game_killed();
  frame();
  EXPECT_TRUE(first_lines().empty());
  EXPECT_TRUE(second_lines().empty());
  // The list of sent events must be empty as well, so the events are not merely kept from the
  // files.
  EXPECT_TRUE(platform::sent_events().empty());
}

// Goes straight to the first service, since the catalogue's own names contain nothing to escape.
// The name ends in one backslash, which becomes two in the file, and each quote gains one in
// front.
TEST_F(Catalogue, NamesWithQuotesAreEscaped) {
  platform::first_analytics().log_event("odd \"name\"\\", 1);
  frame();
  ASSERT_EQ(first_lines().size(), 1u);
  EXPECT_EQ(without_time(first_lines()[0]), R"({"name":"odd \"name\"\\","level":1})");
}

// Both scenes bring a reporter of their own, so the second load makes two meet in one world.
TEST_F(StandinWorld, OneReporterPerProcessSurvivesSceneLoads) {
  world.set_scene(0, [](eng::World& w) { w.create("reporter").add<game::CustomEvents>(); });
  world.set_scene(1, [](eng::World& w) { w.create("second reporter").add<game::CustomEvents>(); });
  world.load_scene_now(0);
  game::CustomEvents* first = game::CustomEvents::Instance();
  ASSERT_NE(first, nullptr);
  // Unlike load_scene_now above, this load is given some frames to take place, so the checks come
  // after run_seconds.
  world.load_scene(1);
  run_seconds(0.1);
  // Comparing pointers shows that the very same object survived, not a new one in its place; the
  // count after it shows that no second one is left in the world.
  EXPECT_EQ(game::CustomEvents::Instance(), first) << "the first reporter is kept across the load";
  EXPECT_EQ(world.find_all<game::CustomEvents>().size(), 1u) << "the newcomer destroyed itself";
}

}  // namespace
