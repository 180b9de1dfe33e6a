/*
 * Keeps three tables from a name to its usage and handler: one for command words, one for the word
 * after `expect` and one for the word after `print`. It also splits script lines into words and
 * parses them. The parsers accept a word only as a whole and otherwise return an empty optional,
 * which handlers turn into an {expected, found} failure.
 */
#include "engine/harness/script.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace eng {
namespace {
struct Entry {
  std::string usage;
  ScriptHandler handler;
};
using Table = std::map<std::string, Entry, std::less<>>;
// Built on first use, so registration also works from another file's static initialisers.
Table& commands() {
  static Table t;
  return t;
}
Table& expects() {
  static Table t;
  return t;
}
Table& prints() {
  static Table t;
  return t;
}
// The pointer stays good while names are added, as map nodes do not move. Registering the same
// name again replaces the handler behind it.
const ScriptHandler* lookup(const Table& t, std::string_view name) {
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second.handler;
}
}  // namespace

const std::string& ScriptContext::arg(std::size_t i) const {
  static const std::string empty;
  return i < words.size() ? words[i] : empty;
}

void ScriptCommands::add(std::string name, std::string usage, ScriptHandler handler) {
  commands().insert_or_assign(std::move(name), Entry{std::move(usage), std::move(handler)});
}
const ScriptHandler* ScriptCommands::find(std::string_view name) { return lookup(commands(), name); }
std::string ScriptCommands::usage(std::string_view name) {
  // Commands are searched first, so "pref" gives the command's usage and not the one for `expect
  // pref`. A name in no table is returned as it is.
  for (const Table* t : {&commands(), &expects(), &prints()}) {
    auto it = t->find(name);
    if (it != t->end()) return it->second.usage;
  }
  return std::string(name);
}
std::vector<std::string> ScriptCommands::names() {
  std::vector<std::string> out;
  for (auto& [name, e] : commands()) out.push_back(name);
  return out;
}
void ScriptCommands::add_expect(std::string what, std::string usage, ScriptHandler handler) {
  expects().insert_or_assign(std::move(what), Entry{std::move(usage), std::move(handler)});
}
void ScriptCommands::add_print(std::string what, std::string usage, ScriptHandler handler) {
  prints().insert_or_assign(std::move(what), Entry{std::move(usage), std::move(handler)});
}
const ScriptHandler* ScriptCommands::find_expect(std::string_view what) { return lookup(expects(), what); }
const ScriptHandler* ScriptCommands::find_print(std::string_view what) { return lookup(prints(), what); }

std::optional<std::string> split_script_line(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only at the start of a word, so `a#b` is one word and `a #b` is "a" with a comment.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // The next character is taken literally, whatever it is: \" gives a quote and \n gives the
        // letter n.
        if (d == '\\' && i < line.size()) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) return std::string("a closing quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // An empty pair of quotes also arrives here and adds an empty word, which counts as an
    // argument.
    words.push_back(std::move(word));
  }
  return std::nullopt;
}

ScriptResult script_fail(std::string expected, std::string found) {
  return ScriptFailure{std::move(expected), std::move(found)};
}

std::optional<double> parse_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so "2x" is caught by the end test. It
  // does read "inf" and "nan", which isfinite refuses.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

ScriptResult check_word_count(const ScriptContext& ctx, std::string_view usage, std::size_t least, std::size_t most) {
  const std::size_t n = ctx.arg_count();
  // Names the first word too many: with `most` 2 and four arguments, that is the third.
  if (n > most) return script_fail(std::string(usage), "an extra word \"" + ctx.arg(most + 1) + "\"");
  if (n < least) return script_fail(std::string(usage), std::to_string(n) + " words");
  return {};
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "3.5" stops at the dot and fails the end test; 2147483648 sets an out-of-range error.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace eng
