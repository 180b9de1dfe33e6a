#pragma once
// The profile's daily backups: prefs.sqlite.backup-YYYYMMDD (local date), the
// newest three kept, so a player can go back a day. Made by the background
// connection with SQLite's online backup, which copies a consistent snapshot
// while the frame thread goes on committing.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace eng {

inline constexpr int daily_backups_kept = 3;

// "prefs.sqlite" + ".backup-YYYYMMDD" for the local date of `when`.
std::filesystem::path backup_name_for(const std::filesystem::path& file, std::time_t when);

// The backups beside `file`, oldest first.
std::vector<std::filesystem::path> daily_backups(const std::filesystem::path& file);

// When there is no backup for the date of `now`, copies `source` (a connection
// to `file`) into one, then removes all but the newest daily_backups_kept.
// Returns false with `error` when the copy or a removal failed.
bool keep_daily_backup(sqlite3* source, const std::filesystem::path& file, std::time_t now, std::string& error);

}  // namespace eng
