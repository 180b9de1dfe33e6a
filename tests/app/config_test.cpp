/*
 * Checks the schema and the typed values built from it, without any file. A schema is filled with
 * entries first, and a Config made from it then starts with their defaults. Misuse is reported in
 * the same way on both sides: the call logs one error, and it returns false or a neutral value
 * while what was stored stays as it was. The tests count these errors through a LogCapture.
 */
#include "engine/app/config.h"

#include "tests/app/log_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using eng::log::Level;

eng::ConfigSchema small_schema() {
  eng::ConfigSchema schema;
  schema.add_string("app.version", "1.1", "Version", {});
  schema.add_bool("app.beta", true, "Beta build");
  schema.add_int("net.port", 5055, "Port", {});
  schema.add_float("ads.first.rewarded.load_delay", 2.5, "Delay", {});
  return schema;
}

TEST(ConfigSchema, KeepsEntriesInOrderWithTheirDefaults) {
  eng::ConfigSchema schema = small_schema();
  ASSERT_EQ(schema.entries().size(), 4u);
  EXPECT_EQ(schema.entries()[0].key, "app.version");
  EXPECT_EQ(schema.entries()[3].key, "ads.first.rewarded.load_delay");
  ASSERT_NE(schema.find("net.port"), nullptr);
  EXPECT_EQ(schema.find("net.port")->type, eng::ConfigType::integer);
  // "net" is only the table that holds net.port, not an entry, so the lookup gives null.
  EXPECT_EQ(schema.find("net"), nullptr);

  eng::Config config(schema);
  EXPECT_EQ(config.get_string("app.version"), "1.1");
  EXPECT_TRUE(config.get_bool("app.beta"));
  EXPECT_EQ(config.get_int("net.port"), 5055);
  EXPECT_DOUBLE_EQ(config.get_float("ads.first.rewarded.load_delay"), 2.5);
}

TEST(ConfigSchema, RefusesKeysThatCannotBeWrittenOrClash) {
  struct Case {
    const char* key;
    const char* why;
  };
  // A key needs at least one dot and no empty or unquotable part. The last rows cover clashes in
  // both directions: app.version cannot be a value and the parent of app.version.major, and
  // ads.first.rewarded is already the table holding load_delay.
  const Case cases[] = {
      {"version", "no table"},
      {"", "empty"},
      {"app..version", "empty part"},
      {".app", "leading dot"},
      {"app.", "trailing dot"},
      {"app.ver sion", "space"},
      {"app.\"quoted\"", "quotes"},
      {"app.version", "added twice"},
      {"app.version.major", "app.version would be a table"},
      {"net", "no table"},
      {"ads.first.rewarded", "would be the table of load_delay"},
  };
  for (const Case& c : cases) {
    // A new schema for each row keeps a wrongly accepted key from affecting the next one.
    eng::ConfigSchema schema = small_schema();
    LogCapture log;
    EXPECT_FALSE(schema.add_int(c.key, 1, "x", {})) << c.key << " (" << c.why << ")";
    EXPECT_EQ(log.count(Level::error), 1) << c.key;
    EXPECT_EQ(schema.entries().size(), 4u) << c.key;
  }
}

TEST(ConfigSchema, RefusesADefaultOfAnotherType) {
  eng::ConfigSchema schema;
  LogCapture log;
  // The general add takes type and default separately, so the two can disagree, which the typed
  // helpers rule out.
  EXPECT_FALSE(schema.add({"app.version", eng::ConfigType::string, std::int64_t{3}, "x"}));
  EXPECT_NE(log.text(Level::error).find("app.version"), std::string::npos);
  EXPECT_TRUE(schema.entries().empty());
}

// Reads do not convert. app.beta is true but reads as the integer 0, not 1, and net.port reads as
// the float 0.0, not 5055. Each of the five calls logs its own error.
TEST(Config, MisuseLogsAnErrorAndGivesTheTypesDefault) {
  eng::ConfigSchema schema = small_schema();
  eng::Config config(schema);
  LogCapture log;
  EXPECT_EQ(config.get_string("app.verison"), "");
  EXPECT_FALSE(config.get_bool("app.version"));
  EXPECT_EQ(config.get_int("app.beta"), 0);
  EXPECT_EQ(config.get_float("net.port"), 0.0);
  EXPECT_EQ(config.get_string("net.port"), "");
  EXPECT_EQ(log.count(Level::error), 5);
  EXPECT_NE(log.text(Level::error).find("app.verison"), std::string::npos);
}

TEST(Config, SettersCheckKeyAndTypeAndAcceptAnIntegerForAFloat) {
  eng::ConfigSchema schema = small_schema();
  eng::Config config(schema);
  EXPECT_TRUE(config.set_string("app.version", "2.0"));
  // Stored as a float, so get_float below finds 3.0. The reverse is refused: 1.5 for net.port
  // would lose its fraction.
  EXPECT_TRUE(config.set_int("ads.first.rewarded.load_delay", 3));
  EXPECT_TRUE(config.set_int("net.port", std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(config.get_string("app.version"), "2.0");
  EXPECT_DOUBLE_EQ(config.get_float("ads.first.rewarded.load_delay"), 3.0);
  EXPECT_EQ(config.get_int("net.port"), std::numeric_limits<std::int64_t>::min());

  LogCapture log;
  EXPECT_FALSE(config.set_float("net.port", 1.5));
  EXPECT_FALSE(config.set_bool("app.version", true));
  EXPECT_FALSE(config.set_string("no.such", "x"));
  EXPECT_EQ(log.count(Level::error), 3);
  // A refused setter leaves the earlier value in place; it does not reset the entry to its
  // default.
  EXPECT_EQ(config.get_int("net.port"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(config.get_string("app.version"), "2.0");
}

}  // namespace
