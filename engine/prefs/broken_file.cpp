/*
 * Moves a damaged database file and its WAL companions to a free, time-stamped name.
 * set_aside_broken gets the target from broken_name_for, which goes through aside_name_for and
 * name_taken, then renames the main file first and the companions after it. A failed rename ends
 * the run with an empty path and the reason in error.
 */
#include "engine/prefs/broken_file.h"

#include <fmt/format.h>

#include <array>
#include <system_error>

namespace eng {
namespace {

constexpr std::array<const char*, 2> companions{"-wal", "-shm"};

std::filesystem::path with_suffix(const std::filesystem::path& p, std::string_view suffix) {
  return std::filesystem::path(p.string() + std::string(suffix));
}

bool name_taken(const std::filesystem::path& p) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling symlink also counts as taken.
  if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
  for (const char* c : companions) {
    if (std::filesystem::exists(std::filesystem::symlink_status(with_suffix(p, c), ec))) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path broken_name_for(const std::filesystem::path& file, std::time_t when) {
  return aside_name_for(file, "broken", when);
}

std::filesystem::path aside_name_for(const std::filesystem::path& file, std::string_view tag, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  const std::string base =
      fmt::format("{}.{}-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), tag, local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::filesystem::path candidate(base);
  // The counter goes on the base, not on the last candidate, so clashes give base-2, then base-3.
  for (int counter = 2; name_taken(candidate); ++counter) candidate = fmt::format("{}-{}", base, counter);
  return candidate;
}

std::filesystem::path set_aside_broken(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path target = broken_name_for(file, std::time(nullptr));
  std::error_code ec;
  // A leftover -wal can exist without its main file, so a missing main file is no error and the
  // companions still move.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    std::filesystem::rename(file, target, ec);
    if (ec) {
      error = fmt::format("cannot move {} to {}: {}", file.string(), target.string(), ec.message());
      return {};
    }
  }
  for (const char* c : companions) {
    const auto from = with_suffix(file, c);
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
    // The suffix follows the whole target name, counter included, as in
    // "prefs.sqlite.broken-20300102-030405-2-wal".
    std::filesystem::rename(from, with_suffix(target, c), ec);
    if (ec) {
      error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
      return {};
    }
  }
  return target;
}

}  // namespace eng
