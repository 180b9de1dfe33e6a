// The main of every test program that links the engine: GoogleTest, plus a
// log sink that turns an error line logged during a test into a failure of
// that test, unless the test said it expects errors (expected_errors.h).
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/core/log.h"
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

}  // namespace

namespace kb_test {
void expect_logged_errors() { g_errors_expected = true; }
}  // namespace kb_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FailOnLoggedError);
  eng::log::add_sink(fail_unexpected_error);
  return RUN_ALL_TESTS();
}
