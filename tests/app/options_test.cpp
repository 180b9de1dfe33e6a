/*
 * Feeds command lines to parse_options and checks what comes back: either filled Options or an
 * exit code. The parse helper builds argv and collects both output streams, so nothing is written
 * to the terminal and the tests can tell help text from error text. Every test first asks which
 * alternative the result holds, since std::get on the other one would throw.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An int in the result means that the program should end with that code instead of starting.
struct Parsed {
  std::variant<Options, int> result;
  std::string out, err;
};

Parsed parse(std::vector<std::string> args) {
  // Takes the place of argv[0], the program name, so the tests list just the real arguments.
  args.insert(args.begin(), "kerbside");
  std::vector<const char*> argv;
  // These pointers lead into the strings of args, so args must not change from here until parsing
  // is done. That is why the name is inserted first.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  auto result = parse_options(static_cast<int>(argv.size()), argv.data(), out, err);
  return {std::move(result), out.str(), err.str()};
}

TEST(Options, NothingGivenLeavesEverythingUnset) {
  Parsed p = parse({});
  ASSERT_TRUE(std::holds_alternative<Options>(p.result)) << p.err;
  const Options& o = std::get<Options>(p.result);
  EXPECT_FALSE(o.headless || o.trace || o.dump_prefs || o.print_config);
  // Optional fields keep "not given" apart from a given zero, which is a valid seed and a valid
  // scene.
  EXPECT_FALSE(o.profile || o.config || o.seed || o.scene || o.script || o.max_seconds || o.screenshot);
}

TEST(Options, EveryOptionReachesItsField) {
  // The script has to exist before parsing, since a missing one is refused. Values are given both
  // as "--config=value" and as a separate argument, and the seed is the largest 64-bit value, 2^64
  // - 1.
  std::string script = ::testing::TempDir() + "kerbside_options_script.txt";
  { std::ofstream(script) << "wait 1\n"; }
  Parsed p = parse({"--headless", "--profile", "/tmp/p", "--config=/tmp/c.toml", "--seed", "18446744073709551615",
                    "--scene", "15", "--script", script, "--trace", "--max-seconds", "0.5", "--dump-prefs",
                    "--print-config", "--screenshot", "shot.png"});
  ASSERT_TRUE(std::holds_alternative<Options>(p.result)) << p.err;
  const Options& o = std::get<Options>(p.result);
  EXPECT_TRUE(o.headless && o.trace && o.dump_prefs && o.print_config);
  EXPECT_EQ(o.profile, std::filesystem::path("/tmp/p"));
  EXPECT_EQ(o.config, std::filesystem::path("/tmp/c.toml"));
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  // The highest scene accepted; 16 is refused below.
  EXPECT_EQ(o.scene, 15);
  EXPECT_EQ(o.script, std::filesystem::path(script));
  EXPECT_EQ(o.max_seconds, 0.5);
  EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
  std::remove(script.c_str());
}

TEST(Options, NumbersAreReadAsPlainDecimal) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::uint64_t> seed;
    std::optional<int> scene;
  };
  // Leading zeros do not mean octal: "010" is 10, not 8, and "08" is valid although 8 is no octal
  // digit.
  const Case cases[] = {
      {{"--seed", "0"}, 0, std::nullopt},
      {{"--seed", "010"}, 10, std::nullopt},
      {{"--scene", "0"}, std::nullopt, 0},
      {{"--scene", "08"}, std::nullopt, 8},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(p.result)) << c.args[1] << ": " << p.err;
    EXPECT_EQ(std::get<Options>(p.result).seed, c.seed) << c.args[1];
    EXPECT_EQ(std::get<Options>(p.result).scene, c.scene) << c.args[1];
  }
}

TEST(Options, BadCommandLinesExitWithTwoNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // Many rows sit just past a limit or trip up common number parsing. Scene 0x0f would be 15 in
  // hexadecimal, but only decimal is read. Seed 18446744073709551616 is 2^64, one too many, and -1
  // must not wrap around to a huge value. A nan slips past a plain "<= 0" test, because
  // comparisons with it are false. In the last row /etc/passwd is a file that exists on Unix
  // systems, so the complaint has to be about the pair of options and not about a missing file.
  const Case cases[] = {
      {{"--scene", "16"}, "--scene"},
      {{"--scene", "-1"}, "--scene"},
      {{"--scene", "0x0f"}, "--scene"},
      {{"--scene"}, "--scene"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--max-seconds", "0"}, "--max-seconds"},
      {{"--max-seconds", "-2"}, "--max-seconds"},
      {{"--max-seconds", "nan"}, "--max-seconds"},
      {{"--max-seconds", "inf"}, "--max-seconds"},
      {{"--max-seconds", "soon"}, "--max-seconds"},
      {{"--script", "/nonexistent/kerbside/script.txt"}, "--script"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"--headless=yes-please"}, "--headless"},
      {{"stray"}, "stray"},
      {{"--profile", ""}, "--profile: '' is not a directory name"},
      {{"--export-profile", ""}, "--export-profile"},
      {{"--import-profile", "/nonexistent/kerbside/profile.toml"}, "--import-profile"},
      {{"--export-profile", "a.toml", "--import-profile", "/etc/passwd"}, "cannot be given together"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    std::string line = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    ASSERT_TRUE(std::holds_alternative<int>(p.result)) << line;
    EXPECT_EQ(std::get<int>(p.result), exit_bad_command_line) << line;
    EXPECT_NE(p.err.find(c.named), std::string::npos) << line << " -> " << p.err;
    // Errors belong on the error stream; output stays empty, so a script reading it does not take
    // a message for data.
    EXPECT_TRUE(p.out.empty()) << line;
  }
}

TEST(Options, HelpPrintsUsageAndExitsWithZero) {
  for (const char* flag : {"--help", "-h"}) {
    // A valid option ahead of the flag does not keep help from taking over.
    Parsed p = parse({"--seed", "5", flag});
    ASSERT_TRUE(std::holds_alternative<int>(p.result)) << flag;
    EXPECT_EQ(std::get<int>(p.result), exit_after_help);
    for (const char* option :
         {"--headless", "--profile", "--config", "--seed", "--scene", "--script", "--trace", "--max-seconds",
          "--dump-prefs", "--print-config", "--screenshot", "--export-profile", "--import-profile", "--version"}) {
      EXPECT_NE(p.out.find(option), std::string::npos) << option;
    }
    // Every valued option says what it is when not given.
    for (const char* default_text :
         {"default $XDG_DATA_HOME/kerbside, else ~/.local/share/kerbside", "default $XDG_CONFIG_HOME/kerbside",
          "default: from the clock", "default 0, the splash screen", "default: none", "default: no limit"}) {
      EXPECT_NE(p.out.find(default_text), std::string::npos) << default_text << "\n" << p.out;
    }
    EXPECT_TRUE(p.err.empty());
  }
}

TEST(Options, VersionPrintsTheGamesVersionAndExitsWithZero) {
  Parsed p = parse({"--version"});
  ASSERT_TRUE(std::holds_alternative<int>(p.result));
  EXPECT_EQ(std::get<int>(p.result), exit_after_help);
  // Compares the complete output, so one line with the name and version is all that may be
  // printed.
  EXPECT_EQ(p.out, std::string("kerbside ") + game_version + "\n");
  EXPECT_TRUE(p.err.empty());
}

}  // namespace
