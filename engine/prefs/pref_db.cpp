/*
 * Keeps typed preferences in one SQLite table and refuses a file that fails its checks before
 * anything is written to it. PrefDb::open checks the file, switches it to WAL and prepares the
 * statements that write_batch and replace_all share, so it must succeed before either is called.
 * Rows come back through load_rows, which sorts the good ones from the unreadable, numberless and
 * misplaced. read_only uses connections of its own, or a private copy, and shares only the checks
 * and the row reader with open. After each commit a hook records the WAL's length, which
 * write_batch uses to decide when to checkpoint.
 */
#include "engine/prefs/pref_db.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace eng {

// Failure leaves a null statement instead of throwing, so callers test the object and read the
// cause from the connection. No tail pointer is taken: only the first statement in `sql` is
// compiled, and text holding several must go through sqlite3_exec.
SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
      SQLITE_OK) {
    stmt_ = nullptr;
  }
}
// Finalizing null does nothing, so moved-from and failed statements need no special case.
SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }
SqlStatement::SqlStatement(SqlStatement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
  // Without this test a self-move would finalize the very statement it is about to keep.
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

namespace {

// Parameter 3 is bound by bind_value, 1 and 2 by write_rows. A key that occurs twice in one batch
// ends with the later value, because the conflict updates the row in place.
constexpr std::string_view upsert_sql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool is_busy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs a statement that returns one text column and collects the rows.
int query_texts(sqlite3* db, std::string_view sql, std::vector<std::string>& rows) {
  SqlStatement stmt(db, sql);
  if (!stmt) return sqlite3_extended_errcode(db);
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    rows.emplace_back(text ? text : "");
  }
  // SQLITE_DONE becomes SQLITE_OK so callers test one value. After an error, the rows read before
  // it stay in `rows`.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Takes the first column of the first row. An empty result counts as an error, so SQLITE_OK
// guarantees that `value` was set.
int query_int(sqlite3* db, std::string_view sql, std::int64_t& value) {
  SqlStatement stmt(db, sql);
  if (!stmt) return sqlite3_extended_errcode(db);
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  value = sqlite3_column_int64(stmt.get(), 0);
  return SQLITE_OK;
}

// Caps a message at max_rows items and counts the rest: 7 problems with a cap of 5 give five texts
// and "; ... 2 more".
std::string join(const std::vector<std::string>& rows, std::size_t max_rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size() && i < max_rows; ++i) out += (i ? "; " : "") + rows[i];
  if (rows.size() > max_rows) out += fmt::format("; ... {} more", rows.size() - max_rows);
  return out;
}

// Binds the value as parameter 3 of upsert_sql. Text is bound SQLITE_STATIC, so SQLite keeps a
// pointer to the caller's string, which must stay alive and unchanged until the statement has
// stepped and its bindings are cleared.
bool bind_value(sqlite3_stmt* stmt, const PrefValue& value) {
  int rc;
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    rc = sqlite3_bind_int(stmt, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    // Every finite float fits a double exactly, so read_value gets the same float back when it
    // narrows the stored number.
    rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    rc = sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  return rc == SQLITE_OK;
}

// Matches against the names write_rows stores, so the two directions cannot drift apart. `type` is
// left alone when nothing matches.
bool parse_kind(std::string_view text, PrefType& type) {
  for (PrefType t : {PrefType::int_type, PrefType::float_type, PrefType::string_type}) {
    if (text == pref_type_name(t)) {
      type = t;
      return true;
    }
  }
  return false;
}

// Words the stored value for an error message, going by its actual storage type and not by the
// kind the row claims.
std::string describe_column(sqlite3_stmt* stmt) {
  switch (sqlite3_column_type(stmt, 2)) {
    case SQLITE_INTEGER: return fmt::format("the number {}", sqlite3_column_int64(stmt, 2));
    case SQLITE_FLOAT: return fmt::format("the number {}", sqlite3_column_double(stmt, 2));
    case SQLITE_NULL: return "nothing (NULL)";
    case SQLITE_BLOB: return fmt::format("{} bytes of binary data", sqlite3_column_bytes(stmt, 2));
    default: {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      // The cut is at 40 bytes, so a long value cannot flood the message.
      std::string shown(text ? text : "", std::min(40, sqlite3_column_bytes(stmt, 2)));
      return fmt::format("the text '{}'", shown);
    }
  }
}

// no_number is kept apart from unreadable because read_checked counts an unreadable row as damage
// but lets a numberless one pass.
enum class Read { ok, unreadable, no_number };

// Reads column 2 of the current row as the value of `type`.
Read read_value(sqlite3_stmt* stmt, PrefType type, PrefValue& out) {
  // Asked before any column is fetched, since SQLite leaves the type undefined once a fetch has
  // converted the value.
  int column_type = sqlite3_column_type(stmt, 2);
  switch (type) {
    case PrefType::int_type: {
      if (column_type != SQLITE_INTEGER) return Read::unreadable;
      std::int64_t v = sqlite3_column_int64(stmt, 2);
      // SQLite integers have 64 bits. 2147483648 is refused here, where a bare cast would turn it
      // into -2147483648.
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return Read::unreadable;
      }
      out = static_cast<std::int32_t>(v);
      return Read::ok;
    }
    case PrefType::float_type: {
      // Older builds stored NaN, which SQLite keeps as NULL.
      if (column_type == SQLITE_NULL) return Read::no_number;
      // A stored integer is accepted as a float, while int_type above refuses a stored real.
      if (column_type != SQLITE_FLOAT && column_type != SQLITE_INTEGER) return Read::unreadable;
      const auto f = static_cast<float>(sqlite3_column_double(stmt, 2));
      // A double can be finite and still exceed float's range: 1e39 becomes infinity in the cast
      // and is reported as no number.
      if (!std::isfinite(f)) return Read::no_number;
      out = f;
      return Read::ok;
    }
    case PrefType::string_type: {
      if (column_type != SQLITE_TEXT) return Read::unreadable;
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      // The length comes from SQLite and not from a terminator, so text with zero bytes inside
      // survives whole.
      out = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
      return Read::ok;
    }
  }
  return Read::unreadable;
}

// Reads the connection's latest error, so it must run before another call on `db` replaces it.
std::string error_of(sqlite3* db) {
  return fmt::format("{} (code {})", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

// A file: URI for `file`, so query parameters can be added; '%', '?' and '#'
// in the path are escaped.
std::string file_uri(const std::filesystem::path& file, std::string_view query) {
  std::string uri = "file:";
  // For example "/a#1?.db" with "mode=ro" becomes "file:/a%231%3F.db?mode=ro". Left as they are,
  // '#' would start a fragment and '?' would end the path early.
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri + "?" + std::string(query);
}

bool path_exists(const std::filesystem::path& p) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present.
  // The error code overload keeps a failed lookup from throwing.
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Bytes 18 and 19 of the header are the file format's write and read
// versions. SQLite writes 1 or 2; a higher write version makes it open the
// file read-only, a higher read version refuses the file.
constexpr long header_versions_at = 18;
// Also the value PrivateCopy::mend_header writes into both bytes, so raising it changes the repair
// as well as the test.
constexpr unsigned char highest_format_version = 2;

// What is wrong with the version bytes of `file`'s header, or "" when nothing.
std::string header_version_damage(const std::filesystem::path& file) {
  unsigned char versions[2] = {};
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return {};
  const bool read = std::fseek(in, header_versions_at, SEEK_SET) == 0 && std::fread(versions, 1, 2, in) == 2;
  std::fclose(in);
  // A file that cannot be opened or ends before byte 20 gives "", so an empty answer means no
  // finding rather than a sound header. Bytes 2 and 2 pass, while 7 and 2 are reported.
  if (!read || (versions[0] <= highest_format_version && versions[1] <= highest_format_version)) return {};
  return fmt::format(
      "its header gives file format versions {} (write) and {} (read), which no game writes (1 or 2): "
      "the header is damaged",
      versions[0], versions[1]);
}

}  // namespace

PrefDb::~PrefDb() { close(); }

// The statements go first: sqlite3_close_v2 keeps a connection half alive until its last statement
// is finalized. Calling this twice is harmless, and open relies on that when it starts and when it
// fails.
void PrefDb::close() {
  begin_ = {};
  commit_ = {};
  rollback_ = {};
  upsert_ = {};
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string PrefDb::last_error() const { return error_of(db_); }

bool PrefDb::exec(std::string_view sql, std::string& error) {
  SqlStatement stmt(db_, sql);
  int rc = stmt ? sqlite3_step(stmt.get()) : sqlite3_extended_errcode(db_);
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_DONE) return true;
  error = fmt::format("'{}' failed: {}", sql, last_error());
  return false;
}

// Drops the previous connection and its counters first. Any outcome but ok leaves db_ null, which
// makes write_batch refuse.
PrefDb::OpenOutcome PrefDb::open(const std::filesystem::path& file) {
  close();
  file_ = file;
  failure_code_ = 0;
  wal_pages_ = 0;
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // The message is taken before close() destroys the handle that owns it. SQLite usually hands
    // back a handle even when opening fails, so it must be closed too; db_ is null only when none
    // could be allocated.
    OpenOutcome out{is_busy(rc) ? OpenStatus::busy : OpenStatus::broken, false,
                    fmt::format("cannot open: {}", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))};
    close();
    return out;
  }
  // Lets failure_code_ hold the detailed code; is_busy masks it back to the primary one.
  sqlite3_extended_result_codes(db_, 1);
  // Until the file has passed its checks, closing must not checkpoint: that
  // would fold a leftover WAL into a damaged file and delete the WAL, changing
  // the very bytes we set aside for recovery.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  OpenOutcome out = check_and_prepare();
  if (out.status != OpenStatus::ok) {
    close();
    // SQLite only says "not a database" of a file whose header versions are off.
    if (std::string header = header_version_damage(file); out.status == OpenStatus::broken && !header.empty()) {
      out.error = fmt::format("{} ({})", header, out.error);
    }
    return out;
  }
  // The file has passed, so from here the last connection to close may checkpoint and remove the
  // WAL as usual.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return out;
}

// Takes the connection as a parameter because open and read_only both run it. `empty` is set once
// the integrity check has passed and the three counts could be read.
PrefDb::OpenOutcome PrefDb::check_file(sqlite3* db, bool& empty) {
  auto fail = [&](int rc, std::string what) {
    return OpenOutcome{is_busy(rc) ? OpenStatus::busy : OpenStatus::broken, false,
                       fmt::format("{}: {}", what, error_of(db))};
  };
  // Integrity first, before anything could write to the file.
  std::vector<std::string> problems;
  if (int rc = query_texts(db, "PRAGMA integrity_check", problems); rc != SQLITE_OK) {
    return fail(rc, "integrity_check");
  }
  // A sound file yields exactly one row, "ok"; damage yields one row per problem.
  if (problems.size() != 1 || problems[0] != "ok") {
    return {OpenStatus::broken, false, fmt::format("integrity_check found damage: {}", join(problems, 5))};
  }

  std::int64_t app_id = 0, version = 0, objects = 0;
  if (int rc = query_int(db, "PRAGMA application_id", app_id); rc != SQLITE_OK) return fail(rc, "application_id");
  if (int rc = query_int(db, "PRAGMA user_version", version); rc != SQLITE_OK) return fail(rc, "user_version");
  if (int rc = query_int(db, "SELECT count(*) FROM sqlite_schema", objects); rc != SQLITE_OK) {
    return fail(rc, "schema read");
  }
  // A newly created file has zeros throughout and passes as empty, leaving the caller to decide
  // what that means. A foreign database with no id but a table of its own has objects above 0, so
  // it goes on to the identity test and fails it.
  empty = app_id == 0 && version == 0 && objects == 0;
  if (!empty) {
    std::vector<std::string> columns;
    if (int rc = query_texts(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns);
        rc != SQLITE_OK) {
      return fail(rc, "schema read");
    }
    // The columns must match in name, number and order, so a table with an extra fourth column is
    // refused too.
    if (app_id != application_id || version != schema_version ||
        columns != std::vector<std::string>{"key", "kind", "value"}) {
      return {OpenStatus::broken, false,
              fmt::format("not a preference file of this game (application_id {:#x}, user_version {}, "
                          "prefs columns [{}])",
                          app_id, version, join(columns, 8))};
    }
  }
  return {OpenStatus::ok, false, {}};
}

PrefDb::OpenOutcome PrefDb::check_and_prepare() {
  auto fail = [&](int rc, std::string what) {
    return OpenOutcome{is_busy(rc) ? OpenStatus::busy : OpenStatus::broken, false,
                       fmt::format("{}: {}", what, last_error())};
  };
  bool empty = false;
  if (OpenOutcome checked = check_file(db_, empty); checked.status != OpenStatus::ok) return checked;
  if (sqlite3_db_readonly(db_, "main") == 1) return read_only_verdict(file_);

  std::vector<std::string> mode;
  if (int rc = query_texts(db_, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return fail(rc, "journal_mode");
  if (mode.size() != 1 || mode[0] != "wal") {
    return {OpenStatus::broken, false, fmt::format("cannot switch to WAL (journal_mode is '{}')", join(mode, 1))};
  }
  std::string error;
  // The frame thread never waits for a lock: a busy commit keeps its writes
  // for the next frame instead.
  for (std::string_view pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0",
                                  "PRAGMA journal_size_limit=1048576", "PRAGMA busy_timeout=0"}) {
    if (!exec(pragma, error)) return {OpenStatus::broken, false, error};
  }
  // What a crash left in the WAL is now part of the file; starting from an
  // empty WAL keeps it from growing session after session.
  std::string warning;
  int busy = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Only a warning, because frames that were not folded in stay readable in the WAL and opening
  // can go on.
  if (busy != SQLITE_OK) warning = fmt::format("the start-up checkpoint of the WAL failed: {}", last_error());
  // keep_wal_bounded needs this to turn pages into bytes. If the query fails, the earlier
  // page_size_ stands.
  if (std::int64_t size = 0; query_int(db_, "PRAGMA page_size", size) == SQLITE_OK && size > 0) {
    page_size_ = static_cast<int>(size);
  }
  // Set after the pragmas: wal_autocheckpoint installs a hook of its own.
  sqlite3_wal_hook(db_, &PrefDb::count_wal_pages, this);
  if (empty) {
    // One transaction covers the table, the id and the version, so a crash leaves either an empty
    // file or a complete one. A half-made file would fail check_file at the next start.
    const std::string create = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id={};PRAGMA user_version={};COMMIT;",
        application_id, schema_version);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, &message);
    // Copied before sqlite3_free releases the message, which stays null when there was no error.
    std::string what = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
      return {is_busy(rc) ? OpenStatus::busy : OpenStatus::broken, false, "creating the table: " + what};
    }
  }
  begin_ = SqlStatement(db_, "BEGIN IMMEDIATE");
  commit_ = SqlStatement(db_, "COMMIT");
  rollback_ = SqlStatement(db_, "ROLLBACK");
  upsert_ = SqlStatement(db_, upsert_sql);
  // SQLITE_ERROR is passed only to choose the broken status; the text still comes from the
  // connection.
  if (!begin_ || !commit_ || !rollback_ || !upsert_) return fail(SQLITE_ERROR, "preparing statements");
  return {OpenStatus::ok, empty, {}, std::move(warning)};
}

PrefDb::OpenOutcome PrefDb::read_only_verdict(const std::filesystem::path& file) const {
  // The file may be written (that was asked before opening), so a header
  // version that makes SQLite open it read-only is damage, not permissions.
  if (std::string damage = header_version_damage(file); !damage.empty()) {
    return {OpenStatus::broken, false, std::move(damage)};
  }
  return {OpenStatus::unwritable, false, "SQLite opens the file read-only"};
}

// `pages` is the WAL's whole length after the commit, not the growth, so it is assigned and not
// added. SQLite holds `self` from open onwards, so the PrefDb must stay at its address while the
// database is open.
int PrefDb::count_wal_pages(void* self, sqlite3*, const char*, int pages) {
  static_cast<PrefDb*>(self)->wal_pages_ = pages;
  return SQLITE_OK;
}

// Must run outside a transaction, which is why write_batch calls it after its commit. A WAL frame
// is a page plus a 24-byte header: 1000 pages of 4096 bytes make 1000 * 4120 = 4120000 bytes. The
// cast comes first so the product is computed in 64 bits.
void PrefDb::keep_wal_bounded() {
  const std::int64_t wal_bytes = static_cast<std::int64_t>(wal_pages_) * (page_size_ + 24);
  if (wal_bytes < wal_bound_bytes / 2) return;
  // BUSY means the background checkpoint is running; the next commit tries again.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
    // Reset by hand, since the hook reports only commits and would otherwise leave the old length
    // standing.
    wal_pages_ = 0;
  }
}

namespace {

// Appends to `out` and returns false if the scan breaks off, keeping the rows found so far;
// read_checked uses that to save what precedes the damage. The query has no ORDER BY because the
// order in which the table yields its keys is itself being checked.
bool load_rows(sqlite3* db, LoadedRows& out, std::string& error) {
  SqlStatement stmt(db, "SELECT key, kind, value FROM prefs");
  if (!stmt) {
    error = "reading values: " + error_of(db);
    return false;
  }
  int rc;
  std::string previous;
  std::unordered_set<std::string> seen;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    std::string key_text(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)));
    // insert copies the key, so key_text can still be moved below. A repeat is dropped here and
    // does not touch `previous`.
    if (!seen.insert(key_text).second) {
      out.misplaced.push_back({std::move(key_text), "stored twice; the first copy is kept"});
      continue;
    }
    // The table's keys compare as bytes (BINARY), as std::string does.
    if (key_text < previous) {
      out.misplaced.push_back({key_text, fmt::format("comes after '{}', out of key order", previous)});
    }
    // Updated for out-of-order keys too, and such rows are still loaded. With a, c, b, d only b is
    // reported: it is below c, then d is compared with b.
    previous = key_text;
    auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
    const std::string kind_text = kind ? kind : "";
    PrefType type{};
    PrefValue value;
    if (!parse_kind(kind_text, type)) {
      out.unreadable.push_back({std::move(key_text), fmt::format("unknown kind '{}'", kind_text)});
      continue;
    }
    switch (read_value(stmt.get(), type, value)) {
      case Read::ok: out.rows.push_back({std::move(key_text), std::move(value)}); break;
      case Read::no_number: out.no_number.push_back(std::move(key_text)); break;
      case Read::unreadable:
        out.unreadable.push_back(
            {std::move(key_text), fmt::format("kind '{}' holds {}", kind_text, describe_column(stmt.get()))});
        break;
    }
  }
  // The loop also ends on an error, so only SQLITE_DONE shows that the whole table was read.
  if (rc != SQLITE_DONE) {
    error = "reading values: " + error_of(db);
    return false;
  }
  return true;
}

}  // namespace

// Needs an open database. `out` is added to, not cleared, so pass a fresh one.
bool PrefDb::load(LoadedRows& out, std::string& error) { return load_rows(db_, out, error); }

namespace {

// A private directory holding copies of a profile file and the WAL a crash
// left without its -shm: SQLite needs a -shm to read a WAL, and making one
// beside the profile is what a read-only look must not do. Removed on scope exit.
class PrivateCopy {
 public:
  explicit PrivateCopy(const std::filesystem::path& file) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-look-XXXXXX").string();
    // mkdtemp replaces the X's in place and makes a directory only this user can enter. On failure
    // dir_ stays empty, which file() and error() take as the sign.
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    std::error_code ec;
    for (std::string_view suffix : {"", "-wal"}) {
      // The copies keep the original name and suffix, because SQLite finds a WAL by adding "-wal"
      // to the database's name.
      const std::filesystem::path from = file.string() + std::string(suffix);
      if (!path_exists(from)) continue;
      std::filesystem::copy_file(from, (dir_ / file.filename()).string() + std::string(suffix), ec);
      // One failed copy makes file() return an empty path: a database read without its WAL could
      // lack committed rows.
      if (ec) error_ = fmt::format("cannot copy {} to read it: {}", from.string(), ec.message());
    }
  }
  ~PrivateCopy() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // A copy of this object would delete the same directory a second time, possibly while the other
  // still needs it.
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  // The copy to open, or empty with error() set.
  std::filesystem::path file(const std::filesystem::path& original) const {
    return dir_.empty() || !error_.empty() ? std::filesystem::path() : dir_ / original.filename();
  }
  std::string error() const { return dir_.empty() ? "cannot make a private directory to read it in" : error_; }
  // Sets the copy's format version bytes to WAL's, the only ones this game writes.
  bool mend_header(const std::filesystem::path& original) {
    const std::filesystem::path copy = file(original);
    std::FILE* f = copy.empty() ? nullptr : std::fopen(copy.c_str(), "r+b");
    if (!f) return false;
    const unsigned char wal[2] = {highest_format_version, highest_format_version};
    const bool ok = std::fseek(f, header_versions_at, SEEK_SET) == 0 && std::fwrite(wal, 1, 2, f) == 2;
    // fclose comes first in the expression so the file is closed even when the write failed. Its
    // result counts because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::filesystem::path dir_;
  std::string error_;
};

}  // namespace

ReadOnlyProfile PrefDb::read_only(const std::filesystem::path& file) {
  using Status = ReadOnlyProfile::Status;
  ReadOnlyProfile result;
  const bool has_wal = path_exists(file.string() + "-wal");
  // A WAL without its main file still counts as something to read. With neither present, the
  // default result goes back.
  if (!path_exists(file) && !has_wal) return result;
  // Without a WAL the file is opened immutable, so SQLite creates nothing
  // beside it. A WAL holds committed frames and must be read too: with its
  // -shm there (a game is running) SQLite reads it in place, creating
  // nothing; without one it is read from a private copy.
  if (has_wal && !path_exists(file.string() + "-shm")) {
    PrivateCopy copy(file);
    result = read_file_at(copy.file(file), true);
    // read_file_at gives no reason for an empty path, so the copy's own error is filled in.
    if (copy.file(file).empty()) result.reason = copy.error();
  } else {
    result = read_file_at(file, has_wal);
  }
  const std::string header = header_version_damage(file);
  if (header.empty()) return result;
  // A damaged version byte hides rows that are still whole: read them from a
  // copy whose header says what this game writes.
  result.status = Status::damaged;
  result.reason = header;
  PrivateCopy mended(file);
  if (!mended.mend_header(file)) return result;
  ReadOnlyProfile rows = read_file_at(mended.file(file), true);
  // The mended copy's rows win when there are at least as many: 0 from the original and 12 from
  // the copy gives 12. The status stays damaged either way, so the caller still learns about the
  // header.
  if (rows.loaded.rows.size() >= result.loaded.rows.size()) result.loaded = std::move(rows.loaded);
  return result;
}

ReadOnlyProfile PrefDb::read_file_at(const std::filesystem::path& file, bool with_wal) {
  ReadOnlyProfile result;
  // Starts as damaged, and only read_checked changes it to ok, so every early return reports a
  // failure.
  result.status = ReadOnlyProfile::Status::damaged;
  if (file.empty()) return result;
  const std::string uri = file_uri(file, with_wal ? "mode=ro" : "mode=ro&immutable=1");
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_URI the whole text, query included, could be taken as a plain file name.
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    result.reason = fmt::format("cannot open: {}", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return result;
  }
  sqlite3_extended_result_codes(db, 1);
  read_checked(db, result);
  sqlite3_close_v2(db);
  return result;
}

// Expects `result` to arrive as damaged. The first matching test supplies the reason, and
// numberless rows appear in none of them, so they do not count as damage.
void PrefDb::read_checked(sqlite3* db, ReadOnlyProfile& result) {
  using Status = ReadOnlyProfile::Status;
  bool empty = false;
  OpenOutcome checked = check_file(db, empty);
  if (checked.status != OpenStatus::ok) {
    result.reason = checked.error;
  } else if (empty) {
    result.reason = "the file holds no preference table";
  } else if (std::string error; !load_rows(db, result.loaded, error)) {
    result.reason = error;
  } else if (!result.loaded.unreadable.empty()) {
    result.reason = fmt::format("{} unreadable rows", result.loaded.unreadable.size());
  } else if (!result.loaded.misplaced.empty()) {
    result.reason = fmt::format("{} rows out of key order or stored twice", result.loaded.misplaced.size());
  } else {
    result.status = Status::ok;
  }
  // A damaged table may still give up the rows before the damage.
  if (result.status == Status::damaged && result.loaded.rows.empty() && checked.status != OpenStatus::ok) {
    std::string ignored;
    load_rows(db, result.loaded, ignored);
  }
}

// Deletes and rewrites inside one transaction, so a failure leaves the old set in place. `writes`
// points into `entries`, which must not change during the call. If BEGIN fails there is nothing to
// roll back.
bool PrefDb::replace_all(std::span<const PrefEntry> entries, std::string& error) {
  std::string ignored;
  if (!exec("BEGIN IMMEDIATE", error)) return false;
  std::vector<Write> writes;
  writes.reserve(entries.size());
  for (const PrefEntry& e : entries) writes.emplace_back(e.key, &e.value);
  if (!exec("DELETE FROM prefs", error) || !write_rows(writes, error) || !exec("COMMIT", error)) {
    // The rollback reports into `ignored` so it cannot overwrite the error that caused it.
    exec("ROLLBACK", ignored);
    return false;
  }
  return true;
}

// Builds the copy under a ".tmp" name and renames it at the end, so an interrupted or failed
// backup never stands under the target's name. An existing target is replaced only by a complete
// copy.
bool PrefDb::backup(sqlite3* source, const std::filesystem::path& target, std::string& error) {
  const std::filesystem::path temp = target.string() + ".tmp";
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  sqlite3* out = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* copy = sqlite3_backup_init(out, "main", source, "main");
    ok = copy != nullptr;
    if (copy) {
      // -1 copies all remaining pages in one call, and anything but SQLITE_DONE, a lock included,
      // fails the backup.
      int rc = sqlite3_backup_step(copy, -1);
      ok = rc == SQLITE_DONE;
      if (!ok) error = fmt::format("backup to {}: {}", target.string(), sqlite3_errstr(rc));
      sqlite3_backup_finish(copy);
    } else {
      // sqlite3_backup_init records its error on the destination connection, so the text comes
      // from `out`, not from `source`.
      error = fmt::format("backup to {}: {}", target.string(), error_of(out));
    }
  } else {
    error = fmt::format("cannot create {}: {}", temp.string(), out ? sqlite3_errmsg(out) : "?");
  }
  // Closed before the rename, so no connection still has the file open under its temporary name.
  sqlite3_close_v2(out);
  if (ok) std::filesystem::rename(temp, target, ec);
  if (ok && ec) {
    error = fmt::format("cannot rename {} to {}: {}", temp.string(), target.string(), ec.message());
    ok = false;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

// Writes all of the batch or none of it. After a failure, error and failure_code_ describe the
// cause, and the caller still has its writes to try again.
bool PrefDb::write_batch(std::span<const Write> writes, std::string& error) {
  if (!db_) {
    error = "no database open";
    return false;
  }
  auto step_reset = [](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    // A statement must be reset before it can run again. The step's own code is kept because reset
    // only repeats the failure.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  auto abort_with = [&](std::string what) {
    error = std::move(what);
    // Saved before the rollback, whose own outcome would replace the connection's error code.
    failure_code_ = sqlite3_extended_errcode(db_);
    // SQLite ends the transaction itself on some errors, such as a full disk, and after a failed
    // BEGIN there is none. Autocommit is on in both cases and ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(db_)) step_reset(rollback_.get());
    return false;
  };
  auto abort = [&](std::string_view what) { return abort_with(fmt::format("{}: {}", what, last_error())); };
  if (!step_reset(begin_.get())) return abort("begin");
  if (!write_rows(writes, error)) return abort_with(error);
  // A busy COMMIT leaves the transaction open; abort rolls it back so the next batch can begin.
  if (!step_reset(commit_.get())) return abort("commit");
  failure_code_ = 0;
  keep_wal_bounded();
  return true;
}

// Opens no transaction itself: write_batch and replace_all each wrap it in one and roll back when
// it returns false. It stops at the first row that fails.
bool PrefDb::write_rows(std::span<const Write> writes, std::string& error) {
  sqlite3_stmt* up = upsert_.get();
  for (const auto& [key, value] : writes) {
    const std::string_view kind = pref_type_name(pref_type_of(*value));
    bool bound = sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK &&
                 sqlite3_bind_text(up, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC) == SQLITE_OK &&
                 bind_value(up, *value);
    bool written = bound && sqlite3_step(up) == SQLITE_DONE;
    sqlite3_reset(up);
    if (!written) {
      sqlite3_clear_bindings(up);
      error = fmt::format("writing key '{}': {}", key, last_error());
      return false;
    }
  }
  // Resetting keeps bindings, so without this upsert_ would go on holding pointers to the caller's
  // keys and strings after the call.
  sqlite3_clear_bindings(up);
  return true;
}

}  // namespace eng
