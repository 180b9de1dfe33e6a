#pragma once
// The durable copy of the preference map: one SQLite file in WAL mode holding a
// single table of (key, kind, value). Used only by PrefStore on the frame thread.
#include "engine/prefs/pref_value.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Owns one prepared statement; finalised on destruction.
class SqlStatement {
 public:
  SqlStatement() = default;
  SqlStatement(sqlite3* db, std::string_view sql);
  ~SqlStatement();
  SqlStatement(SqlStatement&& other) noexcept;
  SqlStatement& operator=(SqlStatement&& other) noexcept;
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A stored row that could not be read as a value of its kind.
struct UnreadableRow {
  std::string key;
  std::string why;  // "kind 'int' holds text 'lots'"
};

// What a load found: the readable rows, those that could not be read (they
// make the file damaged), and floats stored without a number (NULL, inf or
// NaN), which are left out so the key reads as its default.
//
// The rows of a sound file come in strictly rising key order (the table's
// primary key). A row that comes out of order, or a key seen a second time, is
// damage that SQLite's own quick check does not see (swapped pages): such rows
// are listed in `misplaced`, which makes the file damaged too. A repeated key
// keeps its first copy in `rows`.
struct LoadedRows {
  std::vector<PrefEntry> rows;
  std::vector<UnreadableRow> unreadable;
  std::vector<std::string> no_number;
  std::vector<UnreadableRow> misplaced;
};

// What a read-only look at a profile file found (--dump-prefs, export).
struct ReadOnlyProfile {
  enum class Status {
    ok,
    missing,  // no file (and no leftover WAL)
    damaged,  // unopenable, corrupt, not a preference file, or holding unreadable rows
  };
  Status status = Status::missing;
  LoadedRows loaded;   // what could be read, also when damaged
  std::string reason;  // why it is damaged
};

class PrefDb {
 public:
  enum class OpenStatus {
    ok,
    busy,        // another process holds the file; it is not ours to move
    broken,      // unopenable, corrupt, or not a preference file
    unwritable,  // a sound file we may not write (read-only file or directory)
  };
  struct OpenOutcome {
    OpenStatus status = OpenStatus::ok;
    bool created = false;  // the file held no schema yet and was initialised
    std::string error;     // what was wrong, for the log
    std::string warning;   // ok, but worth a log line (the start-up checkpoint failed)
  };

  // The write-ahead log is kept under this size: at open, after recovery, it
  // is checkpointed and truncated to nothing, and in a session a commit that
  // leaves it past half the bound checkpoints and truncates it from the frame
  // thread (retried on the next commit when the background checkpoint is busy).
  static constexpr std::int64_t wal_bound_bytes = 4 * 1024 * 1024;

  PrefDb() = default;
  ~PrefDb();
  PrefDb(const PrefDb&) = delete;
  PrefDb& operator=(const PrefDb&) = delete;

  // Opens or creates `file`, runs `PRAGMA integrity_check` (the full check:
  // keys in order, every page accounted for), checks the schema and sets WAL
  // mode, synchronous=NORMAL and wal_autocheckpoint=0 (checkpoints are the
  // background checkpointer's job), then checkpoints and truncates the WAL a
  // crash may have left. A file SQLite opens read-only although it may be
  // written holds a format version this game never wrote in its header: it is
  // damaged (broken), not unwritable. On failure the connection is closed.
  OpenOutcome open(const std::filesystem::path& file);
  void close();
  bool is_open() const { return db_ != nullptr; }

  // Reads every row into `out`. A row whose stored value does not match its
  // kind is listed as unreadable and the load goes on; false (with `error`)
  // only when SQLite stops reading, keeping the rows read until then.
  bool load(LoadedRows& out, std::string& error);

  // Opens `file` read-only, never creating or changing anything beside it
  // (no WAL, no -shm), checks it as open() does and reads every row it can. A
  // WAL left by a crash without its -shm is read from a private copy. A file
  // whose header's format version bytes are damaged is damaged, and its rows
  // are read from a private copy with those bytes mended.
  static ReadOnlyProfile read_only(const std::filesystem::path& file);

  // Replaces every row with `entries`, in one transaction.
  bool replace_all(std::span<const PrefEntry> entries, std::string& error);

  // Copies the whole database with SQLite's online backup into `target`
  // (written beside it as target.tmp, then renamed). Safe while the frame
  // thread writes through another connection.
  static bool backup(sqlite3* source, const std::filesystem::path& target, std::string& error);

  // Writes all pairs in one transaction; on failure nothing is written and
  // failure_code() holds SQLite's code (SQLITE_FULL for a full disk).
  using Write = std::pair<std::string_view, const PrefValue*>;
  bool write_batch(std::span<const Write> writes, std::string& error);
  int failure_code() const { return failure_code_; }
  // Pages in the WAL after the last commit (0 right after a truncation).
  int wal_pages() const { return wal_pages_; }

  sqlite3* handle() const { return db_; }

  // The application id stamped in the file header; a file with another id is
  // not a preference file.
  static constexpr int application_id = 0x4B524253;  // "KRBS"
  static constexpr int schema_version = 1;

 private:
  OpenOutcome check_and_prepare();
  static OpenOutcome check_file(sqlite3* db, bool& empty);
  static ReadOnlyProfile read_file_at(const std::filesystem::path& file, bool with_wal);
  static void read_checked(sqlite3* db, ReadOnlyProfile& result);
  OpenOutcome read_only_verdict(const std::filesystem::path& file) const;
  static int count_wal_pages(void* self, sqlite3* db, const char* name, int pages);
  void keep_wal_bounded();
  bool exec(std::string_view sql, std::string& error);
  bool write_rows(std::span<const Write> writes, std::string& error);
  std::string last_error() const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  int failure_code_ = 0;
  int wal_pages_ = 0;
  int page_size_ = 4096;
  SqlStatement begin_;
  SqlStatement commit_;
  SqlStatement rollback_;
  SqlStatement upsert_;
};

}  // namespace eng
