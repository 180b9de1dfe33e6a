/*
 * Writes a Config as commented TOML that parse_config can read back. The schema supplies the order
 * and the comments, the Config supplies the values. Entries are gathered by table first, because
 * TOML lets a [table] header appear only once and assigns the keys after it to that table.
 */
#include "engine/app/config_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace eng {
namespace {

// For "ads.video.delay" these three give "ads.video", "delay" and "ads". The views point into the
// key, so the schema must outlive them.
std::string_view table_of(std::string_view key) { return key.substr(0, key.rfind('.')); }
std::string_view name_in_table(std::string_view key) { return key.substr(key.rfind('.') + 1); }
std::string_view top_level_of(std::string_view key) { return key.substr(0, key.find('.')); }

// Shortest text that reads back as the same double, always with a fraction
// or exponent so the file shows a float where a float is meant.
std::string float_text(double value) {
  std::string text = fmt::format("{}", value);
  // A whole number may be formatted as "2", which would read back as an integer, so it becomes
  // "2.0"; "1e+30" is left alone.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // 'n': inf, nan
  return text;
}

std::string value_text(const ConfigValue& value) {
  switch (type_of(value)) {
    case ConfigType::boolean: return std::get<bool>(value) ? "true" : "false";
    case ConfigType::integer: return fmt::format("{}", std::get<std::int64_t>(value));
    case ConfigType::floating: return float_text(std::get<double>(value));
    case ConfigType::string: return toml_string(std::get<std::string>(value));
  }
  return {};
}

void append_comment(std::string& out, std::string_view comment) {
  // Each line needs its own '#', or the second line would be parsed as TOML.
  while (!comment.empty()) {
    std::size_t end = comment.find('\n');
    out += fmt::format("# {}\n", comment.substr(0, end));
    // Without this break, npos + 1 wraps to 0, nothing is removed and the loop never ends.
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
}

// Tables in printing order: each top-level table first, then its sub-tables,
// each in the order its first entry was added.
std::vector<std::string_view> tables_in_order(const ConfigSchema& schema) {
  std::vector<std::string_view> tops;
  std::vector<std::string_view> tables;
  for (const ConfigEntry& entry : schema.entries()) {
    std::string_view top = top_level_of(entry.key);
    if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    std::string_view table = table_of(entry.key);
    if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
  }
  std::vector<std::string_view> ordered;
  for (std::string_view top : tops) {
    // Added even when it has no direct entries, so its section comment is still printed. Keys
    // "a.x.k", "b.k", "a.k" give a, a.x, b.
    ordered.push_back(top);
    for (std::string_view table : tables) {
      if (table != top && top_level_of(table) == top) ordered.push_back(table);
    }
  }
  return ordered;
}

void append_table(std::string& out, const ConfigSchema& schema, const Config& config, std::string_view table) {
  if (table.find('.') == std::string_view::npos) append_comment(out, schema.section_comment(table));
  out += fmt::format("[{}]\n", table);
  for (const ConfigEntry& entry : schema.entries()) {
    if (table_of(entry.key) != table) continue;
    const ConfigValue* value = config.find(entry.key);
    append_comment(out, entry.rule.allowed.empty() ? entry.comment : entry.comment + " (" + entry.rule.allowed + ")");
    out += fmt::format("{} = {}\n", name_in_table(entry.key), value_text(value ? *value : entry.default_value));
  }
  out += "\n";
}

}  // namespace

std::string toml_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // wrongly escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{:04X}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string print_config(const ConfigSchema& schema, const Config& config) {
  std::string out;
  for (std::string_view table : tables_in_order(schema)) append_table(out, schema, config, table);
  // An empty schema leaves out empty, where pop_back would be undefined.
  if (!out.empty()) out.pop_back();  // no blank line at the very end
  return out;
}

}  // namespace eng
