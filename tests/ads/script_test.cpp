// A headless script through the harness: a fresh profile earns XP, watches two
// rewarded videos (the first network's, then the second's) and leaves the
// expected lines in both analytics files.
#include <gtest/gtest.h>

#include <sstream>

#include "ads_fixture.h"
#include "engine/harness/runner.h"
#include "game/ads/ads_script_commands.h"
#include "platform/script_commands.h"

namespace {

// Runs text scripts through the headless runner against the same world, store and networks as the
// other advert tests. The fixture registers the engine, platform and advert commands, then run
// executes a script whose waits advance frames through the fixture's own frame function. Printed
// text collects in out, and failures come back in the outcome's message. Tests check that result
// along with the networks' counters and the lines in the analytics files.
class Script : public ads_test::SchedulerTest {
 protected:
  Script() {
    eng::add_builtin_script_commands();
    platform::add_platform_script_commands();
    game::add_ads_script_commands();
  }
  eng::ScriptOutcome run(const std::string& text) {
    eng::ScriptRunner runner(world, [this] { frame(); });
    return runner.run_text(text, out);
  }
  std::ostringstream out;
};

// Each wait of 1.5 s covers a 1 s advert and the 0.2 s load that follows. Cash goes 0, 150, 300
// and then stays at 300, because the last video is set to be skipped.
constexpr const char* kEconomy = R"(# fresh profile
xp pay 1800
expect pref xplevel int 6
expect pref rank string Pro
expect pref liscence string Silver
reward freecredit
print last_reward
call AdsManager.show_rewarded_video
wait 1.5
expect pref cash int 150
call AdsManager.show_rewarded_video
wait 1.5
expect pref cash int 300
expect event second "freecash_success _v_1.1" success 1
pref level1 int 4
focus lost
focus gained
expect event first user_game_leave_4 4
expect event first user_resume_4 4
ads second result skipped
call AdsManager.show_rewarded_video
wait 1.5
expect pref cash int 300
)";

TEST_F(Script, RewardedVideosFromBothNetworksAndTheAnalyticsFiles) {
  start_scheduler();
  const eng::ScriptOutcome outcome = run(kEconomy);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(out.str(), "freecredit\n");
  EXPECT_EQ(first_network().shown("rewarded"), 1);
  // One finished and one skipped video: the count is of adverts shown, not of rewards paid.
  EXPECT_EQ(second_network().shown("rewardedVideo"), 2);
  const auto second = second_lines();
  // One line for each of the two paid videos; the skipped one adds none.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(standin_test::without_time(second[1]), R"({"name":"freecash_success _v_1.1","map":{"success":1}})");
  const auto first = first_lines();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(standin_test::without_time(first[0]), R"({"name":"user_game_leave_4","level":4})");
}

TEST_F(Script, FillSwitchesAndMisuseAreReported) {
  start_scheduler();
  ASSERT_TRUE(run("ads first rewarded fill off\nads second rewarded fill off\n").ok);
  EXPECT_FALSE(platform::ad_settings(platform::AdNetworkId::first, platform::AdFormat::rewarded).fill);
  // The second field is only a part of the message, enough to show that the error quotes the
  // faulty input or names the reason. The last row expects 0 events, so nothing before it may send
  // one to the first network.
  const struct {
    const char* line;
    const char* found;
  } misuse[] = {
      {"ads second banner fill on", "the second network has no banner"},
      {"ads first rewarded fill maybe", "\"ads first rewarded fill maybe\""},
      {"ads second result won", "\"ads second result won\""},
      {"focus away", "\"focus away\""},
      {"net reachable perhaps", "\"net reachable perhaps\""},
      {"reward jackpot", "\"jackpot\""},
      {"expect event first level_start_1 1", "no event named \"level_start_1\" among 0 sent to that service"},
  };
  for (const auto& m : misuse) {
    SCOPED_TRACE(m.line);
    // Each line gets a run of its own, so every misuse must fail by itself.
    const eng::ScriptOutcome outcome = run(std::string(m.line) + "\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(m.found), std::string::npos) << outcome.message;
  }
}

TEST_F(Script, NetReachableOverridesTheMachine) {
  ASSERT_TRUE(run("net reachable false\n").ok);
  EXPECT_EQ(config.get_string(platform::kReachableKey), "false");
}

}  // namespace
