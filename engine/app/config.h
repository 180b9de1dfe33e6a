#pragma once
// Typed configuration supplied with the build: the values a player or a packager
// may change without recompiling (links, service identifiers, the version).
//
// Modules describe their entries in a ConfigSchema at start-up; a Config holds
// the effective value of every entry, starting from the schema's defaults and
// overridden by a TOML file (see config_file.h).
//
// Keys are dotted paths of at least two parts, "table.key" or
// "table.sub.key"; each part is a TOML bare key (letters, digits, '_' and '-').
// The first part is the top-level table, which carries a section comment.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class ConfigType { boolean, integer, floating, string };

// Alternatives are in ConfigType order, so value.index() names the type.
using ConfigValue = std::variant<bool, std::int64_t, double, std::string>;

ConfigType type_of(const ConfigValue& value);
// "a boolean", "an integer", "a float", "a string": for messages.
std::string_view describe(ConfigType type);

// What an entry accepts beyond its type: a range, a set of words, a link. A
// file value outside it is a warning naming the key, the value and `allowed`,
// and the default is kept.
struct ConfigRule {
  std::string allowed;  // "320 to 16384", "low, medium, high or custom"
  std::function<bool(const ConfigValue&)> accepts;
  bool operator()(const ConfigValue& value) const { return !accepts || accepts(value); }
};

// Whole numbers from `least` to `most`.
ConfigRule config_range(std::int64_t least, std::int64_t most);
// Finite numbers from `least` to `most`.
ConfigRule config_range(double least, double most);
// Exactly one of these integers, or these words.
ConfigRule config_one_of(std::vector<std::int64_t> values);
ConfigRule config_one_of(std::vector<std::string> words);
// An http:// or https:// link without spaces or control characters.
ConfigRule config_web_link();
// A non-empty name of printable characters without spaces (identifiers,
// versions, regions).
ConfigRule config_name();
// The same, at most `longest` characters (bytes) long.
ConfigRule config_name(std::size_t longest);

struct ConfigEntry {
  std::string key;
  ConfigType type;
  ConfigValue default_value;
  std::string comment;  // one line, printed above the key
  ConfigRule rule;      // booleans need none
};

class ConfigSchema {
 public:
  // Adding a malformed key, a key already added, a key that would make a
  // table and a value share a name, or a default its rule refuses is a
  // programming error: it is logged as an error and the entry is not added.
  // Returns whether it was added.
  bool add_bool(std::string key, bool default_value, std::string comment);
  bool add_int(std::string key, std::int64_t default_value, std::string comment, ConfigRule rule);
  bool add_float(std::string key, double default_value, std::string comment, ConfigRule rule);
  bool add_string(std::string key, std::string default_value, std::string comment, ConfigRule rule);
  bool add(ConfigEntry entry);

  // The comment printed above a top-level table ("links", "ads").
  void set_section_comment(std::string table, std::string comment);
  std::string_view section_comment(std::string_view table) const;

  const ConfigEntry* find(std::string_view key) const;
  // In the order they were added.
  const std::vector<ConfigEntry>& entries() const { return entries_; }

 private:
  std::vector<ConfigEntry> entries_;
  std::map<std::string, std::string, std::less<>> section_comments_;
};

// The effective values: one per schema entry, always of the entry's type.
class Config {
 public:
  // Every entry at its default.
  explicit Config(const ConfigSchema& schema);

  // Asking for a key the schema does not have, or with the wrong getter, is a
  // programming error: it is logged as an error and false / 0 / 0.0 / "" is
  // returned, so a typo shows in the log instead of stopping the game.
  bool get_bool(std::string_view key) const;
  std::int64_t get_int(std::string_view key) const;
  double get_float(std::string_view key) const;
  const std::string& get_string(std::string_view key) const;

  // Setters for tests and the harness; same error rules as the getters, and
  // the value is left unchanged on error. An integer is accepted for a float.
  bool set_bool(std::string_view key, bool value);
  bool set_int(std::string_view key, std::int64_t value);
  bool set_float(std::string_view key, double value);
  bool set_string(std::string_view key, std::string value);
  bool set(std::string_view key, ConfigValue value);

  // Null when the key is unknown (no error logged): for generic code.
  const ConfigValue* find(std::string_view key) const;

 private:
  const ConfigValue* checked(std::string_view key, ConfigType wanted) const;

  std::map<std::string, ConfigValue, std::less<>> values_;
};

}  // namespace eng
