/*
 * Keeps one dated copy of a database per local day and prunes the oldest. keep_daily_backup builds
 * today's name, has PrefDb::backup make the copy if that name is free, then lists the copies with
 * daily_backups and removes the excess from the front of the list.
 */
#include "engine/prefs/daily_backup.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <system_error>

#include "engine/prefs/pref_db.h"

namespace eng {

std::filesystem::path backup_name_for(const std::filesystem::path& file, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return fmt::format("{}.backup-{:04}{:02}{:02}", file.string(), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::vector<std::filesystem::path> daily_backups(const std::filesystem::path& file) {
  // The file name is escaped so that its dots match only dots. regex_match needs the whole name to
  // fit, so a leftover ".tmp" copy is not counted.
  const std::regex pattern(
      std::regex_replace(file.filename().string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
      R"(\.backup-\d{8})");
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
  }
  // The date is the name's end, so name order is date order.
  std::sort(found.begin(), found.end());
  return found;
}

bool keep_daily_backup(sqlite3* source, const std::filesystem::path& file, std::time_t now, std::string& error) {
  const std::filesystem::path today = backup_name_for(file, now);
  std::error_code ec;
  // Once today's copy exists, later calls that day end here, without pruning.
  if (std::filesystem::exists(today, ec)) return true;
  if (!PrefDb::backup(source, today, error)) return false;
  std::vector<std::filesystem::path> all = daily_backups(file);
  // With 5 copies and 3 kept the excess is 2, and all[0] and all[1] are the oldest. The comparison
  // keeps the unsigned subtraction from wrapping.
  const std::size_t excess = all.size() > daily_backups_kept ? all.size() - daily_backups_kept : 0;
  for (std::size_t i = 0; i < excess; ++i) {
    // remove returns false without an error code when the file is already gone, which is no
    // failure.
    if (!std::filesystem::remove(all[i], ec) && ec) {
      error = fmt::format("cannot remove the old backup {}: {}", all[i].string(), ec.message());
      return false;
    }
  }
  return true;
}

}  // namespace eng
