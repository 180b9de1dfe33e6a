#pragma once
// The command line of the kerbside executable:
//   kerbside [--headless] [--profile DIR] [--config FILE] [--seed N] [--scene N]
//            [--script FILE] [--trace] [--max-seconds S] [--dump-prefs]
//            [--export-profile FILE | --import-profile FILE] [--print-config]
//            [--replay FILE] [--export-replay FILE]
//            [--screenshot FILE] [--version] [--help]
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <variant>

struct Options {
  bool headless = false;                                // no window, no audio, no outside processes
  std::optional<std::filesystem::path> profile;         // directory holding the preference store and log
  std::optional<std::filesystem::path> config;          // configuration file; must exist
  std::optional<std::uint64_t> seed;                    // random seed; from the clock when absent
  std::optional<int> scene;                             // build index to start in, 0..15
  std::optional<std::filesystem::path> script;          // harness script to run; must exist
  bool trace = false;                                   // print "t=5.00 load 1" for each scene load
  std::optional<double> max_seconds;                    // stop after this much game time, > 0
  bool dump_prefs = false;                              // print the preference store and exit
  bool print_config = false;                            // print the effective configuration and exit
  std::optional<std::filesystem::path> screenshot;      // save the last frame as PNG here
  std::optional<std::filesystem::path> export_profile;  // write the profile as TOML here and exit
  std::optional<std::filesystem::path> import_profile;  // replace the profile with this file's and exit
  std::optional<std::filesystem::path> replay;          // play this replay file; must exist
  std::optional<std::filesystem::path> export_replay;   // write the profile's last run here and exit
};

// The game's version, printed by --version and the default of app.version.
inline constexpr const char* game_version = "1.1";

// Exit codes when parse_options does not return Options.
inline constexpr int exit_after_help = 0;  // also after --version
inline constexpr int exit_bad_command_line = 2;

// Parses the command line. --help prints the usage (with each option's
// default) and --version the version to `out`, and give
// exit_after_help; an unknown option, a missing, empty or malformed value, or
// a value out of range prints a message naming the option to `err` and gives
// exit_bad_command_line. Numbers are plain decimal ("010" is ten).
std::variant<Options, int> parse_options(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
