/*
 * Turns the command line into an Options value or an exit code, using CLI11 for the parsing and
 * the usage text. declare registers the options: flags are written straight into Options, while
 * valued options are kept as text in RawOptions. Most of that text is checked during the parse by
 * the small conversion functions, and convert runs the same functions again afterwards to fill the
 * typed fields, so a check and its conversion cannot disagree. Help, version and errors leave
 * CLI11 as exceptions, which parse_options turns into output and an exit code.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "game/session/build_index.h"

namespace {

// The highest build index --scene accepts. The usage text and the check's message spell it out as
// 15, so they have to change along with kSceneCount.
constexpr int last_scene = game::kSceneCount - 1;

// Plain decimal digits only: CLI11's own conversion reads "010" as octal and
// wraps "-1" to the largest unsigned value.
std::optional<std::uint64_t> decimal_u64(const std::string& text) {
  // Signs, spaces, hexadecimal prefixes and the empty string all stop here, before any conversion.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With only digits left, overflow is what can still fail: 18446744073709551615 passes and
  // 18446744073709551616 is refused rather than wrapped.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> scene_index(const std::string& text) {
  std::optional<std::uint64_t> value = decimal_u64(text);
  // The range is tested at 64 bits, before the cast to int; otherwise 4294967296 could wrap to 0
  // and pass as the first scene.
  if (!value || *value > last_scene) return std::nullopt;
  return static_cast<int>(*value);
}

// Uses from_chars, so the decimal point is a dot in every locale. "2.5" and "1e3" are accepted;
// trailing text, as in "5s", is refused because the whole string must be consumed.
std::optional<double> positive_seconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan". NaN needs the isfinite test, since comparing it with 0
  // is false and would let it through.
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

// A directory gives false. The error_code overload makes a path that cannot be examined count as
// not existing instead of throwing.
bool is_existing_file(const std::string& text) {
  std::error_code ec;
  return std::filesystem::is_regular_file(text, ec);
}

// No description of its own, so the usage shows just the option's type name.
template <class Convert>
CLI::Validator accepts(Convert convert, std::string expected) {
  // The lambda copies both arguments because CLI11 runs it during the parse, long after this
  // function has returned.
  return CLI::Validator(
      [convert, expected](std::string& text) -> std::string {
        // CLI11 takes an empty string as success and other text as the error message. The result
        // of convert is only tested for truth, so functions returning bool or an optional both
        // fit. For --scene 16 the message reads: '16' is not a scene index from 0 to 15.
        return convert(text) ? std::string{} : "'" + text + "' is not " + expected;
      },
      "");
}

bool is_nonempty(const std::string& text) { return !text.empty(); }

// The text of each valued option; converted once CLI11 has checked them.
struct RawOptions {
  std::string profile, config, seed, scene, script, max_seconds, screenshot, export_profile, import_profile;
};

// CLI11 keeps references to the fields of options and raw and writes to them during the parse, so
// both objects must outlive app.parse.
void declare(CLI::App& app, Options& options, RawOptions& raw) {
  app.add_flag("--headless", options.headless,
               "Run without a window, audio or outside processes; without --script or --max-seconds it runs in real "
               "time until stopped (Ctrl+C)");
  app.add_option("--profile", raw.profile,
                 "Directory holding the preference store and the log (default $XDG_DATA_HOME/kerbside, else "
                 "~/.local/share/kerbside)")
      ->check(accepts(is_nonempty, "a directory name"))
      ->type_name("DIR");
  app.add_option("--config", raw.config,
                 "Configuration file to read, which must exist (default $XDG_CONFIG_HOME/kerbside/config.toml, "
                 "else ~/.config/kerbside/config.toml, when present)")
      ->type_name("FILE");
  app.add_option("--seed", raw.seed, "Random seed, so a run can be repeated (default: from the clock)")
      ->check(accepts(decimal_u64, "a whole number from 0 to 18446744073709551615"))
      ->type_name("N");
  app.add_option("--scene", raw.scene, "Build index of the scene to start in, 0 to 15 (default 0, the splash screen)")
      ->check(accepts(scene_index, "a scene index from 0 to 15"))
      ->type_name("N");
  app.add_option("--script", raw.script, "Harness script to run, as fast as the simulation allows (default: none)")
      ->check(accepts(is_existing_file, "an existing file"))
      ->type_name("FILE");
  app.add_flag("--trace", options.trace, "Print a line for every scene load with the time since start");
  app.add_option("--max-seconds", raw.max_seconds, "Stop after this many seconds of game time (default: no limit)")
      ->check(accepts(positive_seconds, "a number of seconds above 0"))
      ->type_name("S");
  app.add_flag("--dump-prefs", options.dump_prefs,
               "Print the preference store and exit, changing nothing (exit status 1 when it is missing or damaged)");
  app.add_option("--export-profile", raw.export_profile,
                 "Write the preference store to FILE as sorted TOML and exit, changing nothing in the profile")
      ->check(accepts(is_nonempty, "a file name"))
      ->type_name("FILE");
  app.add_option("--import-profile", raw.import_profile,
                 "Replace the preference store with the one in FILE (as exported) and exit; the old store is kept "
                 "beside it as prefs.sqlite.before-import-...")
      ->check(accepts(is_existing_file, "an existing file"))
      ->type_name("FILE");
  app.add_flag("--print-config", options.print_config, "Print the effective configuration as TOML and exit");
  app.add_option("--screenshot", raw.screenshot, "Save the last frame as a PNG file (needs a window)")
      ->type_name("FILE");
  app.set_version_flag("--version", std::string("kerbside ") + game_version, "Print the game's version and exit");
}

// Goes by whether the option was given, not by its text, so an absent option stays nullopt instead
// of becoming an empty path.
std::optional<std::filesystem::path> path_if_given(const CLI::App& app, const char* name, const std::string& text) {
  if (app.count(name) == 0) return std::nullopt;
  return std::filesystem::path(text);
}

// Must run only after a successful parse. The checks have then accepted the numbers, so these
// conversions yield values; on unchecked text a bad number would silently look like an option not
// given.
void convert(const CLI::App& app, const RawOptions& raw, Options& options) {
  options.profile = path_if_given(app, "--profile", raw.profile);
  options.config = path_if_given(app, "--config", raw.config);
  options.script = path_if_given(app, "--script", raw.script);
  options.screenshot = path_if_given(app, "--screenshot", raw.screenshot);
  options.export_profile = path_if_given(app, "--export-profile", raw.export_profile);
  options.import_profile = path_if_given(app, "--import-profile", raw.import_profile);
  if (app.count("--seed")) options.seed = decimal_u64(raw.seed);
  if (app.count("--scene")) options.scene = scene_index(raw.scene);
  if (app.count("--max-seconds")) options.max_seconds = positive_seconds(raw.max_seconds);
}

}  // namespace

std::variant<Options, int> parse_options(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Kerbside, a driving game", "kerbside");
  Options options;
  RawOptions raw;
  declare(app, options, raw);
  try {
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must come first;
    // after the general one, --help would be reported as a bad command line.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return exit_after_help;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return exit_after_help;
  } catch (const CLI::ParseError& e) {
    err << "kerbside: " << e.what() << "\nRun with --help for more information.\n";
    return exit_bad_command_line;
  }
  // Each option is valid by itself, so their clash is tested once the parse has finished, and it
  // ends with the same exit code as a parse error.
  if (app.count("--export-profile") && app.count("--import-profile")) {
    err << "kerbside: --export-profile and --import-profile cannot be given together\nRun with --help for more "
           "information.\n";
    return exit_bad_command_line;
  }
  convert(app, raw, options);
  return options;
}
