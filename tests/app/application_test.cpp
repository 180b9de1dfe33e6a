/*
 * Checks the process-wide Application and the reading of the machine's memory size. The tests
 * build their own Application on the stack, and it serves as the instance while it lives, so
 * recorded links, focus and overrides do not pass from test to test. Refusals and misuse show up
 * as log messages, which LogCapture counts by level; it must therefore be constructed before the
 * call it watches.
 */
#include "engine/app/application.h"

#include "tests/app/log_capture.h"

#include <gtest/gtest.h>

namespace {

using eng::log::Level;

TEST(Application, OneInstancePerProcess) {
  {
    eng::Application app;
    EXPECT_EQ(&eng::Application::instance(), &app);
    LogCapture log;
    // A second object made while the first is alive logs an error and does not take its place.
    eng::Application second;
    EXPECT_EQ(log.count(Level::error), 1);
    EXPECT_EQ(&eng::Application::instance(), &app);
  }
  LogCapture log;
  eng::Application& stand_in = eng::Application::instance();
  EXPECT_EQ(log.count(Level::error), 1);
  EXPECT_TRUE(stand_in.headless()) << "the stand-in must never launch anything";
  eng::Application again;
  EXPECT_EQ(&eng::Application::instance(), &again);
}

TEST(Application, QuitFocusAndScreenStateAreRecorded) {
  eng::Application app;
  EXPECT_FALSE(app.quit_requested());
  app.request_quit();
  EXPECT_TRUE(app.quit_requested());
  EXPECT_TRUE(app.has_focus());
  app.set_focus(false);
  EXPECT_FALSE(app.has_focus());
  EXPECT_FALSE(app.screen_kept_awake());
  app.keep_screen_awake(true);
  EXPECT_TRUE(app.screen_kept_awake());
}

TEST(Application, OpenUrlRecordsGoodLinksAndRefusesOthers) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // A link passes with http or https in either case, something after the slashes and no control
  // character. A leading space is refused, not trimmed.
  const Case cases[] = {
      {"https://example.invalid/kerbside/rate", true},
      {"http://example.invalid/a?b=c&d=e;f", true},
      {"HTTPS://example.invalid/upper", true},
      {"https://example.invalid/$(touch /tmp/x)`id`", true},  // harmless: no shell is involved
      {"", false},
      {"https://", false},
      {"ftp://example.invalid/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.invalid/no-scheme", false},
      {" https://example.invalid/leading-space", false},
      {"--help", false},
      {"https://example.invalid/\nsecond-line", false},
      {"https://example.invalid/tab\there", false},
      {std::string("https://example.invalid/nul") + '\0' + "x", false},
      {"https://example.invalid/del\x7f", false},
  };
  eng::Application app;
  // Refusal does not depend on the mode; headless keeps the test from
  // starting a browser for the accepted ones.
  app.set_headless(true);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // A fresh capture for each link, so the counts below belong to one call.
    LogCapture log;
    EXPECT_EQ(app.open_url(c.url), c.accepted) << c.url;
    if (c.accepted) {
      expected.push_back(c.url);
      EXPECT_EQ(log.count(Level::warning), 0) << c.url;
    } else {
      EXPECT_EQ(log.count(Level::warning), 1) << c.url;
      // An empty string is found in any text, so the search would prove nothing for it.
      if (!c.url.empty() && c.url.find('\0') == std::string::npos) {
        EXPECT_NE(log.text(Level::warning).find(c.url), std::string::npos) << log.text(Level::warning);
      }
    }
  }
  // One app takes all the cases, so its list must hold the accepted links in call order and no
  // refused one.
  EXPECT_EQ(app.opened_urls(), expected);
}

TEST(Application, WindowedAppRefusesBadLinksBeforeLaunchingAnything) {
  eng::Application app;
  app.set_headless(false);
  LogCapture log;
  // Only a refused link is tried here, since an accepted one could start a browser with headless
  // off.
  EXPECT_FALSE(app.open_url("file:///etc/passwd"));
  EXPECT_TRUE(app.opened_urls().empty());
  EXPECT_EQ(log.count(Level::warning), 1);
}

TEST(Meminfo, MemTotalIsReadInMegabytes) {
  struct Case {
    const char* text;
    std::optional<int> megabytes;
  };
  // Kilobytes are divided by 1024 and rounded down: 16303456 gives 15921 and 2047 gives 1. Zero is
  // a valid reading, distinct from no value, which is the result for a missing line, another unit,
  // a negative number or text.
  const Case cases[] = {
      {"MemTotal:       16303456 kB\nMemFree:         1234 kB\n", 15921},
      {"MemFree:            1 kB\nMemTotal:        2048 kB\n", 2},
      {"MemTotal:        2047 kB", 1},
      {"MemTotal: 0 kB\n", 0},
      {"MemFree:          1024 kB\n", std::nullopt},
      {"MemTotal:        lots kB\n", std::nullopt},
      {"MemTotal:        1024 MB\n", std::nullopt},
      {"MemTotal:        -1024 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::parse_meminfo_total_mb(c.text), c.megabytes) << c.text;
}

TEST(Meminfo, TheOverrideStandsInForTheMachine) {
  eng::Application app;
  EXPECT_GT(app.system_memory_mb(), 0) << "this machine's /proc/meminfo";
  app.set_system_memory_mb_override(512);
  EXPECT_EQ(app.system_memory_mb(), 512);
  // Clearing the override must bring back the machine's own figure, so this check relies on that
  // not being 512 itself.
  app.set_system_memory_mb_override(std::nullopt);
  EXPECT_NE(app.system_memory_mb(), 512);
}

}  // namespace
