// The main of every test program that links the engine: GoogleTest, plus a
// log sink that turns an error line logged during a test into a failure of
// that test, unless the test said it expects errors, and a check that no two
// component types share a short name (expected_errors.h).
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "tests/support/expected_errors.h"

namespace {

std::atomic<bool> g_test_running{false};
std::atomic<bool> g_errors_expected{false};

class FailOnLoggedError : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    g_errors_expected = false;
    g_test_running = true;
  }
  void OnTestEnd(const testing::TestInfo&) override { g_test_running = false; }
};

void fail_unexpected_error(eng::log::Level level, std::string_view text) {
  if (level != eng::log::Level::error || !g_test_running || g_errors_expected) return;
  ADD_FAILURE() << "an error was logged: " << std::string(text)
                << "\n(a test that provokes errors on purpose calls kb_test::expect_logged_errors() first)";
}

std::set<std::string, std::less<>>& allowed_clashes() {
  static std::set<std::string, std::less<>> names;
  return names;
}

// Fails the program's set-up (and so every test) for a clash nobody asked for.
class NoNameClashes : public testing::Environment {
  void SetUp() override {
    for (const eng::Operations::NameClash& c : eng::Operations::name_clashes()) {
      if (allowed_clashes().count(c.name) == 0) {
        ADD_FAILURE() << "two component types are named \"" << c.name << "\": " << c.first << " and " << c.second;
      }
    }
  }
};

}  // namespace

namespace kb_test {
void expect_logged_errors() { g_errors_expected = true; }
bool allow_name_clash(std::string_view name) { return allowed_clashes().emplace(name).second; }
}  // namespace kb_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FailOnLoggedError);
  testing::AddGlobalTestEnvironment(new NoNameClashes);
  eng::log::add_sink(fail_unexpected_error);
  return RUN_ALL_TESTS();
}
