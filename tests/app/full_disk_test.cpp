// A full disk: the game plays on, shows the player that progress cannot be
// saved and why, retries every frame, and ends with a true message. Each row
// fills a small tmpfs under the profile while a game runs (skipped when the
// test may not mount one).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "run_game.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameRun;
using app_test::RunningGame;

constexpr int paid_keys = 180;

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

enum class End { disk_freed, script_ends_full, stopped_full };

struct FullDiskCase {
  const char* name;
  End end;
  int status;
  const char* err_has;
  bool keys_saved;  // the 180 keys written while the disk was full are in the profile afterwards
};

const FullDiskCase full_disk_cases[] = {
    {"FreedWhileTheGameRuns", End::disk_freed, 0, "prefs: saving disk/p/prefs.sqlite works again after ", true},
    {"FullUntilTheScriptEnds", End::script_ends_full, 3, "kerbside: the profile is NOT saved: ", false},
    {"StoppedWhileFull", End::stopped_full, 143, "stopped by signal 15; the profile is NOT saved: ", false},
};

// The script: a first payment that is saved, then (once the test has filled
// the disk) 180 more keys the disk has no room for, the notice, and the end
// of its row.
std::string script_for(End end) {
  // The payment is committed at the end of its frame, well before it is printed.
  std::string s = "pace real\npref cash int 77\nwait 0.5\nprint pref cash\nwait 3\n";
  for (int i = 0; i < paid_keys; ++i) s += fmt::format("pref key{} string {}\n", i, std::string(300, 'k'));
  s += "until active SaveNotice within 20\n";
  s += "expect text SaveNotice/band/message \"Progress cannot be saved: the disk is full. The game keeps trying and "
       "saves as soon as it can.\"\n";
  s += "print pref cash\n";
  switch (end) {
    case End::disk_freed: s += "wait 3\nexpect active SaveNotice false\n"; break;
    case End::script_ends_full: s += "wait 1\n"; break;
    case End::stopped_full: s += "wait 100000\n"; break;
  }
  return s;
}

class FullDiskTest : public app_test::GameDirTest, public ::testing::TestWithParam<FullDiskCase> {
 protected:
  ~FullDiskTest() override {
    if (mounted_) umount2(disk().c_str(), MNT_DETACH);
  }
  fs::path disk() const { return root / "disk"; }
  bool mount_disk() {
    fs::create_directories(disk());
    mounted_ = mount("tmpfs", disk().c_str(), "tmpfs", 0, "size=2m,mode=0777") == 0;
    if (!mounted_) why_ = std::strerror(errno);
    return mounted_;
  }
  // Writes a filler file until the disk has no block left.
  void fill() {
    std::FILE* f = std::fopen((disk() / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  void free_disk() { fs::remove(disk() / "filler"); }
  std::string why_;

 private:
  bool mounted_ = false;
};

TEST_P(FullDiskTest, ShowsTheNoticeRetriesAndEndsTruthfully) {
  const FullDiskCase& c = GetParam();
  if (!mount_disk()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << why_ << "); the full-disk rows need one";
  std::ofstream(root / "full.txt") << script_for(c.end);
  RunningGame game({"--headless", "--profile", "disk/p", "--script", "full.txt"}, root, false);
  ASSERT_TRUE(
      game.read_until([](const std::string& out) { return has(out, "cash int 77"); }, std::chrono::seconds(60)));
  fill();
  ASSERT_TRUE(game.read_until([](const std::string& out) { return count_of(out, "cash int 77") == 2; },
                              std::chrono::seconds(60)))
      << game.finish().err;
  if (c.end == End::disk_freed) free_disk();
  if (c.end == End::stopped_full) game.signal(SIGTERM);
  GameRun run = game.finish();
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_TRUE(has(run.err, c.err_has)) << run.err;
  EXPECT_EQ(has(run.err, "the profile is saved"), false) << run.err;
  if (!c.keys_saved) {
    EXPECT_TRUE(has(run.err,
                    "changed preferences could not be written (the disk is full: commit: database or disk "
                    "is full (code 13)); the progress they hold is lost"))
        << run.err;
  }
  // Repeats are counted, not printed: one line when the failures start.
  EXPECT_EQ(count_of(run.err, "saving disk/p/prefs.sqlite failed, will retry"), 1) << run.err;
  EXPECT_LE(count_of(run.err, "checkpoint of disk/p/prefs.sqlite failed"), 1) << run.err;
  EXPECT_LE(count_of(run.err, "daily backup of disk/p/prefs.sqlite failed"), 1) << run.err;

  free_disk();
  const GameRun dump = app_test::run_game({"--dump-prefs", "--profile", "disk/p"}, root);
  EXPECT_TRUE(has(dump.out, "cash int 77\n")) << dump.out << dump.err << app_test::listing_of(disk() / "p");
  int keys = 0;
  for (int i = 0; i < paid_keys; ++i) keys += has(dump.out, fmt::format("key{} string k", i));
  EXPECT_EQ(keys, c.keys_saved ? paid_keys : 0) << dump.err;
}

INSTANTIATE_TEST_SUITE_P(Rows, FullDiskTest, ::testing::ValuesIn(full_disk_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
