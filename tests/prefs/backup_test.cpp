// The daily backups a player can go back to, and the read-only look used by
// --dump-prefs and the export.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/prefs/daily_backup.h"
#include "engine/prefs/pref_db.h"
#include "engine/prefs/pref_store.h"
#include "temp_dir.h"

namespace eng {
namespace {

using prefs_test::read_bytes;
using prefs_test::TempDirTest;
using Clock = std::chrono::steady_clock;
using Status = ReadOnlyProfile::Status;

constexpr std::time_t day = 24 * 60 * 60;

// A backup need not be there yet when open returns, so its file is polled for up to 5 seconds. The
// last check decides, so a file that appears right at the deadline still counts.
bool wait_for_file(const std::filesystem::path& p) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!std::filesystem::exists(p) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::filesystem::exists(p);
}

TEST_F(TempDirTest, OpeningAProfileBacksItUpOnceADay) {
  {
    PrefStore store;
    store.open(dir);
    store.set_int("cash", 1000);
  }
  // The first run made the backup of the empty profile; start the day again.
  const std::filesystem::path today = backup_name_for(file(), std::time(nullptr));
  // A backup already made today would be left as it is, and the test would then read the empty
  // profile.
  std::filesystem::remove(today);
  PrefStore store;
  store.open(dir);
  ASSERT_TRUE(wait_for_file(today));
  // Written only after the backup exists: the file must go on holding 1000 and not follow the live
  // profile to 5.
  store.set_int("cash", 5);
  store.close();
  ReadOnlyProfile backup = PrefDb::read_only(today);
  ASSERT_EQ(backup.status, Status::ok) << backup.reason;
  ASSERT_EQ(backup.loaded.rows.size(), 1u);
  EXPECT_EQ(backup.loaded.rows[0].key, "cash");
  EXPECT_EQ(backup.loaded.rows[0].value, PrefValue(1000)) << "the backup is the day's first state";
}

TEST_F(TempDirTest, OnlyTheNewestThreeDailyBackupsAreKept) {
  PrefStore store;
  store.open(dir);
  store.set_int("cash", 1);
  store.commit_now();
  // A second connection to the open profile, because keep_daily_backup works on a raw SQLite
  // handle.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  const std::time_t start = std::time(nullptr) + 10 * day;
  std::string error;
  for (int d = 0; d < 5; ++d) {
    ASSERT_TRUE(keep_daily_backup(db, file(), start + d * day, error)) << error;
    // The second call succeeds without adding a file; otherwise the list compared below would not
    // match.
    ASSERT_TRUE(keep_daily_backup(db, file(), start + d * day + 60, error)) << "a second call the same day";
  }
  sqlite3_close(db);
  std::vector<std::filesystem::path> kept = daily_backups(file());
  std::vector<std::filesystem::path> want;
  // Of days 0 to 4 the last three remain, 2, 3 and 4, listed from oldest to newest.
  for (int d = 2; d < 5; ++d) want.push_back(backup_name_for(file(), start + d * day));
  // Today's backup from opening the store is older than all of them.
  EXPECT_EQ(kept, want);
}

TEST_F(TempDirTest, ReadOnlyLookChangesNothing) {
  EXPECT_EQ(PrefDb::read_only(file()).status, Status::missing);
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a missing profile is not created";
  {
    PrefStore store;
    store.open(dir);
    store.set_string("avatar_name", "Sam");
  }
  // Removes the backup and whatever else the store left, so that a count of one below proves the
  // look itself created nothing.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path() != file()) std::filesystem::remove(entry.path());
  }
  const std::string before = read_bytes(file());
  ReadOnlyProfile look = PrefDb::read_only(file());
  ASSERT_EQ(look.status, Status::ok) << look.reason;
  ASSERT_EQ(look.loaded.rows.size(), 1u);
  EXPECT_EQ(read_bytes(file()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no -wal or -shm left beside it";

  prefs_test::write_bytes(file(), "garbage garbage garbage garbage");
  // Taken after the damage, because this is the state the second look has to leave untouched.
  const std::string damaged = read_bytes(file());
  look = PrefDb::read_only(file());
  EXPECT_EQ(look.status, Status::damaged);
  EXPECT_FALSE(look.reason.empty());
  EXPECT_EQ(read_bytes(file()), damaged);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "the damaged file is not moved";
}

}  // namespace
}  // namespace eng
