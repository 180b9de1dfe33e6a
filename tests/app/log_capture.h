#pragma once
// Collects what is logged while it lives, so a test can check that a bad input
// was reported, at which level, and with which names in the message. A test
// that captures the log expects its errors (expected_errors.h).
#include "engine/core/log.h"
#include "tests/support/expected_errors.h"

#include <string>
#include <vector>

struct LoggedLine {
  eng::log::Level level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture()
      : id_(eng::log::add_sink([this](eng::log::Level level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
        })) {
    kb_test::expect_logged_errors();  // the test reads them
  }
  ~LogCapture() { eng::log::remove_sink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LoggedLine>& lines() const { return lines_; }
  int count(eng::log::Level level) const {
    int n = 0;
    for (const LoggedLine& line : lines_) n += line.level == level;
    return n;
  }
  // The lines at `level` joined, for messages and substring checks.
  std::string text(eng::log::Level level) const {
    std::string all;
    for (const LoggedLine& line : lines_) {
      if (line.level == level) all += line.text + "\n";
    }
    return all;
  }

 private:
  std::vector<LoggedLine> lines_;
  int id_;
};
