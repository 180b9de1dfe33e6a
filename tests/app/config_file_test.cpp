/*
 * Runs settings through TOML files and back: text is written to a scratch directory, loaded
 * against a schema into a Config, then read by key or printed again. The fixture gives each test
 * its own directory, while the PrintConfig tests work on strings alone. Problems reach the tests
 * in two ways, as an empty optional when loading stops and as lines in a LogCapture. A LogCapture
 * sees only what is logged during its lifetime, so it has to be created before the call whose
 * messages are counted. The later tests add the search for the user's file, which runs on a fake
 * environment.
 */
#include "engine/app/config_file.h"

#include "tests/app/log_capture.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <unistd.h>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

namespace {

using eng::log::Level;
namespace fs = std::filesystem;

// The keys cover one to three levels of tables, so the tests reach both flat sections and nested
// ones such as ads.first.rewarded. The defaults here are repeated as literals in the expectations
// below; change both together.
eng::ConfigSchema test_schema() {
  eng::ConfigSchema schema;
  schema.set_section_comment("app", "The application");
  schema.add_string("app.version", "1.1", "Version shown in the settings", {});
  schema.add_bool("app.beta", false, "Beta build");
  schema.add_int("net.port", 5055, "Port of the game server", {});
  schema.add_float("ads.first.rewarded.load_delay", 2.5, "Seconds before the rewarded video loads", {});
  schema.add_string("links.privacy", "https://example.invalid/privacy", "Privacy page", {});
  return schema;
}

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps test processes running at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() / fmt::format("kerbside_config_{}_{}", ::getpid(),
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that died before TearDown may have left a directory of the
    // same name. Stale files there would upset the tests that expect a file to be absent.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Parent directories are made on demand, so "xdg/kerbside/config.toml" needs no preparation.
  // Writing to the same relative path again replaces the earlier contents, which the effective
  // config test relies on.
  fs::path write(const fs::path& relative, std::string_view text) {
    fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. Binary mode keeps the newlines as given, which
    // keeps line numbers predictable.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  eng::ConfigSchema schema_ = test_schema();
  fs::path dir_;
};

TEST_F(ConfigFileTest, FileValuesOverrideDefaultsAndTheRestKeepTheirs) {
  fs::path path = write("config.toml", R"(
[app]
version = "2.0"
beta = true
[ads.first.rewarded]
load_delay = 4          # an integer is fine for a float
)");
  LogCapture log;
  std::optional<eng::Config> config = eng::load_config(schema_, path);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->get_string("app.version"), "2.0");
  EXPECT_TRUE(config->get_bool("app.beta"));
  EXPECT_DOUBLE_EQ(config->get_float("ads.first.rewarded.load_delay"), 4.0);
  // The file has no [net] table at all, so this value can only come from the schema.
  EXPECT_EQ(config->get_int("net.port"), 5055);
  EXPECT_EQ(config->get_string("links.privacy"), "https://example.invalid/privacy");
  EXPECT_EQ(log.count(Level::warning) + log.count(Level::error), 0) << log.text(Level::warning);
}

// TOML has several spellings for one nested value. Both forms here must end up under the same
// dotted schema key as a [table] header would give.
TEST_F(ConfigFileTest, DottedKeysAndInlineTablesReachTheSameEntries) {
  fs::path path = write("config.toml", R"(
app.version = "3"
ads = { first = { rewarded = { load_delay = 0.25 } } }
)");
  std::optional<eng::Config> config = eng::load_config(schema_, path);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->get_string("app.version"), "3");
  EXPECT_DOUBLE_EQ(config->get_float("ads.first.rewarded.load_delay"), 0.25);
}

struct BadFile {
  const char* name;
  const char* text;
  Level level;                        // what the problem is reported as
  std::vector<const char*> mentions;  // besides the file name
  bool loads;                         // warnings keep going; errors stop the load
};

TEST_F(ConfigFileTest, ProblemsAreReportedNamingTheFileAndWhatWasWrong) {
  const BadFile cases[] = {
      {"unknown key", "[app]\nverison = \"2\"\n", Level::warning, {"app.verison", "line 2"}, true},
      {"unknown table", "[nosuch]\nx = 1\n", Level::warning, {"nosuch.x"}, true},
      {"unknown top-level key", "version = \"2\"\n", Level::warning, {"\"version\""}, true},
      {"string given a number", "[app]\nversion = 2\n", Level::warning, {"app.version", "a string"}, true},
      {"int given a float", "[net]\nport = 1.5\n", Level::warning, {"net.port", "an integer"}, true},
      {"bool given a string", "[app]\nbeta = \"yes\"\n", Level::warning, {"app.beta"}, true},
      {"value given a table", "[app.version]\nmajor = 1\n", Level::warning, {"app.version", "a table"}, true},
      {"value given an array", "[app]\nversion = [\"1\"]\n", Level::warning, {"app.version", "an array"}, true},
      {"unterminated string", "[app]\nbeta = true\nversion = \"1.2\n", Level::error, {"line 3"}, false},
      {"missing value", "[net]\n\nport =\n", Level::error, {"line 3", "column"}, false},
      {"key given twice", "[app]\nversion = \"a\"\nversion = \"b\"\n", Level::error, {"line 3"}, false},
      {"table given twice", "[app]\n[net]\n[app]\n", Level::error, {"line 3"}, false},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop variable is a reference into the array, so the pointer difference is the row index:
    // bad-0.toml, bad-1.toml and so on. Iterating by value would make this subtraction
    // meaningless.
    fs::path path = write(fmt::format("bad-{}.toml", &c - cases), c.text);
    LogCapture log;
    std::optional<eng::Config> config = eng::load_config(schema_, path);
    EXPECT_EQ(config.has_value(), c.loads);
    // Exactly one message per fault: none would hide the problem, two would report it twice.
    EXPECT_EQ(log.count(c.level), 1) << log.text(Level::warning) << log.text(Level::error);
    std::string message = log.text(c.level);
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    for (const char* mention : c.mentions) EXPECT_NE(message.find(mention), std::string::npos) << message;
    if (config) {
      eng::Config defaults(schema_);
      // Comparing the printed forms checks all entries at once, so a bad line that altered some
      // other key would show up too. The unqualified call is found through its eng arguments.
      EXPECT_EQ(print_config(schema_, *config), print_config(schema_, defaults)) << "defaults were not kept";
    }
  }
}

// Here version has the wrong type while beta and port are valid. The refused entry falls back to
// "1.1", and the valid ones after it, even in another table, still apply.
TEST_F(ConfigFileTest, OneBadEntryDoesNotCostTheOthers) {
  fs::path path = write("config.toml", "[app]\nversion = 2\nbeta = true\n[net]\nport = 7000\n");
  LogCapture log;
  std::optional<eng::Config> config = eng::load_config(schema_, path);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->get_string("app.version"), "1.1");
  EXPECT_TRUE(config->get_bool("app.beta"));
  EXPECT_EQ(config->get_int("net.port"), 7000);
  EXPECT_EQ(log.count(Level::warning), 1);
}

TEST_F(ConfigFileTest, AFileThatCannotBeReadIsAnError) {
  // The second path exists but is a directory, so testing for existence alone would not catch it.
  for (const fs::path& path : {dir_ / "absent.toml", dir_}) {
    LogCapture log;
    EXPECT_FALSE(eng::load_config(schema_, path));
    EXPECT_EQ(log.count(Level::error), 1);
    EXPECT_NE(log.text(Level::error).find(path.string()), std::string::npos) << log.text(Level::error);
  }
}

// A fake environment: the variables a test sets, nothing else.
eng::GetEnv environment(std::map<std::string, std::string> variables) {
  // The closure owns the map, and the returned pointer leads into one of its strings. It stays
  // valid only as long as that closure does.
  return [variables = std::move(variables)](const char* name) -> const char* {
    auto it = variables.find(name);
    // As with getenv, an unset variable gives a null pointer and one set to "" gives an empty
    // string. The cases below need to tell these apart.
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

TEST_F(ConfigFileTest, ResolvesCommandLineThenUserFileThenDefaults) {
  fs::path given = write("given.toml", "");
  fs::path xdg_file = write("xdg/kerbside/config.toml", "");
  fs::path home_file = write("home/.config/kerbside/config.toml", "");
  std::string xdg = (dir_ / "xdg").string();
  // This directory and empty-home are never created; they stand for a configured location that
  // holds no file.
  std::string empty_xdg = (dir_ / "empty-xdg").string();
  std::string home = (dir_ / "home").string();
  std::string empty_home = (dir_ / "empty-home").string();

  struct Case {
    const char* name;
    std::optional<fs::path> command_line;
    std::map<std::string, std::string> env;
    // An ok result without a path is not a failure: it means no user file was found and the
    // defaults apply. Only a file named on the command line and missing makes ok false.
    bool ok;
    std::optional<fs::path> expected;
  };
  // The first source that applies decides, even if it has no file. A missing --config file does
  // not fall back to the XDG file, and an absolute XDG_CONFIG_HOME without a file does not fall
  // back to HOME, although both fallbacks exist on disk. An empty or relative XDG_CONFIG_HOME
  // counts as unset, so the HOME file is found; had "xdg" been accepted, the result would be no
  // path.
  const Case cases[] = {
      {"--config wins", given, {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}}, true, given},
      {"--config missing", dir_ / "nope.toml", {{"XDG_CONFIG_HOME", xdg}}, false, std::nullopt},
      {"XDG file", std::nullopt, {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}}, true, xdg_file},
      {"XDG set, no file", std::nullopt, {{"XDG_CONFIG_HOME", empty_xdg}, {"HOME", home}}, true, std::nullopt},
      {"HOME file", std::nullopt, {{"HOME", home}}, true, home_file},
      {"empty XDG ignored", std::nullopt, {{"XDG_CONFIG_HOME", ""}, {"HOME", home}}, true, home_file},
      {"relative XDG ignored", std::nullopt, {{"XDG_CONFIG_HOME", "xdg"}, {"HOME", home}}, true, home_file},
      {"HOME without file", std::nullopt, {{"HOME", empty_home}}, true, std::nullopt},
      {"no environment", std::nullopt, {}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    eng::ConfigPath where = eng::resolve_config_path(c.command_line, environment(c.env), "kerbside");
    EXPECT_EQ(where.ok, c.ok);
    EXPECT_EQ(where.path, c.expected);
    EXPECT_EQ(log.count(Level::error), c.ok ? 0 : 1);
    if (!c.ok) {
      EXPECT_NE(log.text(Level::error).find("nope.toml"), std::string::npos);
    }
  }
}

TEST_F(ConfigFileTest, EffectiveConfigComesFromTheResolvedFileOrFailsWithIt) {
  write("xdg/kerbside/config.toml", "[net]\nport = 6000\n");
  auto env = environment({{"XDG_CONFIG_HOME", (dir_ / "xdg").string()}});
  std::optional<eng::Config> from_user_file = eng::load_effective_config(schema_, std::nullopt, env, "kerbside");
  ASSERT_TRUE(from_user_file);
  EXPECT_EQ(from_user_file->get_int("net.port"), 6000);

  std::optional<eng::Config> defaults = eng::load_effective_config(schema_, std::nullopt, environment({}), "kerbside");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->get_int("net.port"), 5055);

  // Created after the successful loads, so the count below covers just the two failing ones: a
  // missing command-line file and a user file with broken syntax.
  LogCapture log;
  EXPECT_FALSE(eng::load_effective_config(schema_, dir_ / "missing.toml", env, "kerbside"));
  // Overwrites the file that loaded as port 6000 above. The same environment now has to fail,
  // because a user file that exists but cannot be parsed is not replaced by defaults.
  write("xdg/kerbside/config.toml", "[net\n");
  EXPECT_FALSE(eng::load_effective_config(schema_, std::nullopt, env, "kerbside"));
  EXPECT_EQ(log.count(Level::error), 2);
}

TEST(PrintConfig, ParsesBackToTheSameValues) {
  eng::ConfigSchema schema = test_schema();
  schema.add_float("ads.first.rewarded.whole", 1.0, "A float that prints as a whole number", {});
  schema.add_float("ads.first.tiny", 0.1, "Not exact in binary", {});
  eng::Config config(schema);
  // Covers quotes, backslashes, control characters and UTF-8. The space after \x07 matters: a hex
  // escape takes every hex digit that follows, and c, a and f are all hex digits.
  config.set_string("app.version", "quote \" backslash \\ tab \t newline \n bell \x07 caf\xc3\xa9");
  config.set_bool("app.beta", true);
  // The smallest 64-bit integer has no positive counterpart, so printing it as a minus sign and a
  // negated value would overflow.
  config.set_int("net.port", std::numeric_limits<std::int64_t>::min());
  config.set_float("ads.first.rewarded.load_delay", 1e300);
  config.set_float("ads.first.tiny", -0.1);
  // The default is not empty, so a printer that left out empty strings would bring the default
  // back here and be noticed.
  config.set_string("links.privacy", "");

  std::string text = print_config(schema, config);
  LogCapture log;
  std::optional<eng::Config> back = eng::parse_config(schema, text, "printed");
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(log.count(Level::warning) + log.count(Level::error), 0) << log.text(Level::warning) << text;
  // Floats are compared exactly, not nearly. -0.1 has to be printed with enough digits to give the
  // same double again.
  for (const eng::ConfigEntry& entry : schema.entries()) {
    EXPECT_EQ(*back->find(entry.key), *config.find(entry.key)) << entry.key << "\n" << text;
  }
  // Whole floats stay floats in the file, so the type is visible to a reader.
  EXPECT_EQ(toml::parse(text)["ads"]["first"]["rewarded"]["whole"].type(), toml::node_type::floating_point);
}

TEST(PrintConfig, NonFiniteFloatsRoundTrip) {
  eng::ConfigSchema schema;
  schema.add_float("a.inf", std::numeric_limits<double>::infinity(), "x", {});
  schema.add_float("a.minus_inf", -std::numeric_limits<double>::infinity(), "x", {});
  schema.add_float("a.nan", std::nan(""), "x", {});
  eng::Config config(schema);
  std::optional<eng::Config> back = eng::parse_config(schema, print_config(schema, config), "printed");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->get_float("a.inf"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(back->get_float("a.minus_inf"), -std::numeric_limits<double>::infinity());
  // NaN is unequal to itself, so EXPECT_EQ would fail even after a correct round trip.
  EXPECT_TRUE(std::isnan(back->get_float("a.nan")));
}

TEST(PrintConfig, CommentsPrecedeTheirSectionAndKeys) {
  eng::ConfigSchema schema = test_schema();
  std::string text = print_config(schema, eng::Config(schema));
  // Matching one run of text fixes the order and the line breaks: section comment, header, key
  // comment, key. A blank line in between would break the match.
  EXPECT_NE(text.find("# The application\n[app]\n# Version shown in the settings\nversion = \"1.1\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("# Seconds before the rewarded video loads\nload_delay = 2.5\n"), std::string::npos) << text;
  // Each table appears once and a top-level table comes before its sub-tables.
  EXPECT_LT(text.find("[ads]\n"), text.find("[ads.first.rewarded]\n")) << text;
  // The first and last occurrence coincide, so the header is there once.
  EXPECT_EQ(text.find("[app]"), text.rfind("[app]"));
}

// The tables are interleaved on purpose: ads.second, app, ads, ads.second, app. Printing in that
// order would open [ads.second] and [app] twice, which TOML forbids, so the parse below would
// fail.
TEST(PrintConfig, GroupsKeysByTableWhateverTheOrderTheyWereAdded) {
  eng::ConfigSchema schema;
  schema.add_int("ads.second.a", 1, "x", {});
  schema.add_int("app.b", 2, "x", {});
  schema.add_int("ads.c", 3, "x", {});
  schema.add_int("ads.second.d", 4, "x", {});
  schema.add_int("app.e", 5, "x", {});
  eng::Config config(schema);
  // A value other than its default shows that the printed one was read back.
  config.set_int("ads.second.d", 40);
  std::string text = print_config(schema, config);
  LogCapture log;
  std::optional<eng::Config> back = eng::parse_config(schema, text, "printed");
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->get_int("ads.second.d"), 40);
  EXPECT_EQ(back->get_int("ads.c"), 3);
  EXPECT_EQ(back->get_int("app.e"), 5);
  EXPECT_EQ(log.count(Level::warning), 0) << text;
}

}  // namespace
