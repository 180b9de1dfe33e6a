#pragma once
// The durable copy of the preference map: one SQLite file in WAL mode holding a
// single table of (key, kind, value). Used only by PrefStore on the frame thread.
#include "engine/prefs/pref_value.h"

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

class PrefDb {
 public:
  enum class OpenStatus {
    ok,
    busy,    // another process holds the file; it is not ours to move
    broken,  // unopenable, corrupt, or not a preference file
  };
  struct OpenOutcome {
    OpenStatus status = OpenStatus::ok;
    bool created = false;  // the file held no schema yet and was initialised
    std::string error;     // what was wrong, for the log
  };

  PrefDb() = default;
  ~PrefDb();
  PrefDb(const PrefDb&) = delete;
  PrefDb& operator=(const PrefDb&) = delete;

  // Opens or creates `file`, runs `PRAGMA quick_check`, checks the schema and
  // sets WAL mode, synchronous=NORMAL and wal_autocheckpoint=0 (checkpoints are
  // the background checkpointer's job). On failure the connection is closed.
  OpenOutcome open(const std::filesystem::path& file);
  void close();
  bool is_open() const { return db_ != nullptr; }

  // Reads every row. A row whose stored value does not match its kind fails
  // the load (the file is then treated as broken).
  bool load(std::vector<PrefEntry>& out, std::string& error);

  // Writes all pairs in one transaction; on failure nothing is written.
  using Write = std::pair<std::string_view, const PrefValue*>;
  bool write_batch(std::span<const Write> writes, std::string& error);

  // The application id stamped in the file header; a file with another id is
  // not a preference file.
  static constexpr int application_id = 0x4B524253;  // "KRBS"
  static constexpr int schema_version = 1;

 private:
  OpenOutcome check_and_prepare();
  bool exec(std::string_view sql, std::string& error);
  std::string last_error() const;

  sqlite3* db_ = nullptr;
  SqlStatement begin_;
  SqlStatement commit_;
  SqlStatement rollback_;
  SqlStatement upsert_;
};

}  // namespace eng
