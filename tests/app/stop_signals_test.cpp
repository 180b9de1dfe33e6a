// SIGINT, SIGTERM and SIGHUP end the game cleanly: what the frame wrote is committed,
// the log is closed with a last line, and the status is 128 + the signal.
#include <gtest/gtest.h>

#include <fstream>

#include "run_game.h"

namespace {

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct StopCase {
  const char* name;
  int signal;
  bool scripted;  // a script that has written a pref, else a headless run with no end
  int status;
};

class StopSignalTest : public app_test::GameDirTest, public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignalTest, EndsCleanlyWithItsStatus) {
  const StopCase& c = GetParam();
  std::ofstream(root / "long.txt") << "pref cash int 77\nprint pref cash\nwait 100000\n";
  std::vector<std::string> args = {"--headless", "--profile", "p"};
  if (c.scripted) {
    args.insert(args.end(), {"--script", "long.txt"});
  } else {
    args.insert(args.end(), {"--scene", "9", "--trace"});
  }
  app_test::RunningGame game(args, root, false);
  const std::string ready = c.scripted ? "cash int 77" : "load 9";
  ASSERT_TRUE(game.read_until([&](const std::string& out) { return out.find(ready) != std::string::npos; },
                              std::chrono::seconds(60)));
  game.signal(c.signal);
  app_test::GameRun run = game.finish();
  EXPECT_EQ(run.status, c.status) << run.err;
  const std::string log = app_test::read_file(root / "p" / "kerbside.log");
  EXPECT_NE(log.find("stopped by signal " + std::to_string(c.signal) + "; the profile is saved"), std::string::npos)
      << log;
  // A clean stop folds the WAL into the file and removes it and its -shm.
  for (const char* left : {"prefs.sqlite-wal", "prefs.sqlite-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(root / "p" / left)) << left << " left behind";
  }
  if (c.scripted) {
    EXPECT_NE(run.err.find("script line 3: the script to run to its end / stopped"), std::string::npos) << run.err;
    app_test::GameRun dump = app_test::run_game({"--dump-prefs", "--profile", "p"}, root);
    EXPECT_NE(dump.out.find("cash int 77"), std::string::npos) << dump.out << dump.err;
  } else {
    // A headless run with no end paces itself and says, once, how to stop it.
    EXPECT_EQ(count_of(run.err, "press Ctrl+C or send SIGTERM to stop"), 1) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"InterruptDuringAScript", SIGINT, true, 130},
                                           StopCase{"TerminateDuringAScript", SIGTERM, true, 143},
                                           StopCase{"HangUpDuringAScript", SIGHUP, true, 129},
                                           StopCase{"InterruptAnEndlessHeadlessRun", SIGINT, false, 130},
                                           StopCase{"TerminateAnEndlessHeadlessRun", SIGTERM, false, 143},
                                           StopCase{"HangUpAnEndlessHeadlessRun", SIGHUP, false, 129}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
