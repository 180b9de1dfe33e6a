/*
 * Turns TOML into a Config: a location is chosen, the file is read whole, toml++ parses the text,
 * and the resulting tree is walked against the schema. The Config starts with its defaults, and a
 * value replaces one only after passing both the type conversion and the entry's rule. A named
 * file that is missing, unreadable or malformed ends in an error and nullopt, while a bad entry
 * only adds a warning. Warnings are collected during the walk and sorted afterwards, because
 * toml++ iterates tables by key and not by position in the file.
 */
#include "engine/app/config_file.h"

#include "engine/core/log.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// Names what the file holds, including tables and dates, which have no ConfigType; eng::describe
// names the type that was wanted.
std::string_view describe(toml::node_type type) {
  switch (type) {
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a float";
    case toml::node_type::string: return "a string";
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date-time";
    case toml::node_type::none: break;
  }
  return "nothing";
}

// The node as the entry's type; nullopt when it is another type. An integer
// stands for a float, as people write "delay = 2" for 2 seconds.
std::optional<ConfigValue> convert(const toml::node& node, ConfigType wanted) {
  switch (wanted) {
    case ConfigType::boolean:
      // The as_ functions return null for a node of another type, so a mismatch leaves the switch
      // and ends at nullopt.
      if (auto v = node.as_boolean()) return ConfigValue{v->get()};
      break;
    case ConfigType::integer:
      // There is no narrowing: 2.0 given for an integer entry counts as a mismatch.
      if (auto v = node.as_integer()) return ConfigValue{v->get()};
      break;
    case ConfigType::floating:
      if (auto v = node.as_floating_point()) return ConfigValue{v->get()};
      // Converted here so that the stored alternative matches the entry's type: 2 becomes 2.0.
      if (auto v = node.as_integer()) return ConfigValue{static_cast<double>(v->get())};
      break;
    case ConfigType::string:
      if (auto v = node.as_string()) return ConfigValue{v->get()};
      break;
  }
  return std::nullopt;
}

// The warnings of one file, logged in file order once it is read, the first
// max_shown of them and a count of the rest: a file of nothing but unknown
// keys must not flood the terminal.
class Warnings {
 public:
  static constexpr std::size_t max_shown = 20;

  void add(std::uint32_t line, std::string text) {
    all_.push_back({line, all_.size(), std::move(text)});
    // Keep memory bounded on huge files: only the earliest lines can be shown.
    if (all_.size() > 64 * max_shown) keep_earliest();
  }
  void log_all(std::string_view source) {
    // Trimming moves warnings from all_ to dropped_ without changing this sum. With 25 warnings
    // and none dropped before, 20 are logged and the last line reports 5 more.
    const std::size_t total = dropped_ + all_.size();
    keep_earliest();
    for (const Warning& w : all_) log::warning("configuration file {}, line {}: {}", source, w.line, w.text);
    if (total > all_.size()) {
      log::warning("configuration file {}: {} more warnings not shown", source, total - all_.size());
    }
  }

 private:
  struct Warning {
    std::uint32_t line;
    std::size_t order;
    std::string text;
    bool operator<(const Warning& o) const { return line != o.line ? line < o.line : order < o.order; }
  };
  // Sorts, then cuts to max_shown and counts what was cut. When called from add, 64 * 20 + 1 =
  // 1281 warnings are held, so 1261 are dropped; sorting only at that size keeps the other calls
  // to add cheap.
  void keep_earliest() {
    std::sort(all_.begin(), all_.end());
    if (all_.size() > max_shown) {
      dropped_ += all_.size() - max_shown;
      all_.resize(max_shown);
    }
  }
  std::vector<Warning> all_;
  std::size_t dropped_ = 0;
};

// Strings are quoted and escaped by toml_string, so a line break inside a value cannot split the
// warning over two lines.
std::string shown(const ConfigValue& value) {
  switch (type_of(value)) {
    case ConfigType::boolean: return std::get<bool>(value) ? "true" : "false";
    case ConfigType::integer: return fmt::format("{}", std::get<std::int64_t>(value));
    case ConfigType::floating: return fmt::format("{}", std::get<double>(value));
    case ConfigType::string: return toml_string(std::get<std::string>(value));
  }
  return {};
}

// Keeps only references, so the schema, the config and the warnings must outlive it; parse_config
// uses it as a temporary for one walk.
class TableReader {
 public:
  TableReader(const ConfigSchema& schema, Config& config, Warnings& warnings)
      : schema_(schema), config_(config), warnings_(warnings) {}

  // Calls itself for nested tables, with prefix as the dotted path so far. With "delay" under
  // [ads], the root call sees "ads", which is a table, and the nested call looks up "ads.delay".
  void read(const toml::table& table, const std::string& prefix) {
    for (auto&& [name, node] : table) {
      std::string key = prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
      // Looked up before the table test, so a table standing where a value belongs reaches apply
      // and is reported as the wrong type.
      const ConfigEntry* entry = schema_.find(key);
      if (!entry && node.is_table()) {
        read(*node.as_table(), key);
      } else if (!entry) {
        warn(node, fmt::format("unknown key \"{}\" is ignored", key));
      } else {
        apply(*entry, node);
      }
    }
  }

 private:
  void apply(const ConfigEntry& entry, const toml::node& node) {
    std::optional<ConfigValue> value = convert(node, entry.type);
    if (!value) {
      warn(node, fmt::format("\"{}\" should be {} but is {}; the default is kept", entry.key, eng::describe(entry.type),
                             describe(node.type())));
      return;
    }
    // The rule sees the converted value, so it can rely on the entry's type; a rule without an
    // accepts function passes everything.
    if (!entry.rule(*value)) {
      warn(node, fmt::format("\"{}\" = {} is not allowed (allowed: {}); the default {} is kept", entry.key,
                             shown(*value), entry.rule.allowed, shown(entry.default_value)));
      return;
    }
    config_.set(entry.key, std::move(*value));
  }

  void warn(const toml::node& node, std::string what) { warnings_.add(node.source().begin.line, std::move(what)); }

  const ConfigSchema& schema_;
  Config& config_;
  Warnings& warnings_;
};

// Serves both branches of parse_config, whether the error was thrown or returned.
void log_parse_error(std::string_view source, const toml::parse_error& error) {
  log::error("configuration file {} does not parse: line {}, column {}: {}", source, error.source().begin.line,
             error.source().begin.column, error.description());
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::error_code ec;
  // Tested first because on some platforms a directory opens as a stream and fails only when read.
  // If the test itself fails, the open below reports the problem.
  if (std::filesystem::is_directory(path, ec)) {
    log::error("configuration file {} is a directory", path.string());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it yields an empty string and not a
  // read error.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    log::error("configuration file {} cannot be read", path.string());
    return std::nullopt;
  }
  return std::move(text).str();
}

// A path that cannot be examined counts as absent, since this overload returns false instead of
// throwing. A directory counts as present and is refused later by read_whole_file.
bool is_file_present(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::optional<Config> parse_config(const ConfigSchema& schema, std::string_view text, std::string_view source_name) {
  Config config(schema);
#if TOML_EXCEPTIONS
  toml::table table;
  try {
    table = toml::parse(text, source_name);
  } catch (const toml::parse_error& error) {
    log_parse_error(source_name, error);
    return std::nullopt;
  }
#else
  toml::parse_result result = toml::parse(text, source_name);
  if (!result) {
    log_parse_error(source_name, result.error());
    return std::nullopt;
  }
  // Refers into result, which must therefore stay alive until the walk is done.
  const toml::table& table = result.table();
#endif
  Warnings warnings;
  TableReader(schema, config, warnings).read(table, "");
  warnings.log_all(source_name);
  return config;
}

std::optional<Config> load_config(const ConfigSchema& schema, const std::filesystem::path& path) {
  std::optional<std::string> text = read_whole_file(path);
  if (!text) return std::nullopt;
  return parse_config(schema, *text, path.string());
}

GetEnv process_environment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

ConfigPath resolve_config_path(const std::optional<std::filesystem::path>& command_line_config, const GetEnv& getenv,
                               std::string_view app_name) {
  // An explicit path is final: when it is missing, the search does not go on to the user's own
  // file.
  if (command_line_config) {
    if (!is_file_present(*command_line_config)) {
      log::error("configuration file {} given with --config does not exist", command_line_config->string());
      return {false, std::nullopt};
    }
    return {true, *command_line_config};
  }
  std::filesystem::path config_home;
  const char* xdg = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  // An empty path is not absolute, so this one test rejects both empty and relative values. With
  // "/x" and the name "game" the result is /x/game/config.toml.
  if (xdg && std::filesystem::path(xdg).is_absolute()) {
    config_home = xdg;
  } else if (home && *home) {
    config_home = std::filesystem::path(home) / ".config";
  } else {
    return {true, std::nullopt};
  }
  std::filesystem::path user_file = config_home / app_name / "config.toml";
  if (!is_file_present(user_file)) return {true, std::nullopt};
  return {true, user_file};
}

std::optional<Config> load_effective_config(const ConfigSchema& schema,
                                            const std::optional<std::filesystem::path>& command_line_config,
                                            const GetEnv& getenv, std::string_view app_name) {
  ConfigPath where = resolve_config_path(command_line_config, getenv, app_name);
  // Checked before path, because path is empty both on failure and when there is simply no file;
  // only ok tells them apart.
  if (!where.ok) return std::nullopt;
  if (!where.path) return Config(schema);
  log::info("reading configuration from {}", where.path->string());
  return load_config(schema, *where.path);
}

}  // namespace eng
