// kerbside.log is kept to a few files of bounded size: a long session or many
// sessions never fill the disk with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// Writes through the global log into a kerbside.log in a temporary directory and checks which
// files remain and how large they are. Each test opens the rotating file, logs and closes it
// before reading, so that what it reads is complete.
class LogRotationTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kerbside-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // Closes the log again in case a failed assertion left the test early with the file still open.
  void TearDown() override {
    eng::log::close_file();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A missing file counts as 0 bytes, which would pass a check against the bound, so callers test
  // for existence separately.
  std::uintmax_t size_of(const std::string& name) const {
    std::error_code ec;
    const auto size = fs::file_size(dir / name, ec);
    return ec ? 0 : size;
  }
  fs::path dir;
  static constexpr std::uintmax_t bound = 1000;
};

TEST_F(LogRotationTest, ALongSessionKeepsThreeOldFilesEachBounded) {
  ASSERT_TRUE(eng::log::open_rotating_file(dir / "kerbside.log", bound, 3));
  // Each line takes 56 bytes with its "info: " and newline, 11200 in all. Four files of 1000 bytes
  // cannot hold that, so the oldest lines must be dropped.
  for (int i = 0; i < 200; ++i) eng::log::info("line {:03} {}", i, std::string(40, '.'));
  eng::log::close_file();
  for (const char* name : {"kerbside.log", "kerbside.log.1", "kerbside.log.2", "kerbside.log.3"}) {
    EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_LE(size_of(name), bound) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "kerbside.log.4"));
  // The newest lines are in kerbside.log, the ones before them in .1.
  std::ifstream newest(dir / "kerbside.log.1");
  std::string first;
  std::getline(newest, first);
  std::ifstream current(dir / "kerbside.log");
  std::string last, line;
  while (std::getline(current, line)) last = line;
  EXPECT_NE(last.find("line 199"), std::string::npos) << last;
  // Comparing as text works because the line numbers are padded to three digits.
  EXPECT_LT(first, "info: line 199");
}

TEST_F(LogRotationTest, AFileOverTheBoundIsSetAsideWhenOpened) {
  // Exactly 1000 bytes, so not one more line fits within the bound.
  std::ofstream(dir / "kerbside.log") << std::string(bound, 'x');
  ASSERT_TRUE(eng::log::open_rotating_file(dir / "kerbside.log", bound, 3));
  eng::log::info("a new session");
  eng::log::close_file();
  EXPECT_EQ(size_of("kerbside.log.1"), bound);
  EXPECT_EQ(size_of("kerbside.log"), std::string("info: a new session\n").size());
}

TEST_F(LogRotationTest, AFileUnderTheBoundIsAppendedTo) {
  std::ofstream(dir / "kerbside.log") << "info: last session\n";
  ASSERT_TRUE(eng::log::open_rotating_file(dir / "kerbside.log", bound, 3));
  eng::log::info("this session");
  eng::log::close_file();
  std::ifstream in(dir / "kerbside.log");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "info: last session\ninfo: this session\n");
  EXPECT_FALSE(fs::exists(dir / "kerbside.log.1"));
}

}  // namespace
