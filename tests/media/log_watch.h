#pragma once
// Counts and keeps the error lines logged while it lives, so a test can check a
// bad input was reported (and named) without caring about other lines. A test
// that watches the log expects its errors (expected_errors.h).
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/expected_errors.h"

class LogWatch {
 public:
  LogWatch()
      : id_(eng::log::add_sink([this](eng::log::Level level, std::string_view text) {
          if (level == eng::log::Level::error) errors_.emplace_back(text);
          if (level == eng::log::Level::warning) warnings_.emplace_back(text);
        })) {
    kb_test::expect_logged_errors();
  }
  ~LogWatch() { eng::log::remove_sink(id_); }
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  std::string all_errors() const {
    std::string s;
    for (const std::string& e : errors_) s += e + "\n";
    return s;
  }

 private:
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
  int id_;
};
