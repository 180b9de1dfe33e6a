#pragma once
// Reading and writing the configuration as TOML.
//
// Which file is read:
//   1. --config FILE, which must exist;
//   2. otherwise $XDG_CONFIG_HOME/<app>/config.toml (or, without that
//      variable, ~/.config/<app>/config.toml) when the file is present, <app>
//      being the name the application gives;
//   3. otherwise no file: the built-in defaults.
#include "engine/app/config.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Reads a configuration file over the schema's defaults.
// - An unknown key, a value of the wrong type, or a value its rule refuses (out
//   of range, not one of the words) is a warning naming the file, the line,
//   the key, the value, what is allowed and the default kept; that entry keeps
//   its default. An integer given for a float entry is accepted. Warnings are
//   logged in file order once the file is read, the first 20 and a count of
//   the rest.
// - A file that cannot be read or does not parse is an error naming the file
//   (and the line, column and the parser's description); nullopt is returned
//   so the game does not start on a half-read configuration.
std::optional<Config> load_config(const ConfigSchema& schema, const std::filesystem::path& path);

// Same rules, for text already in memory; `source_name` names it in messages.
std::optional<Config> parse_config(const ConfigSchema& schema, std::string_view text, std::string_view source_name);

// Reads an environment variable; null when unset. Tests pass their own.
using GetEnv = std::function<const char*(const char*)>;
GetEnv process_environment();

struct ConfigPath {
  bool ok = true;                             // false: --config names a missing file (logged)
  std::optional<std::filesystem::path> path;  // the file to read; empty: built-in defaults
};

// Decides which file to read (see the top of this header). An empty or
// relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
ConfigPath resolve_config_path(const std::optional<std::filesystem::path>& command_line_config, const GetEnv& getenv,
                               std::string_view app_name);

// resolve_config_path, then load_config or the defaults. nullopt when either
// step failed (already logged): the game should not start.
std::optional<Config> load_effective_config(const ConfigSchema& schema,
                                            const std::optional<std::filesystem::path>& command_line_config,
                                            const GetEnv& getenv, std::string_view app_name);

// `text` as a TOML basic string, quotes included, with control characters
// escaped.
std::string toml_string(std::string_view text);

// The effective configuration as a commented TOML document, grouped by table,
// that a user can save as a starting config file; it parses back to the same
// values.
std::string print_config(const ConfigSchema& schema, const Config& config);

}  // namespace eng
