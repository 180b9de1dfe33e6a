#pragma once
// The scripted harness: plain-text scripts that click through the game the way a
// player would (the game run as `--headless --script FILE`).
//
// One command a line; `#` starts a comment; blank lines are skipped. Words are
// separated by spaces; a word in double quotes may contain spaces ("a b") and
// the escapes \" and \\. A UTF-8 byte-order mark before the first line is
// skipped; a NUL byte anywhere is an error. A failing command, a word too
// many or too few, or a value out of range stops the script with
//   script line N: <what was expected> / <what was found>
//
// Built-in commands are listed in script_commands.cpp. Engine and game modules
// add their own with ScriptCommands::add() before the script runs.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

// What a command handler gets: its words (the command name first) and ways to
// run frames and report.
struct ScriptContext {
  World* world = nullptr;
  std::vector<std::string> words;
  int line = 0;
  // Runs frames of the fixed headless step until `seconds` of unscaled time
  // have passed or the predicate becomes true; returns whether the predicate
  // became true (always true with no predicate).
  std::function<bool(double seconds, std::function<bool()> until)> run_frames;
  // Runs exactly one frame (the events a command posted reach the game).
  std::function<void()> run_frame;
  // Sets the length of the frames run from now (the harness's `frame-time`).
  std::function<void(double seconds)> set_frame_seconds;
  // Output for `print`-like commands (stdout by default).
  std::function<void(const std::string&)> print;

  const std::string& arg(std::size_t i) const;  // "" when missing
  std::size_t arg_count() const { return words.empty() ? 0 : words.size() - 1; }
};

// A handler returns nothing on success, or the failure as {expected, found}.
struct ScriptFailure {
  std::string expected;
  std::string found;
};
using ScriptResult = std::optional<ScriptFailure>;
using ScriptHandler = std::function<ScriptResult(ScriptContext&)>;

class ScriptCommands {
 public:
  // `usage` is shown when a command is misused, e.g. "expect pref KEY int|float|string VALUE".
  static void add(std::string name, std::string usage, ScriptHandler handler);
  static const ScriptHandler* find(std::string_view name);
  static std::string usage(std::string_view name);
  static std::vector<std::string> names();
  // `expect` and `print` dispatch on their second word: `expect scene`, `expect event`...
  static void add_expect(std::string what, std::string usage, ScriptHandler handler);
  static void add_print(std::string what, std::string usage, ScriptHandler handler);
  static const ScriptHandler* find_expect(std::string_view what);
  static const ScriptHandler* find_print(std::string_view what);
};

// Splits one script line into words (see above). Returns an error text for an
// unterminated quote.
std::optional<std::string> split_script_line(std::string_view line, std::vector<std::string>& words);

// Helpers for handlers.
ScriptResult script_fail(std::string expected, std::string found);
// A plain decimal number ("2", "-0.5", "1e3"): the whole word, finite. "nan",
// "inf", hexadecimal and trailing text are not numbers.
std::optional<double> parse_number(std::string_view text);
// Refuses fewer than `least` or more than `most` words after the command
// name: {usage, "N words"} or {usage, "an extra word \"W\""}.
ScriptResult check_word_count(const ScriptContext& ctx, std::string_view usage, std::size_t least, std::size_t most);
// A whole decimal number from -2147483648 to 2147483647, the whole word.
std::optional<std::int32_t> parse_int32(std::string_view text);

}  // namespace eng
