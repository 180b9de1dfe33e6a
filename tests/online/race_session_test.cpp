// The online race and its result on one instance, with the room's deliveries
// written by the test in the server's order: who wins when both cars finish,
// calls that speak for the wrong player, the payouts of each outcome, the
// rematch and its countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/player_data.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"
#include "tests/online/fake_room.h"

namespace {

using game::BuildIndex;
using game::MultiPlayer_Manager;
namespace keys = ::pref_keys;

// The stake counts as already taken when a race begins. A win therefore ends at 500 + 900 = 1400,
// and a loss stays at 500.
constexpr int kCashAfterStake = 500;
constexpr int kStake = 500;
constexpr int kPrize = 900;

eng::Ref<eng::Text> text(eng::World& w, const std::string& name, eng::GameObject* parent = nullptr) {
  return eng::Ref<eng::Text>(w.create(name, parent).add<eng::Text>());
}

// Starts hidden, so a test that finds the panel active knows that something switched it on during
// the test.
eng::Ref<eng::GameObject> panel(eng::World& w, const std::string& name) {
  auto& p = w.create(name);
  p.set_active(false);
  return eng::Ref<eng::GameObject>(p);
}

// Fills in the manager fields these race tests touch. It is registered as a scene builder, so each
// load of the race scene makes a fresh manager and fresh panels.
void build_race(eng::World& w) {
  auto& m = w.create("MultiPlayer_Manager").add<MultiPlayer_Manager>();
  // Left active, unlike the other panels, because it is what the players see until both are ready.
  m.readypanel = eng::Ref<eng::GameObject>(w.create("readypanel"));
  m.panel321 = panel(w, "panel321");
  m.userLeft = panel(w, "userLeft");
  // The only child of userLeft. The ran-away test reads it as children()[0], so anything added
  // before it would break that lookup.
  text(w, "label", m.userLeft.get());
  m.leftpanel = panel(w, "leftpanel");
  m.ResultText = text(w, "ResultText");
}

void build_result(eng::World& w) {
  auto& m = w.create("MultiPlayer_Manager").add<MultiPlayer_Manager>();
  // Marks this manager as the one in the result scene; the race builder leaves the flag alone.
  m.iswinscene = true;
  m.ResultText = text(w, "ResultText");
  m.prizetext = text(w, "prizetext");
  m.name1 = text(w, "name1");
  m.name2 = text(w, "name2");
  m.xp1 = text(w, "xp1");
  m.xp2 = text(w, "xp2");
  m.countext = text(w, "countext");
  m.countext->game_object().set_active(false);
  m.rematchbutton = eng::Ref<eng::Button>(w.create("rematch").add<eng::Button>());
  // The five notices share one object name, so a test can tell them apart only through the
  // manager's fields and not by a search in the world.
  for (auto* slot : {&m.notifyreplay, &m.notifyreplay1, &m.notnow1, &m.notnow2, &m.betnotification})
    *slot = panel(w, "notice");
}

// Plays one instance of a two-player match. A test opens a scene as one seat, feeds calls through
// the fake room, lets some ticks pass and then reads the manager, the prefs and the active scene.
class OnlineSession : public ::testing::Test {
 protected:
  eng::PrefStore store;
  eng::World world;
  // Does not own the room. It is null until open() and must not be used once the room client is
  // replaced or cleared.
  test::FakeRoom* room = nullptr;

  void SetUp() override {
    // The store becomes the current one before any scene is built, so the manager works on the
    // seeded values.
    eng::set_current_prefs(&store);
    store.set_int(keys::cash, kCashAfterStake);
    store.set_int(keys::mybet, kStake);
    store.set_int(keys::myprize, kPrize);
    store.set_int(keys::path, 3);
    game::PlayerData::player1name = "Ada";
    game::PlayerData::player2name = "Bo";
    world.set_scene(game::index_of(BuildIndex::online_race), build_race);
    world.set_scene(game::index_of(BuildIndex::online_result), build_result);
    // An empty lobby is enough, since these tests never look inside it.
    world.set_scene(game::index_of(BuildIndex::online_lobby), [](eng::World&) {});
  }
  // The room client goes first, then the session, and the prefs pointer last, while store is still
  // alive.
  void TearDown() override {
    game::online::set_room_client(nullptr);
    game::reset_session();
    eng::set_current_prefs(nullptr);
  }
  // This instance as player `me` (0 the room's master), in the race scene.
  void open(int me, BuildIndex scene = BuildIndex::online_race) {
    auto fake = std::make_unique<test::FakeRoom>(static_cast<std::uint8_t>(me));
    // The raw pointer is taken before the move, which leaves fake empty. The client is installed
    // before the load, so the new scene's manager finds a room from the start.
    room = fake.get();
    game::online::set_room_client(std::move(fake));
    world.load_scene_now(game::index_of(scene));
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) world.tick(0.02);
  }
  // Enough frames for a delivery to reach the manager and what it asks for to happen.
  void settle() { run(0.1); }
  // Looked up anew at each call, because a scene change builds another manager. A reference kept
  // across settle() may belong to the scene before.
  MultiPlayer_Manager& manager() const { return *MultiPlayer_Manager::instance.get(); }
  int pref(std::string_view key) const { return eng::prefs().get_int(key); }
  int scene() const { return world.active_scene_build_index(); }
  std::string result_text() const { return manager().ResultText->text; }
};

// ------------------------------------------------------------------ finish

struct FinishCase {
  // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  int me;
  bool opponent_first;  // the server delivered the opponent's announcement before this player's own
};

class FinishOrder : public OnlineSession, public ::testing::WithParamInterface<FinishCase> {};

// Both cars cross; this player's own 2-second delay ends before the
// opponent's announcement reaches it, and the server's order decides alone.
TEST_P(FinishOrder, TheFirstAnnouncementTheServerDeliveredWinsAndOnlyItIsPaid) {
  const FinishCase c = GetParam();
  open(c.me);
  // Maps seat 0 to 1 and seat 1 to 0.
  const int other = 1 - c.me;
  manager().won_rpc(c.me);  // this player's own finish, announced
  ASSERT_TRUE(room->sent_call("loadwinscene"));
  // The two branches make the same two deliveries in opposite order, with no tick in between, so
  // the order is the only thing that can decide the result. The last entry in sent is this
  // player's own announcement, and echo() brings it back as the server would.
  if (c.opponent_first) {
    room->deliver(static_cast<std::uint8_t>(other), "loadwinscene", {other});
    room->echo(room->sent.size() - 1);
  } else {
    room->echo(room->sent.size() - 1);
    room->deliver(static_cast<std::uint8_t>(other), "loadwinscene", {other});
  }
  settle();
  // Stops the test here if the scene did not change, since the values below belong to the result
  // scene's manager.
  ASSERT_EQ(scene(), game::index_of(BuildIndex::online_result));
  if (c.opponent_first) {
    // The trailing space is part of the text being compared, here and in "You Won ".
    EXPECT_EQ(result_text(), "You Lose ");
    EXPECT_EQ(manager().winnernumber, other);
    EXPECT_EQ(pref(keys::cash), kCashAfterStake) << "a loss takes nothing beyond the stake";
    EXPECT_EQ(pref(keys::wonstreak), 0);
    EXPECT_EQ(pref(keys::islooser), 1);
  } else {
    EXPECT_EQ(result_text(), "You Won ");
    EXPECT_EQ(manager().winnernumber, c.me);
    EXPECT_EQ(pref(keys::cash), kCashAfterStake + kPrize);
    // The store starts without xp, gold or streak values, so after one win each total equals a
    // single award.
    EXPECT_EQ(pref(keys::xp), MultiPlayer_Manager::kWinXp);
    EXPECT_EQ(pref(keys::gold), MultiPlayer_Manager::kWinGold);
    EXPECT_EQ(pref(keys::wonstreak), 1);
    EXPECT_EQ(pref(keys::wongames), 1);
  }
}

// Two seats times two delivery orders. Running both seats shows that the room's master has no
// advantage.
INSTANTIATE_TEST_SUITE_P(Races, FinishOrder,
                         ::testing::Values(FinishCase{"master_announced_first", 0, false},
                                           FinishCase{"master_beaten_by_a_late_announcement", 0, true},
                                           FinishCase{"joiner_announced_first", 1, false},
                                           FinishCase{"joiner_beaten_by_a_late_announcement", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineSession, ALosersLateFinishNeverLoadsASecondResult) {
  open(1);
  room->deliver(0, "loadwinscene", {0});
  settle();
  ASSERT_EQ(scene(), game::index_of(BuildIndex::online_result));
  // Sender and number agree, so the call is not refused for speaking for someone else. It has to
  // be ignored because the race is already decided; a second result could turn the text to a win
  // and pay 900.
  room->deliver(1, "loadwinscene", {1});  // the loser's own announcement, after the result
  settle();
  EXPECT_EQ(result_text(), "You Lose ");
  EXPECT_EQ(pref(keys::cash), kCashAfterStake);
}

// ---------------------------------------------------------- claimed numbers

struct ClaimCase {
  const char* name;
  BuildIndex scene;
  // The seat the room reports as the caller, as opposed to claimed, which is the number the caller
  // wrote into its own arguments.
  std::uint8_t sender;
  const char* call;
  int claimed;
};

class ClaimedNumber : public OnlineSession, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimedNumber, ACallSpeakingForAnotherPlayerIsIgnored) {
  const ClaimCase c = GetParam();
  open(0, c.scene);
  room->deliver(c.sender, c.call, {c.claimed});
  settle();
  // Exactly one shows that the call reached the manager and was turned down there. Without this, a
  // call lost on the way would pass the remaining checks too.
  EXPECT_EQ(manager().refused_calls(), 1);
  EXPECT_EQ(scene(), game::index_of(c.scene));
  EXPECT_FALSE(manager().winner_fixed());
  // The ready flags are looked at only in the race scene, where a ready call means something.
  if (c.scene == BuildIndex::online_race) {
    EXPECT_FALSE(manager().player1ready || manager().player2ready) << "nobody is ready for another";
  }
  EXPECT_FALSE(manager().decision1 || manager().decision2);
  EXPECT_EQ(pref(keys::cash), kCashAfterStake);
  EXPECT_FALSE(manager().gamefinish);
}

// For most calls the number must be the sender's own, so seat 1 sending 0 is refused. An exitevent
// works the other way round: its number names the player left behind, so seat 1 sending 1 is the
// false claim.
INSTANTIATE_TEST_SUITE_P(
    Calls, ClaimedNumber,
    ::testing::Values(ClaimCase{"win_for_the_other", BuildIndex::online_race, 1, "loadwinscene", 0},
                      ClaimCase{"ready_for_the_other", BuildIndex::online_race, 1, "nowready", 0},
                      ClaimCase{"left_naming_itself", BuildIndex::online_race, 1, "exitevent", 1},
                      ClaimCase{"rematch_for_the_other", BuildIndex::online_result, 1, "takedecsion", 0},
                      ClaimCase{"decline_for_the_other", BuildIndex::online_result, 1, "setnotnow", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A third player, in a room it should never have got into, speaks as itself:
// its seat is nobody in this race, whatever its calls say.
struct ThirdSeatCase {
  const char* name;
  BuildIndex scene;
  const char* call;
  int claimed;
};

class ThirdSeat : public OnlineSession, public ::testing::WithParamInterface<ThirdSeatCase> {};

// Runs as seat 0 against a caller in seat 2, while the race knows only seats 0 and 1. Nothing may
// move: not the scene, the winner, the ready flags, the rematch decisions or the cash.
TEST_P(ThirdSeat, ACallFromASeatOutsideTheRaceIsIgnored) {
  const ThirdSeatCase c = GetParam();
  open(0, c.scene);
  room->deliver(2, c.call, {c.claimed});
  settle();
  EXPECT_EQ(scene(), game::index_of(c.scene));
  EXPECT_FALSE(manager().winner_fixed());
  if (c.scene == BuildIndex::online_race) {
    EXPECT_FALSE(manager().player1ready || manager().player2ready);
  }
  EXPECT_FALSE(manager().decision1 || manager().decision2);
  EXPECT_FALSE(manager().gamefinish);
  EXPECT_EQ(pref(keys::cash), kCashAfterStake) << "nobody is paid";
}

// The rows that send 2 have a number that matches the sender. Comparing the two would let them
// through, so the seat itself has to be checked as well.
INSTANTIATE_TEST_SUITE_P(
    Calls, ThirdSeat,
    ::testing::Values(ThirdSeatCase{"ready_as_the_opponent", BuildIndex::online_race, "nowready", 1},
                      ThirdSeatCase{"ready_as_itself", BuildIndex::online_race, "nowready", 2},
                      ThirdSeatCase{"win_as_the_opponent", BuildIndex::online_race, "loadwinscene", 1},
                      ThirdSeatCase{"win_as_itself", BuildIndex::online_race, "loadwinscene", 2},
                      ThirdSeatCase{"leave_naming_this_player", BuildIndex::online_race, "exitevent", 0},
                      ThirdSeatCase{"rematch", BuildIndex::online_result, "takedecsion", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------- ready

TEST_F(OnlineSession, TheCountdownWaitsForBothPlayersReady) {
  open(0);
  // One ready player changes nothing on screen. The second call is what swaps the ready panel for
  // the countdown panel.
  room->deliver(0, "nowready", {0});
  settle();
  EXPECT_TRUE(manager().readypanel->active_self());
  EXPECT_FALSE(manager().panel321->active_self());
  room->deliver(1, "nowready", {1});
  settle();
  EXPECT_FALSE(manager().readypanel->active_self());
  EXPECT_TRUE(manager().panel321->active_self());
}

// ------------------------------------------------------------ leaving early

TEST_F(OnlineSession, AnOpponentWhoRunsAwayPaysThePrizeWithoutTouchingTheStreak) {
  // Starting from values other than zero makes both kinds of change visible: a reset would read 0,
  // and a counted win would read 5 and 8.
  store.set_int(keys::wonstreak, 4);
  store.set_int(keys::wongames, 7);
  open(0);
  room->opponent_leaves();
  settle();
  EXPECT_TRUE(manager().userLeft->active_self());
  EXPECT_EQ(manager().userLeft->children()[0]->get<eng::Text>()->text, "Bo Ran Away");
  // The result loads only after the notice has been up for its delay; the extra 0.2 s gives ten
  // ticks of slack for the scene change.
  run(MultiPlayer_Manager::kUserLeftDelay + 0.2);
  ASSERT_EQ(scene(), game::index_of(BuildIndex::online_result));
  EXPECT_EQ(result_text(), "You Won ");
  EXPECT_EQ(pref(keys::cash), kCashAfterStake + kPrize);
  EXPECT_EQ(pref(keys::xp), MultiPlayer_Manager::kWinXp);
  EXPECT_EQ(pref(keys::gold), MultiPlayer_Manager::kWinGold);
  EXPECT_EQ(pref(keys::wonstreak), 4);
  EXPECT_EQ(pref(keys::wongames), 7);
  EXPECT_FALSE(manager().rematchbutton->interactable);
}

TEST_F(OnlineSession, TheResultIsShownOnceWhateverComesAfterIt) {
  open(0);
  room->deliver(0, "loadwinscene", {0});
  settle();
  ASSERT_EQ(result_text(), "You Won ");
  // Taken after the payout, so it stands at 1400. A second payout would show as 2300.
  const int cash = pref(keys::cash);
  // The number is this player's, the one who stays, so the call is well formed and cannot be
  // refused for its claim.
  room->deliver(1, "exitevent", {0});  // the opponent leaves by the exit control
  room->opponent_leaves();
  settle();
  EXPECT_EQ(result_text(), "You Won ");
  EXPECT_EQ(pref(keys::cash), cash);
  EXPECT_EQ(pref(keys::wonstreak), 1);
}

TEST_F(OnlineSession, AnOpponentWhoUsesTheExitLeavesAWinWithoutPayout) {
  open(1);
  room->deliver(0, "exitevent", {1});
  settle();
  room->opponent_leaves();  // 2 s later it leaves the room
  run(2);
  // The exit call has settled the matter first, so the departure that follows must not start the
  // ran-away path with its payout and scene change.
  EXPECT_EQ(scene(), game::index_of(BuildIndex::online_race)) << "no ran-away result after the exit";
  // Read from the race scene's own ResultText, as no result scene was loaded.
  EXPECT_EQ(result_text(), "You Won ");
  EXPECT_TRUE(manager().leftpanel->active_self());
  EXPECT_EQ(pref(keys::cash), kCashAfterStake);
}

// ------------------------------------------------------------------ rematch

TEST_F(OnlineSession, TheRematchCountdownShowsTenDownToTwoThenTheButtonGoesDead) {
  open(0, BuildIndex::online_result);
  manager().countercall();
  run(0.5);  // each look half-way through a second
  std::vector<std::string> shown{manager().countext->text};
  // The looks fall at 1.5 s to 8.5 s and read 9 down to 2, one step per second, after the 10 seen
  // at 0.5 s.
  for (int s = 1; s <= 8; ++s) {
    run(1);
    shown.push_back(manager().countext->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2"}));
  EXPECT_TRUE(manager().countext->game_object().active_self());
  // At 9.5 s the number is hidden instead of showing 1, yet the button still works. Only the look
  // at 10.5 s finds it dead, so the last second for agreeing has no number on screen.
  run(1);
  EXPECT_FALSE(manager().countext->game_object().active_self());
  EXPECT_TRUE(manager().rematchbutton->interactable);
  run(1);
  EXPECT_FALSE(manager().rematchbutton->interactable);
}

TEST_F(OnlineSession, ARematchAgreedByBothTakesTheStakeAgainOnTheSameRoute) {
  // More than the stake, so the deduction can be told from an emptied purse: 1200 - 500 leaves
  // 700.
  store.set_int(keys::cash, 1200);
  open(1, BuildIndex::online_result);
  manager().setdecision();
  ASSERT_TRUE(room->sent_call("takedecsion"));
  // The opponent's agreement comes in before this player's own has returned from the server. It
  // brings up a notice, but the scene must stay until both have been delivered.
  room->deliver(0, "takedecsion", {0});
  settle();
  EXPECT_TRUE(manager().notifyreplay->active_self() || manager().notifyreplay1->active_self());
  EXPECT_EQ(scene(), game::index_of(BuildIndex::online_result));
  // Index 0 is the first call this room recorded, the takedecsion sent by setdecision().
  room->echo(0);
  settle();
  EXPECT_EQ(scene(), game::index_of(BuildIndex::online_race));
  EXPECT_EQ(pref(keys::cash), 1200 - kStake);
  EXPECT_EQ(pref(keys::path), 3);
}

TEST_F(OnlineSession, ARematchTheCashDoesNotCoverIsNotAsked) {
  // One short of the stake, 499 against 500. The check comes before anything is sent, so the
  // opponent never hears of the request.
  store.set_int(keys::cash, kStake - 1);
  open(0, BuildIndex::online_result);
  manager().setdecision();
  EXPECT_FALSE(room->sent_call("takedecsion"));
  EXPECT_TRUE(manager().betnotification->active_self());
}

TEST_F(OnlineSession, ADeclineStopsTheCountdownAndTellsTheOtherPlayer) {
  open(0, BuildIndex::online_result);
  manager().countercall();
  room->deliver(1, "setnotnow", {1});
  settle();
  EXPECT_TRUE(manager().notnow1->active_self() || manager().notnow2->active_self());
  EXPECT_FALSE(manager().rematchbutton->interactable);
  EXPECT_FALSE(manager().countext->game_object().active_self()) << "the stopped count is not left standing";
  // A count still running would change this text within the 2 s that follow, even with the object
  // hidden.
  const std::string frozen = manager().countext->text;
  run(2);
  EXPECT_EQ(manager().countext->text, frozen);
  EXPECT_FALSE(manager().countext->game_object().active_self());
}

}  // namespace
