/*
 * Damages preference profiles in many ways and checks what the next open makes of them. Each
 * parameterised case writes a healthy profile through PrefStore, spoils the file on disk, opens it
 * again and compares the outcome, the rows carried over and the log. Where a profile is replaced,
 * the damaged file must still be there under another name, and the new one must open as an
 * ordinary profile. Other tests cover companion files, name clashes, profiles already in use and
 * keys stored twice. A store has to be closed or out of scope before a test damages its file.
 */
#include "engine/prefs/broken_file.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

#include "page_damage.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include "tests/support/expected_errors.h"

namespace eng {
namespace {

using prefs_test::read_bytes;
using prefs_test::TempDirTest;
using prefs_test::write_bytes;
using Outcome = PrefOpenResult::Outcome;

// The fixed seed gives the same bytes on each run, which exact expectations such as 252 surviving
// keys rely on.
std::string garbage(std::size_t n, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

void raw_sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  // err stays null on success, so the message is chosen with a check; sqlite3_free accepts null.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Collects error lines while alive.
struct ErrorLog {
  // The sink holds a pointer to this object, so the object must stay where it is until the
  // destructor has removed the sink.
  ErrorLog() {
    kb_test::expect_logged_errors();
    id = log::add_sink([this](log::Level level, std::string_view m) {
      if (level == log::Level::error) lines += std::string(m) + "\n";
    });
  }
  ~ErrorLog() { log::remove_sink(id); }
  int id;
  std::string lines;
};

// One row per kind of damage: what is done to a profile of 300 string keys
// ("key0".."key299") and "cash" 1000, and what the next start finds.
struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path& file)> apply;
  Outcome outcome;        // of the next open
  bool set_aside;         // the damaged file was moved aside, byte for byte
  int keys_kept;          // how many of key0..key299 read back
  int cash;               // what "cash" reads afterwards
  const char* log_names;  // text the log must contain ("" for nothing in particular)
};

constexpr int all_keys = 300;

class DamagedProfileTest : public TempDirTest, public ::testing::WithParamInterface<Damage> {
 protected:
  void SetUp() override {
    // The store goes out of scope at the end of SetUp, so its rows are saved and the file is
    // closed before a case damages it.
    PrefStore store;
    store.open(dir);
    // Enough keys for the table to span several pages.
    for (int i = 0; i < all_keys; ++i) store.set_string(fmt::format("key{}", i), std::string(40, 'x'));
    store.set_int("cash", 1000);
  }
  // Counts a key only if its whole value came back; a missing key and an altered one both count as
  // lost.
  int keys_kept(const PrefStore& store) {
    int n = 0;
    for (int i = 0; i < all_keys; ++i) n += store.get_string(fmt::format("key{}", i)) == std::string(40, 'x');
    return n;
  }
};

TEST_P(DamagedProfileTest, KeepsTheDamagedFileAsideAndCarriesEveryReadableRow) {
  const Damage& d = GetParam();
  d.apply(file());
  // Taken before the open, which moves the damaged file away; the copy set aside is compared with
  // these bytes.
  const std::string damaged = read_bytes(file());
  ErrorLog errors;
  std::string warnings;
  // Despite the name it collects lines of every level, because a profile that still loads may
  // report its bad value as less than an error.
  const int sink = log::add_sink([&](log::Level, std::string_view m) { warnings += std::string(m) + "\n"; });
  PrefStore store;
  PrefOpenResult r = store.open(dir);
  log::remove_sink(sink);

  ASSERT_EQ(r.outcome, d.outcome) << r.reason;
  EXPECT_EQ(keys_kept(store), d.keys_kept);
  EXPECT_EQ(store.get_int("cash"), d.cash);
  EXPECT_NE(warnings.find(d.log_names), std::string::npos) << warnings;
  // The two float cases take the other branch: a float without a number costs only that value, and
  // the file stays in use.
  if (d.set_aside) {
    EXPECT_FALSE(r.reason.empty());
    // Carried rows are the surviving keys plus one if "cash" survived. GarbageLastPage gives 252 +
    // 1 = 253, TextInAnInt gives 300 + 0 = 300.
    EXPECT_EQ(r.carried, static_cast<std::size_t>(d.keys_kept + (d.cash ? 1 : 0)));
    // The name ends in eight digits and six digits with no counter, since nothing else has been
    // set aside in this directory.
    EXPECT_TRUE(std::regex_match(r.set_aside.filename().string(), std::regex(R"(prefs\.sqlite\.broken-\d{8}-\d{6})")))
        << r.set_aside;
    EXPECT_EQ(read_bytes(r.set_aside), damaged);
    // The error has to name both the profile and the place where the old file now lies, so that a
    // player can find it.
    EXPECT_NE(errors.lines.find(file().string()), std::string::npos) << errors.lines;
    EXPECT_NE(errors.lines.find(r.set_aside.string()), std::string::npos) << errors.lines;
  } else {
    EXPECT_TRUE(r.set_aside.empty());
  }

  // What was carried over is a sound profile of its own.
  store.set_int("cash", 7);
  store.close();
  PrefStore again;
  EXPECT_EQ(again.open(dir).outcome, Outcome::loaded);
  EXPECT_EQ(again.get_int("cash"), 7);
  EXPECT_EQ(keys_kept(again), d.keys_kept);
}

void sql_on(const std::filesystem::path& f, const char* sql) { raw_sql(f, sql); }

// The log text tells which check caught the damage: "is unusable" for files that cannot be read as
// a database, "integrity_check" for broken page structure, "not a preference file" for a sound
// database with the wrong tables or columns, and the quoted key for a single bad row. One bad row
// costs only itself, so the other rows are still carried. In IntOutOfRange the number is 2 to the
// 40th, too large for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedProfileTest,
    ::testing::Values(
        Damage{"GarbageHeader", [](const auto& f) { write_bytes(f, garbage(100)); }, Outcome::replaced_broken, true, 0,
               0, "is unusable"},
        // The table's root page is gone: nothing can be reached.
        Damage{"GarbageTablePages", [](const auto& f) { write_bytes(f, garbage(8192), 4096); },
               Outcome::replaced_broken, true, 0, 0, "integrity_check"},
        // One leaf is gone: the rows before it in key order are read.
        Damage{"GarbageLastPage",
               [](const auto& f) {
                 // Overwrites the last 4096 bytes of the file. The 48 keys lost are at the end of
                 // the key order; "cash" sorts before "key0" and so survives.
                 write_bytes(f, garbage(4096, 5), static_cast<std::streamoff>(std::filesystem::file_size(f)) - 4096);
               },
               Outcome::replaced_broken, true, 252, 1000, "integrity_check"},
        Damage{"AllGarbage",
               [](const auto& f) {
                 // Removed first so that nothing of the old profile is left behind the new bytes.
                 std::filesystem::remove(f);
                 write_bytes(f, garbage(20000, 3));
               },
               Outcome::replaced_broken, true, 0, 0, "is unusable"},
        Damage{"Truncated", [](const auto& f) { std::filesystem::resize_file(f, 5000); }, Outcome::replaced_broken,
               true, 0, 0, "is unusable"},
        Damage{"ForeignDatabase",
               [](const auto& f) {
                 // The old file has to go first, so that SQLite creates an empty database here
                 // with no prefs table in it.
                 std::filesystem::remove(f);
                 raw_sql(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
               },
               Outcome::replaced_broken, true, 0, 0, "not a preference file"},
        Damage{"OtherColumns", [](const auto& f) { sql_on(f, "ALTER TABLE prefs ADD COLUMN extra"); },
               Outcome::replaced_broken, true, all_keys, 1000, "not a preference file"},
        Damage{"TextInAnInt", [](const auto& f) { sql_on(f, "UPDATE prefs SET value = 'lots' WHERE key = 'cash'"); },
               Outcome::replaced_broken, true, all_keys, 0, "'cash' (kind 'int' holds the text 'lots')"},
        Damage{"IntOutOfRange",
               [](const auto& f) { sql_on(f, "UPDATE prefs SET value = 1099511627776 WHERE key = 'cash'"); },
               Outcome::replaced_broken, true, all_keys, 0, "'cash' (kind 'int' holds the number 1099511627776)"},
        Damage{"UnknownKind", [](const auto& f) { sql_on(f, "UPDATE prefs SET kind = 'double' WHERE key = 'key7'"); },
               Outcome::replaced_broken, true, all_keys - 1, 1000, "'key7' (unknown kind 'double')"},
        Damage{"NumberInAString", [](const auto& f) { sql_on(f, "UPDATE prefs SET value = 5 WHERE key = 'key0'"); },
               Outcome::replaced_broken, true, all_keys - 1, 1000, "'key0' (kind 'string' holds the number 5)"},
        // The quick check passes this one; the full check and the load's key order do not.
        Damage{"SwappedLeafPages", [](const auto& f) { ASSERT_TRUE(prefs_test::swap_leaf_pages(f)); },
               Outcome::replaced_broken, true, all_keys, 1000, "integrity_check"},
        // SQLite opens the file read-only: damage, not permissions, and every row is still there.
        Damage{"WriteVersionThree", [](const auto& f) { prefs_test::set_header_byte(f, 18, 3); },
               Outcome::replaced_broken, true, all_keys, 1000, "format versions 3 (write) and 2 (read)"},
        // SQLite refuses the file; its rows are read with the header mended.
        Damage{"ReadVersionThree", [](const auto& f) { prefs_test::set_header_byte(f, 19, 3); },
               Outcome::replaced_broken, true, all_keys, 1000, "format versions 2 (write) and 3 (read)"},
        Damage{"NullFloat",
               [](const auto& f) { sql_on(f, "UPDATE prefs SET kind = 'float', value = NULL WHERE key = 'cash'"); },
               Outcome::loaded, false, all_keys, 0, "'cash' holds a float without a number"},
        Damage{"InfiniteFloat",
               [](const auto& f) { sql_on(f, "UPDATE prefs SET kind = 'float', value = -9e999 WHERE key = 'cash'"); },
               Outcome::loaded, false, all_keys, 0, "'cash' holds a float without a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempDirTest, UnopenablePathIsSetAsideAndAFreshProfileStarts) {
  kb_test::expect_logged_errors();  // a broken profile is reported
  // A directory where the file should be: SQLite cannot open it.
  std::filesystem::create_directories(file());
  // A file inside shows whether the directory is moved whole, with its contents, and not emptied
  // or deleted.
  write_bytes(file() / "inside.txt", "keep me");
  PrefStore store;
  PrefOpenResult r = store.open(dir);
  ASSERT_EQ(r.outcome, Outcome::replaced_broken) << r.reason;
  EXPECT_EQ(read_bytes(r.set_aside / "inside.txt"), "keep me");
  // The path is free again after the move, so the fresh profile is a real file there and not just
  // kept in memory.
  EXPECT_TRUE(std::filesystem::is_regular_file(file()));
  store.set_int("cash", 1);
  store.commit_now();
  EXPECT_EQ(store.get_int("cash"), 1);
}

TEST_F(TempDirTest, LeftoverWalAndShmMoveWithTheBrokenFile) {
  kb_test::expect_logged_errors();  // a broken profile is reported
  write_bytes(file(), garbage(4096));
  // Different seeds give the three files different contents, so a mix-up between them would show
  // in the comparison.
  write_bytes(file().string() + "-wal", garbage(1000, 11));
  write_bytes(file().string() + "-shm", garbage(1000, 12));
  const std::string wal = read_bytes(file().string() + "-wal");
  PrefStore store;
  PrefOpenResult r = store.open(dir);
  ASSERT_EQ(r.outcome, Outcome::replaced_broken) << r.reason;
  // A WAL can hold commits that the main file does not have yet, so it must keep its bytes and
  // follow the file under the matching new name.
  EXPECT_EQ(read_bytes(r.set_aside.string() + "-wal"), wal);
  EXPECT_TRUE(std::filesystem::exists(r.set_aside.string() + "-shm"));
}

TEST_F(TempDirTest, CommittedWalIsNotFoldedIntoABrokenFile) {
  kb_test::expect_logged_errors();  // a broken profile is reported
  {
    PrefStore store;
    store.open(dir);
    for (int i = 0; i < 300; ++i) store.set_int(fmt::format("key{}", i), i);
  }
  // A run that died with commits still in its WAL.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // Closing the last connection normally folds the WAL into the database and deletes it. This
  // switch leaves it in place, as a killed process would.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // With automatic checkpoints off, the update stays in the WAL alone and does not reach the main
  // file during the statement.
  ASSERT_EQ(
      sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = value + 1", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  const std::string wal = read_bytes(file().string() + "-wal");
  ASSERT_FALSE(wal.empty());
  // The text is 16 bytes long, exactly the length of the magic string at the start of an SQLite
  // file.
  write_bytes(file(), "not a database!!");  // over the header magic, which the WAL cannot mend
  const std::string damaged = read_bytes(file());

  PrefStore store;
  PrefOpenResult r = store.open(dir);
  ASSERT_EQ(r.outcome, Outcome::replaced_broken) << r.reason;
  EXPECT_EQ(read_bytes(r.set_aside), damaged);
  // Unchanged bytes in both files show that the open neither replayed the WAL into the broken file
  // nor dropped it.
  EXPECT_EQ(read_bytes(r.set_aside.string() + "-wal"), wal);
}

TEST_F(TempDirTest, SecondBreakageInTheSameSecondGetsACounter) {
  // One fixed time serves all three calls, so the clock cannot move on to another second between
  // them.
  const std::time_t when = std::time(nullptr);
  const auto first = broken_name_for(file(), when);
  write_bytes(first, "old");
  const auto second = broken_name_for(file(), when);
  EXPECT_EQ(second.string(), first.string() + "-2");
  // Only the companion of the "-2" name exists, not the file itself. Reusing the name would pair a
  // newly moved file with a foreign WAL, so the counter goes on to 3.
  write_bytes(second.string() + "-wal", "old wal");  // a taken companion also counts
  EXPECT_EQ(broken_name_for(file(), when).string(), first.string() + "-3");
}

TEST_F(TempDirTest, FileLockedByAnotherProcessIsLeftAlone) {
  {
    PrefStore store;
    store.open(dir);
    store.set_int("cash", 1000);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  // The exclusive transaction keeps other connections out of the file until the holder lets go.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  PrefStore store;
  PrefOpenResult r = store.open(dir);
  // A file that is merely locked is not damaged: the store runs from memory and the profile stays
  // where it is.
  EXPECT_EQ(r.outcome, Outcome::memory_only) << r.reason;
  EXPECT_NE(r.reason.find("in use"), std::string::npos) << r.reason;
  store.set_int("cash", 1);  // kept in memory only
  store.close();
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode the lock outlasts the COMMIT, so the holder must be closed before
  // the last store can load the profile.
  sqlite3_close(holder);

  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().string().find(".broken"), std::string::npos) << "set aside: " << entry.path();
  }
  PrefStore after;
  EXPECT_EQ(after.open(dir).outcome, Outcome::loaded);
  // Still the value from before the lock; the 1 set in memory was not written when that store
  // closed.
  EXPECT_EQ(after.get_int("cash"), 1000);
}

// Keys written after two pages were swapped land a second time elsewhere in
// the table; the load keeps each key once and calls the file damaged.
TEST_F(TempDirTest, AKeyStoredTwiceIsDamageAndReadsOnce) {
  kb_test::expect_logged_errors();  // a broken profile is reported
  {
    PrefStore store;
    store.open(dir);
    // Padding to three digits makes key order match number order, so key000 and key299 are the
    // first and the last row.
    for (int i = 0; i < 300; ++i) store.set_string(fmt::format("key{:03}", i), std::string(40, 'x'));
  }
  ASSERT_TRUE(prefs_test::swap_leaf_pages(file()));
  // The statement updates a key that SQLite finds and inserts one that it does not. With leaf
  // pages swapped, the search can be led to the wrong page and miss a key that is there, which
  // then gets its second copy.
  raw_sql(file(),
          "PRAGMA writable_schema=ON; INSERT INTO prefs VALUES('key000', 'string', 'again'),"
          "('key299', 'string', 'again') ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  const ReadOnlyProfile look = PrefDb::read_only(file());
  EXPECT_EQ(look.status, ReadOnlyProfile::Status::damaged);
  std::set<std::string> keys;
  // insert reports false for a key already in the set, so each repeat is named in the failure.
  for (const PrefEntry& e : look.loaded.rows) EXPECT_TRUE(keys.insert(e.key).second) << e.key << " read twice";
  EXPECT_EQ(keys.size(), 300u);
  int twice = 0;
  for (const UnreadableRow& row : look.loaded.misplaced) twice += row.why == "stored twice; the first copy is kept";
  // Only a lower bound, because which of the two keys is missed depends on the pages that were
  // swapped.
  EXPECT_GE(twice, 1) << "the swap made no second copy";

  ErrorLog errors;
  PrefStore store;
  const PrefOpenResult r = store.open(dir);
  EXPECT_EQ(r.outcome, Outcome::replaced_broken) << r.reason;
  // The second copies are gone from the new profile: 300 keys were written and 300 entries remain.
  EXPECT_EQ(store.entries().size(), 300u);
}

TEST_F(TempDirTest, ASecondStoreOnTheProfileIsRefusedAndNamesTheFirst) {
  PrefStore first;
  ASSERT_EQ(first.open(dir).outcome, Outcome::new_profile);
  first.set_int("cash", 100);
  first.commit_now();
  PrefStore second;
  const PrefOpenResult r = second.open(dir);
  EXPECT_EQ(r.outcome, Outcome::memory_only);
  // Both stores live in this test process, so the holder reported is the process itself.
  EXPECT_EQ(r.held_by, getpid());
  EXPECT_EQ(r.reason, fmt::format("it is in use by another game (process id {})", getpid()));
  // A refused store still accepts values, but it counts as not open because no file stands behind
  // it.
  EXPECT_FALSE(second.is_open());
  second.set_int("cash", 999);  // never reaches the file
  second.close();
  first.set_int("cash", 200);
  first.close();
  PrefStore after;
  EXPECT_EQ(after.open(dir).outcome, Outcome::loaded);
  // The 200 was set after the second store had closed, so closing a refused store must not disturb
  // the one that holds the profile.
  EXPECT_EQ(after.get_int("cash"), 200);
}

}  // namespace
}  // namespace eng
