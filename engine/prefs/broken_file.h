#pragma once
// Setting a damaged profile file aside instead of overwriting it, so a player
// (or we) can still recover it by hand.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// "prefs.sqlite" + ".broken-YYYYMMDD-HHMMSS" in local time; when that name (or
// its -wal/-shm companion) is taken, "-2", "-3", ... is appended.
std::filesystem::path broken_name_for(const std::filesystem::path& file, std::time_t when);
// The same with another word than "broken" ("before-import").
std::filesystem::path aside_name_for(const std::filesystem::path& file, std::string_view tag, std::time_t when);

// Renames `file` and any "-wal"/"-shm" companions to broken_name_for(file, now)
// (the companions keep their suffix, so SQLite still pairs them with the moved
// file). Returns the new main path, or an empty path with `error` set.
std::filesystem::path set_aside_broken(const std::filesystem::path& file, std::string& error);

}  // namespace eng
