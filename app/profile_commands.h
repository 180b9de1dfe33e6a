#pragma once
// The command-line actions on a profile that do not start the game:
// --dump-prefs, --export-profile FILE and --import-profile FILE.
//
// The export file is TOML, one line per key, sorted by key:
//   cash = { type = "int", value = 1000 }
//   gamesound = { type = "float", value = 0.5 }
//   "levelstar 1" = { type = "string", value = "a \"quoted\" text" }
// Floats are written in their shortest form that reads back to the same
// 32-bit value; strings and keys are TOML basic strings.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace kerbside {

// Exit statuses of these actions.
inline constexpr int exit_profile_ok = 0;
inline constexpr int exit_profile_failed = 1;

// The export text of `entries` (already sorted by key); nullopt with `error`
// when a key or value is not valid UTF-8, which TOML cannot hold.
std::optional<std::string> profile_to_toml(const std::vector<eng::PrefEntry>& entries, std::string_view source,
                                           std::string& error);

// Reads an export back. Every top-level key must be a table of exactly a
// `type` ("int", "float" or "string") and a `value` of that type: an int
// within 32 bits, a finite float (an integer is taken as a float), a string.
// Anything else (an unknown type, a missing or extra field, a value out of
// range) refuses the whole file with `error` naming the line and the key, and
// so does a key the game does not store (the key catalogue, pref_keys.h). A
// file with no preferences at all is refused too: it would empty the profile.
std::optional<std::vector<eng::PrefEntry>> profile_from_toml(std::string_view text, std::string_view source,
                                                             std::string& error);

// Prints every stored preference ("cash int 1000") without opening the file
// for writing: nothing is created, moved or changed. A missing or damaged
// profile is a message on `err` and exit_profile_failed (the readable rows
// of a damaged one are still printed).
int dump_profile(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// Writes the profile to `file` (through file.tmp, then renamed); read-only on
// the profile as above.
int export_profile(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
                   std::ostream& err);

// Replaces the profile in `dir` with the file's preferences in one
// transaction. An existing profile is first copied beside it as
// prefs.sqlite.before-import-YYYYMMDD-HHMMSS. A refused file changes nothing,
// and neither does an import while a game runs on the profile (refused,
// naming that game's process id): the game would write its own values over
// the imported ones.
int import_profile(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
                   std::ostream& err);

}  // namespace kerbside
