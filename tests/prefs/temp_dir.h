/*
 * Gives each test its own directory, created when the fixture is constructed and deleted in
 * TearDown, plus helpers to read and patch raw bytes in files.
 */
#pragma once
// A fresh directory per test, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

inline std::filesystem::path make_temp_dir() {
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern then
  // holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-prefs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes, std::streamoff at = 0) {
  // Opening for both reading and writing keeps the existing contents, so only the bytes from `at`
  // onwards are replaced. That mode fails for a missing file, which the second open creates.
  std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(p, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempDirTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir = make_temp_dir();
  std::filesystem::path file() const { return dir / "prefs.sqlite"; }
};

}  // namespace prefs_test
