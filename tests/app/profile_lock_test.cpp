// One game per profile: while a game runs, every other entry point that would
// write the profile is refused with a message naming the profile and the
// game's process id, and the running game's progress is whole afterwards.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "run_game.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameRun;
using app_test::RunningGame;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A game that has paid 100 cash and plays on until it is stopped.
// It prints the payment a frame after making it, so the payment is committed by then.
constexpr const char* first_game_script = "pref cash int 100\nwait 0.1\nprint pref cash\nwait 100000\n";

struct SecondCase {
  const char* name;
  std::vector<std::string> args;  // run while the first game plays
  int status;
  const char* err_has;  // {pid} is the first game's process id
  const char* out_has;
};

const SecondCase second_cases[] = {
    {"SecondGameIsRefused",
     {"--headless", "--profile", "p", "--max-seconds", "0.1"},
     1,
     "kerbside: the profile p is in use by another game (process id {pid}); not starting, as two games on one "
     "profile would overwrite each other's progress (close the other game, or give this one its own --profile)",
     ""},
    {"SecondScriptedGameIsRefused",
     {"--headless", "--profile", "p", "--script", "pay.txt"},
     1,
     "kerbside: the profile p is in use by another game (process id {pid}); not starting",
     ""},
    {"ImportIsRefused",
     {"--import-profile", "in.toml", "--profile", "p"},
     1,
     "kerbside: cannot use the profile p: it is in use by another game (process id {pid}); nothing was imported, "
     "the profile is unchanged",
     ""},
    {"DumpReadsWhatTheGameCommitted", {"--dump-prefs", "--profile", "p"}, 0, "", "cash int 100\n"},
    {"ExportReadsWhatTheGameCommitted",
     {"--export-profile", "out.toml", "--profile", "p"},
     0,
     "",
     "kerbside: exported "},
};

class SecondOnAProfileTest : public app_test::GameDirTest, public ::testing::TestWithParam<SecondCase> {};

TEST_P(SecondOnAProfileTest, LeavesTheFirstGamesProgressWhole) {
  const SecondCase& c = GetParam();
  std::ofstream(root / "first.txt") << first_game_script;
  std::ofstream(root / "pay.txt") << "pref cash int 200\n";
  std::ofstream(root / "in.toml") << "cash = { type = \"int\", value = 5 }\n";
  RunningGame first({"--headless", "--profile", "p", "--script", "first.txt"}, root, false);
  ASSERT_TRUE(
      first.read_until([](const std::string& out) { return has(out, "cash int 100"); }, std::chrono::seconds(60)));

  GameRun second = app_test::run_game(c.args, root);
  EXPECT_EQ(second.status, c.status) << second.err;
  EXPECT_TRUE(has(second.err, fmt::format(fmt::runtime(c.err_has), fmt::arg("pid", first.pid())))) << second.err;
  EXPECT_TRUE(has(second.out, c.out_has)) << second.out;

  first.signal(SIGTERM);
  GameRun ended = first.finish();
  EXPECT_EQ(ended.status, 143) << ended.err;
  const std::string dump = app_test::run_game({"--dump-prefs", "--profile", "p"}, root).out;
  EXPECT_TRUE(has("\n" + dump, "\ncash int 100\n")) << dump;
  for (const auto& e : fs::directory_iterator(root / "p")) {
    EXPECT_FALSE(has(e.path().filename().string(), "before-import")) << "a refused import kept a copy";
  }
  // The refused game wrote nothing in the first game's log.
  EXPECT_EQ(std::count_if(fs::directory_iterator(root / "p"), fs::directory_iterator(),
                          [](const fs::directory_entry& e) { return has(e.path().filename().string(), ".log."); }),
            0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SecondOnAProfileTest, ::testing::ValuesIn(second_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class ProfileLockTest : public app_test::GameDirTest, public ::testing::Test {};

// The kernel drops a killed game's lock: the next game starts at once.
TEST_F(ProfileLockTest, AKilledGameLeavesNoLockBehind) {
  std::ofstream(root / "first.txt") << first_game_script;
  {
    RunningGame first({"--headless", "--profile", "p", "--script", "first.txt"}, root, false);
    ASSERT_TRUE(
        first.read_until([](const std::string& out) { return has(out, "cash int 100"); }, std::chrono::seconds(60)));
    first.signal(SIGKILL);
    EXPECT_EQ(first.finish().status, 128 + SIGKILL);
  }
  std::ofstream(root / "next.txt") << "expect pref cash int 100\npref cash int 150\n";
  GameRun next = app_test::run_game({"--headless", "--profile", "p", "--script", "next.txt"}, root);
  EXPECT_EQ(next.status, 0) << next.err;
  const std::string dump = app_test::run_game({"--dump-prefs", "--profile", "p"}, root).out;
  EXPECT_TRUE(has("\n" + dump, "\ncash int 150\n")) << dump;
}

// Online play on one machine: two games, two profiles, both saved.
TEST_F(ProfileLockTest, TwoGamesOnTwoProfilesBothKeepTheirProgress) {
  std::ofstream(root / "first.txt") << first_game_script;
  RunningGame a({"--headless", "--profile", "a", "--script", "first.txt"}, root, false);
  RunningGame b({"--headless", "--profile", "b", "--script", "first.txt"}, root, false);
  for (RunningGame* game : {&a, &b}) {
    ASSERT_TRUE(
        game->read_until([](const std::string& out) { return has(out, "cash int 100"); }, std::chrono::seconds(60)));
    game->signal(SIGTERM);
    EXPECT_EQ(game->finish().status, 143);
  }
  for (const char* profile : {"a", "b"}) {
    const std::string dump = app_test::run_game({"--dump-prefs", "--profile", profile}, root).out;
    EXPECT_TRUE(has("\n" + dump, "\ncash int 100\n")) << profile << ": " << dump;
  }
}

}  // namespace
