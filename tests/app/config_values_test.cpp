// The game's own settings refuse values outside their range or their words:
// one row per setting and value, with the exact warning and the default kept.
#include <gtest/gtest.h>

#include "app/display_settings.h"
#include "app/game_config.h"
#include "engine/app/config_file.h"
#include "tests/app/log_capture.h"

namespace {

// Feeds small TOML texts to eng::parse_config under the game's own schema and checks both results:
// the configuration returned and the warnings logged. The rows pair a refused value with its exact
// warning; the other tests cover the defaults themselves, the cap on warnings and the longest
// version accepted. A refused value does not fail the parse, so the tests first require a
// configuration and then compare its values. LogCapture collects only while it lives, so it has to
// be built before the parse.
struct OutOfRange {
  const char* line;     // the TOML the player wrote, under its table
  const char* warning;  // the whole warning
};

// Both registrations are needed: a key that neither adds would be reported as unknown instead of
// as out of range.
eng::ConfigSchema game_schema() {
  eng::ConfigSchema schema;
  add_game_config(schema);
  kerbside::add_display_config(schema);
  return schema;
}

const OutOfRange out_of_range[] = {
    {"[window]\nwidth = -5",
     "configuration file t.toml, line 2: \"window.width\" = -5 is not allowed (allowed: 640 to 16384); the default "
     "1280 is kept"},
    {"[window]\nheight = 99999",
     "configuration file t.toml, line 2: \"window.height\" = 99999 is not allowed (allowed: 360 to 16384); the "
     "default 720 is kept"},
    {"[window]\nmax_fps = -1",
     "configuration file t.toml, line 2: \"window.max_fps\" = -1 is not allowed (allowed: 0 to 1000); the default "
     "120 is kept"},
    {"[quality]\npreset = \"ultra\"",
     "configuration file t.toml, line 2: \"quality.preset\" = \"ultra\" is not allowed (allowed: \"auto\", "
     "\"low\", \"medium\", \"high\" or \"custom\"); the default \"auto\" is kept"},
    {"[quality]\ntexture_size = \"huge\"",
     "configuration file t.toml, line 2: \"quality.texture_size\" = \"huge\" is not allowed (allowed: \"full\", "
     "\"half\", \"quarter\" or \"eighth\"); the default \"full\" is kept"},
    {"[quality]\nanti_aliasing = 3",
     "configuration file t.toml, line 2: \"quality.anti_aliasing\" = 3 is not allowed (allowed: 0, 2, 4 or 8); the "
     "default 0 is kept"},
    {"[links]\nrate = \"ftp://example.invalid/rate\"",
     "configuration file t.toml, line 2: \"links.rate\" = \"ftp://example.invalid/rate\" is not allowed (allowed: an "
     "http:// or https:// link); the default \"https://example.invalid/kerbside/rate\" is kept"},
    {"[multiplayer]\nregion = \"\"",
     "configuration file t.toml, line 2: \"multiplayer.region\" = \"\" is not allowed (allowed: a name without "
     "spaces); the default \"eu\" is kept"},
    {"[app]\nversion = \"1 .1\"",
     "configuration file t.toml, line 2: \"app.version\" = \"1 .1\" is not allowed (allowed: a name without "
     "spaces of at most 32 characters); the default \"1.1\" is kept"},
    // The room service takes at most 32 characters of version: a longer one would never connect.
    {"[app]\nversion = \"1.1-a-build-name-of-33-characters\"",
     "configuration file t.toml, line 2: \"app.version\" = \"1.1-a-build-name-of-33-characters\" is not allowed "
     "(allowed: a name without spaces of at most 32 characters); the default \"1.1\" is kept"},
};

TEST(ConfigValues, EachOutOfRangeValueIsAWarningAndKeepsTheDefault) {
  const eng::ConfigSchema schema = game_schema();
  const eng::Config defaults(schema);
  for (const OutOfRange& row : out_of_range) {
    // A new capture for each row keeps the warnings of earlier rows out of the comparison.
    LogCapture log;
    std::optional<eng::Config> config = eng::parse_config(schema, row.line, "t.toml");
    ASSERT_TRUE(config) << row.line;
    // Equality with one line and its newline also proves that no second warning was logged.
    EXPECT_EQ(log.text(eng::log::Level::warning), std::string(row.warning) + "\n") << row.line;
    // Compares every key and not just the refused one, so a bad value that disturbed another
    // setting would show too.
    for (const eng::ConfigEntry& e : schema.entries()) {
      EXPECT_EQ(*config->find(e.key), *defaults.find(e.key)) << row.line << ": " << e.key << " changed";
    }
  }
}

// A refused value falls back to the default, so a default that broke its own rule would put a
// forbidden value in force. Booleans need no text of allowed values.
TEST(ConfigValues, EveryDefaultIsWithinItsOwnRule) {
  const eng::ConfigSchema schema = game_schema();
  for (const eng::ConfigEntry& e : schema.entries()) {
    EXPECT_TRUE(e.rule(e.default_value)) << e.key;
    if (e.type != eng::ConfigType::boolean) {
      EXPECT_FALSE(e.rule.allowed.empty()) << e.key << " has no range or words";
    }
  }
}

TEST(ConfigValues, WarningsComeInFileOrderTheFirstTwentyAndACount) {
  std::string text = "[window]\nwidth = 1\n";
  for (int i = 0; i < 30; ++i) text += fmt::format("zz_unknown_{} = {}\n", i, i);  // sorted after "width"
  text += "[app]\nunknown = 1\n";
  LogCapture log;
  ASSERT_TRUE(eng::parse_config(game_schema(), text, "t.toml"));
  std::vector<std::string> warnings;
  for (const LoggedLine& l : log.lines()) {
    if (l.level == eng::log::Level::warning) warnings.push_back(l.text);
  }
  ASSERT_EQ(warnings.size(), 21u);
  EXPECT_EQ(warnings[0].rfind("configuration file t.toml, line 2: \"window.width\" = 1", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1], "configuration file t.toml, line 3: unknown key \"window.zz_unknown_0\" is ignored");
  EXPECT_EQ(warnings[19], "configuration file t.toml, line 21: unknown key \"window.zz_unknown_18\" is ignored");
  EXPECT_EQ(warnings[20], "configuration file t.toml: 12 more warnings not shown");
}

}  // namespace

namespace {

// The longest version the room service takes is accepted as it is.
TEST(ConfigValues, AVersionOfThirtyTwoCharactersIsKept) {
  // 32 is the last accepted length; the table above refuses a version of 33 characters.
  const eng::ConfigSchema schema = game_schema();
  const std::string version(32, 'v');
  LogCapture log;
  std::optional<eng::Config> config = eng::parse_config(schema, "[app]\nversion = \"" + version + "\"", "t.toml");
  ASSERT_TRUE(config);
  EXPECT_EQ(log.text(eng::log::Level::warning), "");
  EXPECT_EQ(*config->find("app.version"), eng::ConfigValue(version));
}

}  // namespace
