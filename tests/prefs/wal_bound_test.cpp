// The WAL never grows without bound: a WAL left by a crash is folded into the
// file and truncated at the next start, and a session that commits far more
// than a game does keeps it under PrefDb::wal_bound_bytes.
#include "engine/prefs/pref_store.h"

#include "temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace eng {
namespace {

using prefs_test::TempDirTest;

std::uintmax_t size_or_zero(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

TEST_F(TempDirTest, AWalLeftByACrashIsFoldedInAndTruncatedAtTheNextStart) {
  {
    PrefStore store;
    store.open(dir);
    store.set_int("cash", 1);
  }
  // A run that died with 2000 commits still in its WAL.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (int i = 1; i <= 2000; ++i) {
    const std::string sql = fmt::format("UPDATE prefs SET value = {} WHERE key = 'cash'", i);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  const std::filesystem::path wal = file().string() + "-wal";
  ASSERT_GT(size_or_zero(wal), 4'000'000u);

  PrefStore store;
  ASSERT_EQ(store.open(dir).outcome, PrefOpenResult::Outcome::loaded);
  EXPECT_EQ(store.get_int("cash"), 2000);
  EXPECT_EQ(size_or_zero(wal), 0u);
}

TEST_F(TempDirTest, ASessionOfManyCommitsKeepsTheWalUnderItsBound) {
  PrefStore store;
  store.open(dir);
  const std::filesystem::path wal = file().string() + "-wal";
  std::uintmax_t largest = 0;
  for (int frame = 1; frame <= 4000; ++frame) {
    for (int k = 0; k < 8; ++k) store.set_int(fmt::format("k{}", k), frame);
    store.set_string("text", std::string(200, static_cast<char>('a' + frame % 26)));
    store.commit_frame();
    largest = std::max(largest, size_or_zero(wal));
  }
  EXPECT_LE(largest, static_cast<std::uintmax_t>(PrefDb::wal_bound_bytes));
  store.close();
  PrefStore again;
  again.open(dir);
  EXPECT_EQ(again.get_int("k7"), 4000);
}

}  // namespace
}  // namespace eng
