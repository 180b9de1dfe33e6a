/*
 * Checks and stores typed settings in two stages. A ConfigSchema collects entries, and all of its
 * add functions end in add(), which refuses an entry whose key, default or rule does not hold
 * together. A Config then copies the schema's defaults into a map by key, so the schema has to be
 * filled before the Config is built. Reads go through checked() and writes through set(); both
 * compare the variant's type with the one wanted, log a mismatch and carry on without throwing.
 * The rule builders return predicates that own their bounds or word lists.
 */
#include "engine/app/config.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

bool is_bare_key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// At least "table.key", every part a non-empty TOML bare key.
bool is_valid_key(std::string_view key) {
  // A key without a dot names no table, so "volume" is refused before its characters are looked
  // at.
  if (key.find('.') == std::string_view::npos) return false;
  std::size_t part_length = 0;
  for (char c : key) {
    if (c == '.') {
      // Catches a leading or doubled dot: in "a..b" the second dot finds a part length of 0.
      if (part_length == 0) return false;
      part_length = 0;
    } else if (is_bare_key_char(c)) {
      ++part_length;
    } else {
      return false;
    }
  }
  // A trailing dot leaves the last part empty, so "links." ends here with 0 and is refused.
  return part_length > 0;
}

// "links" would be both a value and the table holding "links.privacy".
bool is_table_of(std::string_view table, std::string_view key) {
  // The size test comes first because key[table.size()] would otherwise read past the view. The
  // dot test keeps "links" from matching "linksets.a", where the character after the prefix is
  // 's'.
  return key.size() > table.size() && key.starts_with(table) && key[table.size()] == '.';
}

const char* type_name_for_log(ConfigType type) {
  switch (type) {
    case ConfigType::boolean: return "bool";
    case ConfigType::integer: return "int";
    case ConfigType::floating: return "float";
    case ConfigType::string: return "string";
  }
  return "?";
}

}  // namespace

// The cast relies on the variant's alternatives and the enumerators sharing one order; a type
// added to one needs the same place in the other.
ConfigType type_of(const ConfigValue& value) { return static_cast<ConfigType>(value.index()); }

std::string_view describe(ConfigType type) {
  switch (type) {
    case ConfigType::boolean: return "a boolean";
    case ConfigType::integer: return "an integer";
    case ConfigType::floating: return "a float";
    case ConfigType::string: return "a string";
  }
  return "?";
}

bool ConfigSchema::add_bool(std::string key, bool default_value, std::string comment) {
  // The rule is left empty, which accepts either value.
  return add({std::move(key), ConfigType::boolean, default_value, std::move(comment)});
}
bool ConfigSchema::add_int(std::string key, std::int64_t default_value, std::string comment, ConfigRule rule) {
  return add({std::move(key), ConfigType::integer, default_value, std::move(comment), std::move(rule)});
}
bool ConfigSchema::add_float(std::string key, double default_value, std::string comment, ConfigRule rule) {
  return add({std::move(key), ConfigType::floating, default_value, std::move(comment), std::move(rule)});
}
bool ConfigSchema::add_string(std::string key, std::string default_value, std::string comment, ConfigRule rule) {
  return add({std::move(key), ConfigType::string, std::move(default_value), std::move(comment), std::move(rule)});
}

ConfigRule config_range(std::int64_t least, std::int64_t most) {
  // The bounds are captured by value because the rule outlives this call. Both ends are included,
  // and a value of another type gives a null pointer and is refused.
  return {fmt::format("{} to {}", least, most), [least, most](const ConfigValue& v) {
            auto* i = std::get_if<std::int64_t>(&v);
            return i && *i >= least && *i <= most;
          }};
}

ConfigRule config_range(double least, double most) {
  return {fmt::format("{} to {}", least, most), [least, most](const ConfigValue& v) {
            auto* d = std::get_if<double>(&v);
            // isfinite still matters when a bound is itself infinite, since the comparisons alone
            // would then let infinity through.
            return d && std::isfinite(*d) && *d >= least && *d <= most;
          }};
}

namespace {
template <class T>
std::string listed(const std::vector<T>& values, bool quoted) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The last separator differs: 1, 2, 3 becomes "1, 2 or 3", and two values are joined by " or "
    // alone.
    if (i) out += i + 1 == values.size() ? " or " : ", ";
    out += quoted ? fmt::format("\"{}\"", values[i]) : fmt::format("{}", values[i]);
  }
  return out;
}

bool printable_without(std::string_view text, bool spaces_allowed) {
  for (char c : text) {
    // Where char is signed, bytes above 0x7f are negative and would count as control characters;
    // the cast lets UTF-8 text pass.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || (!spaces_allowed && c == ' ')) return false;
  }
  // Empty text passes too, so callers that need content test for it themselves.
  return true;
}
}  // namespace

ConfigRule config_one_of(std::vector<std::int64_t> values) {
  // Built before the lambda takes the values, because the move leaves the vector without them.
  std::string allowed = listed(values, false);
  return {std::move(allowed), [values = std::move(values)](const ConfigValue& v) {
            auto* i = std::get_if<std::int64_t>(&v);
            return i && std::find(values.begin(), values.end(), *i) != values.end();
          }};
}

ConfigRule config_one_of(std::vector<std::string> words) {
  std::string allowed = listed(words, true);
  return {std::move(allowed), [words = std::move(words)](const ConfigValue& v) {
            auto* s = std::get_if<std::string>(&v);
            return s && std::find(words.begin(), words.end(), *s) != words.end();
          }};
}

ConfigRule config_web_link() {
  return {"an http:// or https:// link", [](const ConfigValue& v) {
            auto* s = std::get_if<std::string>(&v);
            if (!s || !printable_without(*s, false)) return false;
            for (std::string_view scheme : {"http://", "https://"}) {
              if (s->starts_with(scheme) && s->size() > scheme.size()) return true;
            }
            return false;
          }};
}

ConfigRule config_name() {
  return {"a name without spaces", [](const ConfigValue& v) {
            auto* s = std::get_if<std::string>(&v);
            return s && !s->empty() && printable_without(*s, false);
          }};
}

ConfigRule config_name(std::size_t longest) {
  return {fmt::format("a name without spaces of at most {} characters", longest), [longest](const ConfigValue& v) {
            auto* s = std::get_if<std::string>(&v);
            return s && !s->empty() && s->size() <= longest && printable_without(*s, false);
          }};
}

bool ConfigSchema::add(ConfigEntry entry) {
  if (!is_valid_key(entry.key)) {
    log::error("configuration key \"{}\" is not of the form table.key with letters, digits, '_' or '-'", entry.key);
    return false;
  }
  // The rule is asked only when the type matches. The rules built above refuse other types, so
  // without this guard a default of the wrong type would be reported as refused by its rule and
  // not by the type check below.
  if (type_of(entry.default_value) == entry.type && !entry.rule(entry.default_value)) {
    log::error("configuration key \"{}\" has a default its own rule refuses ({})", entry.key, entry.rule.allowed);
    return false;
  }
  if (type_of(entry.default_value) != entry.type) {
    log::error("configuration key \"{}\" is declared {} but its default is {}", entry.key, describe(entry.type),
               describe(type_of(entry.default_value)));
    return false;
  }
  for (const ConfigEntry& existing : entries_) {
    if (existing.key == entry.key) {
      log::error("configuration key \"{}\" is added twice", entry.key);
      return false;
    }
    // Tested both ways round, since "links" may be added before or after "links.privacy".
    if (is_table_of(existing.key, entry.key) || is_table_of(entry.key, existing.key)) {
      log::error("configuration keys \"{}\" and \"{}\" clash: one would be a table holding the other", existing.key,
                 entry.key);
      return false;
    }
  }
  entries_.push_back(std::move(entry));
  return true;
}

void ConfigSchema::set_section_comment(std::string table, std::string comment) {
  section_comments_[std::move(table)] = std::move(comment);
}

// The view points into the stored comment, so setting that table's comment again can invalidate
// it.
std::string_view ConfigSchema::section_comment(std::string_view table) const {
  auto it = section_comments_.find(table);
  return it == section_comments_.end() ? std::string_view{} : std::string_view{it->second};
}

// The pointer goes into the entry vector; a later add() may reallocate it and leave the pointer
// dangling.
const ConfigEntry* ConfigSchema::find(std::string_view key) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ConfigEntry& e) { return e.key == key; });
  return it == entries_.end() ? nullptr : &*it;
}

Config::Config(const ConfigSchema& schema) {
  // Keys are unique by the time add() has accepted them, so emplace drops none. Entries added to
  // the schema later do not reach this Config.
  for (const ConfigEntry& entry : schema.entries()) values_.emplace(entry.key, entry.default_value);
}

const ConfigValue* Config::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

const ConfigValue* Config::checked(std::string_view key, ConfigType wanted) const {
  const ConfigValue* value = find(key);
  if (!value) {
    log::error("configuration key \"{}\" does not exist (read as {})", key, type_name_for_log(wanted));
    return nullptr;
  }
  if (type_of(*value) != wanted) {
    log::error("configuration key \"{}\" is {}, not {}", key, describe(type_of(*value)), describe(wanted));
    return nullptr;
  }
  return value;
}

bool Config::get_bool(std::string_view key) const {
  const ConfigValue* v = checked(key, ConfigType::boolean);
  return v ? std::get<bool>(*v) : false;
}
std::int64_t Config::get_int(std::string_view key) const {
  const ConfigValue* v = checked(key, ConfigType::integer);
  return v ? std::get<std::int64_t>(*v) : 0;
}
double Config::get_float(std::string_view key) const {
  const ConfigValue* v = checked(key, ConfigType::floating);
  return v ? std::get<double>(*v) : 0.0;
}
const std::string& Config::get_string(std::string_view key) const {
  // Static, so that the returned reference stays valid after a failed lookup.
  static const std::string empty;
  const ConfigValue* v = checked(key, ConfigType::string);
  return v ? std::get<std::string>(*v) : empty;
}

bool Config::set_bool(std::string_view key, bool value) { return set(key, value); }
bool Config::set_int(std::string_view key, std::int64_t value) { return set(key, value); }
bool Config::set_float(std::string_view key, double value) { return set(key, value); }
bool Config::set_string(std::string_view key, std::string value) { return set(key, std::move(value)); }

// Compares types but consults no rule, as Config keeps values alone; an integer outside its
// entry's range is stored.
bool Config::set(std::string_view key, ConfigValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    log::error("configuration key \"{}\" does not exist (set as {})", key, type_name_for_log(type_of(value)));
    return false;
  }
  ConfigType wanted = type_of(it->second);
  // Widening goes one way and must precede the type check: 3 given for a float is stored as 3.0,
  // while 3.0 given for an integer is refused.
  if (wanted == ConfigType::floating && type_of(value) == ConfigType::integer) {
    value = static_cast<double>(std::get<std::int64_t>(value));
  }
  if (type_of(value) != wanted) {
    log::error("configuration key \"{}\" is {}, not {}", key, describe(wanted), describe(type_of(value)));
    return false;
  }
  // Reached with matching types, so an entry keeps the type of its default for the Config's whole
  // life.
  it->second = std::move(value);
  return true;
}

}  // namespace eng
