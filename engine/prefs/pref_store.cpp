/*
 * Serves preference reads and writes from a hash map and mirrors changes to a SQLite file once per
 * frame. Opening checks that the directory can be written, takes the profile lock, then loads the
 * rows into the map; a damaged file is moved aside and its readable rows go into a new one. A set
 * changes the map at once and queues a pointer to the changed node, and the frame commit turns
 * that queue into one batch. Because the queue points into the map, the map may only be cleared
 * together with it. Without an open file the map still works, but queued writes are dropped.
 */
#include "engine/prefs/pref_store.h"

#include "engine/core/log.h"
#include "engine/prefs/broken_file.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {
namespace {

// Looks at the entry itself without following a link, so a dangling symlink counts as existing. A
// failed lookup reads as absent.
bool path_exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// An empty HOME counts as unset; next comes the user's passwd entry, and last the current
// directory.
std::filesystem::path home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

PrefStore::~PrefStore() { close(); }

std::filesystem::path PrefStore::default_profile_dir(std::string_view app_name) {
  // Relative XDG paths are ignored, as the base-directory convention asks.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / app_name;
  }
  return home_dir() / ".local" / "share" / app_name;
}

namespace {

// Why `dir` (or the profile file in it) may not be written, or "" when it may.
// Asked first so a read-only profile is named as such, not taken for damage.
std::string unwritable_reason(const std::filesystem::path& dir, const std::filesystem::path& file) {
  // Adding or renaming files in a directory takes both write and search permission, and SQLite
  // puts its -wal and -shm files beside the database.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return "it is not a directory";
  if (access(dir.c_str(), W_OK | X_OK) != 0)
    return fmt::format("the directory may not be written ({})", strerror(errno));
  // A directory sitting at the file's path gets no verdict here and is left for the open to judge.
  if (path_exists(file) && !std::filesystem::is_directory(file, ec) && access(file.c_str(), W_OK) != 0) {
    return fmt::format("{} may not be written ({})", file.filename().string(), strerror(errno));
  }
  return {};
}

std::string in_use_reason(pid_t holder) {
  if (holder > 0) return fmt::format("it is in use by another game (process id {})", holder);
  return "it is in use by another game";
}

// Caps the list so that a badly damaged file can't flood the log: 25 rows give the first 20 and "
// and 5 more".
std::string list_unreadable(const std::vector<UnreadableRow>& rows) {
  constexpr std::size_t shown = 20;
  std::string out;
  for (std::size_t i = 0; i < rows.size() && i < shown; ++i) {
    out += fmt::format("{}'{}' ({})", i ? ", " : "", rows[i].key, rows[i].why);
  }
  if (rows.size() > shown) out += fmt::format(" and {} more", rows.size() - shown);
  return out;
}

}  // namespace

// The old profile is closed before the map is cleared, because its last commit still reads map
// nodes through the pending queue.
PrefOpenResult PrefStore::open(const std::filesystem::path& dir) {
  close();
  values_.clear();
  pending_.clear();
  file_ = dir / file_name;
  std::error_code ec;
  std::string unwritable;
  // The directory test follows links, so a link to a directory passes while a dangling one is
  // refused here.
  if (path_exists(dir) && !std::filesystem::is_directory(dir, ec)) {
    unwritable = "it is a file, not a directory";
  } else if (std::filesystem::create_directories(dir, ec); ec) {
    unwritable = "cannot create the directory: " + ec.message();
  } else {
    unwritable = unwritable_reason(dir, file_);
  }
  if (!unwritable.empty()) return {PrefOpenResult::Outcome::memory_only, file_, {}, std::move(unwritable)};
  // The lock is taken before SQLite touches the file, so a profile held by another game is never
  // checked, moved or replaced.
  switch (lock_.acquire(dir)) {
    case ProfileLock::Outcome::held: break;
    case ProfileLock::Outcome::in_use: {
      PrefOpenResult refused{PrefOpenResult::Outcome::memory_only, file_, {}, in_use_reason(lock_.holder())};
      refused.held_by = lock_.holder();
      return refused;
    }
    case ProfileLock::Outcome::failed:
      return {PrefOpenResult::Outcome::memory_only, file_, {}, "it cannot be locked for this game: " + lock_.error()};
  }
  PrefOpenResult result = open_file(file_);
  // When no database ended up open, the lock protects nothing and is given up at once; otherwise
  // it stays held until close().
  if (!is_open()) lock_.release();
  if (is_open()) checkpointer_.start(file_, checkpoint_period);
  return result;
}

PrefOpenResult PrefStore::open_file(const std::filesystem::path& file) {
  using Outcome = PrefOpenResult::Outcome;
  // Must be asked before the open, which may create the file. A leftover -wal on its own counts as
  // existing.
  const bool existed = path_exists(file) || path_exists(file.string() + "-wal");
  PrefDb::OpenOutcome first = db_.open(file);
  if (first.status == PrefDb::OpenStatus::ok) {
    LoadedRows loaded;
    if (!db_.load(loaded, first.error)) {
      first.status = PrefDb::OpenStatus::broken;
    } else if (!loaded.unreadable.empty()) {
      first.status = PrefDb::OpenStatus::broken;
      // The total adds up the three lists: 2 unreadable, 5 readable and 1 without a number read as
      // "2 of its 8 rows".
      first.error = fmt::format("{} of its {} rows cannot be read", loaded.unreadable.size(),
                                loaded.unreadable.size() + loaded.rows.size() + loaded.no_number.size());
    } else if (!loaded.misplaced.empty()) {
      first.status = PrefDb::OpenStatus::broken;
      first.error = fmt::format("{} rows are out of key order or stored twice: {}", loaded.misplaced.size(),
                                list_unreadable(loaded.misplaced));
    }
    if (first.status != PrefDb::OpenStatus::ok) {
      // Our own connection has to be gone before the file is renamed. The rows read so far are
      // handed on, so the file needn't be read a second time.
      db_.close();
      return replace_broken(file, first.error, std::move(loaded));
    }
    for (const std::string& key : loaded.no_number) {
      log::warning("prefs: '{}' holds a float without a number; it reads as its default", key);
    }
    if (!first.warning.empty()) log::warning("prefs: {}: {}", file.string(), first.warning);
    load_into_map(std::move(loaded));
    if (!first.created) return {Outcome::loaded, file, {}, {}};
    return {Outcome::new_profile, file, {}, existed ? "the profile file held no preferences" : "no profile file yet"};
  }
  // Only a broken file that was there beforehand may be moved aside. A busy or unwritable one is
  // left in place, and a failure with no earlier file means there is nothing to salvage.
  if (first.status != PrefDb::OpenStatus::broken || !existed) {
    std::string reason =
        first.status == PrefDb::OpenStatus::busy
            ? fmt::format("profile file {} is in use by another process ({})", file.string(), first.error)
            : fmt::format("cannot create profile file {}: {}", file.string(), first.error);
    if (first.status == PrefDb::OpenStatus::unwritable) {
      reason = fmt::format("profile file {} may not be written ({})", file.string(), first.error);
    }
    return {Outcome::memory_only, file, {}, std::move(reason)};
  }
  // Whatever a read-only look can still get out of the damaged file.
  return replace_broken(file, first.error, PrefDb::read_only(file).loaded);
}

// Expects the connection closed and the map empty. The order is fixed: move the file, open a new
// one at the same path, write the salvaged rows, then fill the map from them.
PrefOpenResult PrefStore::replace_broken(const std::filesystem::path& file, std::string why, LoadedRows salvaged) {
  using Outcome = PrefOpenResult::Outcome;
  log::error("prefs: profile file {} is unusable: {}", file.string(), why);
  std::string move_error;
  const std::filesystem::path aside = set_aside_broken(file, move_error);
  if (aside.empty()) {
    log::error("prefs: {}; leaving the file untouched, preferences will not be saved this run", move_error);
    return {Outcome::memory_only, file, {}, why + "; " + move_error};
  }
  PrefDb::OpenOutcome second = db_.open(file);
  if (second.status != PrefDb::OpenStatus::ok) {
    log::error("prefs: cannot create a fresh profile file {}: {}; preferences will not be saved this run",
               file.string(), second.error);
    return {Outcome::memory_only, file, aside, why + "; fresh file: " + second.error};
  }
  PrefOpenResult result{Outcome::replaced_broken, file, aside, std::move(why)};
  // Counted now, since the rows are moved into the map at the end.
  result.carried = salvaged.rows.size();
  result.unreadable = std::move(salvaged.unreadable);
  std::string error;
  // If the rows can't be written, they are dropped from memory too, so the map doesn't show values
  // that the new file lacks.
  if (!db_.replace_all(salvaged.rows, error)) {
    log::error("prefs: cannot carry the readable rows into the fresh profile: {}", error);
    result.carried = 0;
    salvaged.rows.clear();
  }
  log::error("prefs: moved the broken profile to {} and started a fresh profile with the {} rows that could be read",
             aside.string(), result.carried);
  if (!result.unreadable.empty()) {
    log::error("prefs: rows that could not be read (they read as their defaults): {}",
               list_unreadable(result.unreadable));
  }
  if (!salvaged.misplaced.empty()) {
    log::error("prefs: rows found out of place (each key kept once): {}", list_unreadable(salvaged.misplaced));
  }
  load_into_map(std::move(salvaged));
  return result;
}

// Slots start as not pending because their values came from the file or were just written to it.
// An existing key would keep its old value, so callers clear the map first.
void PrefStore::load_into_map(LoadedRows loaded) {
  values_.reserve(loaded.rows.size());
  for (PrefEntry& row : loaded.rows) values_.emplace(std::move(row.key), Slot{std::move(row.value), false});
}

// The checkpoint thread stops first, so the commit after it also logs its last messages. The lock
// goes last, once the final writes are done and the file is closed.
void PrefStore::close() {
  checkpointer_.stop();
  commit_frame();
  db_.close();
  lock_.release();
}

// Looks up by view without building a string. The pointer refers to the live slot: a later set
// changes what it shows, and clearing the map invalidates it.
const PrefValue* PrefStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

std::int32_t PrefStore::get_int(std::string_view key) const { return get_int(key, 0); }

std::int32_t PrefStore::get_int(std::string_view key, std::int32_t fallback) const {
  const PrefValue* v = find(key);
  return v ? pref_to_int(*v) : fallback;
}

float PrefStore::get_float(std::string_view key) const {
  const PrefValue* v = find(key);
  return v ? pref_to_float(*v) : 0.0f;
}

std::string PrefStore::get_string(std::string_view key) const {
  const PrefValue* v = find(key);
  return v ? pref_to_string(*v) : std::string();
}

bool PrefStore::has_key(std::string_view key) const { return find(key) != nullptr; }

void PrefStore::set_int(std::string_view key, std::int32_t value) { set(key, value); }
void PrefStore::set_float(std::string_view key, float value) {
  // Tested before the map is touched, so a key that was absent stays absent.
  if (!std::isfinite(value)) {
    log::warning("prefs: '{}' was given {}, which is not a number that can be kept; it keeps its value", key, value);
    return;
  }
  set(key, value);
}
void PrefStore::set_string(std::string_view key, std::string_view value) { set(key, std::string(value)); }

// Setting a stored 5 to 6 and back to 5 within a frame still writes once, with 5: each set differs
// from the value before it, but the key is queued only the first time.
void PrefStore::set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{std::move(value), false}).first;
  } else if (pref_same(it->second.value, value)) {
    return;
  } else {
    it->second.value = std::move(value);
  }
  if (!it->second.pending) {
    it->second.pending = true;
    // Queues the node, not a copy of the value, so the commit picks up whatever was set last.
    // Rehashing doesn't move nodes.
    pending_.push_back(&*it);
  }
}

void PrefStore::commit_frame() {
  // Comes before the early return so that checkpoint messages are logged even in frames without
  // writes.
  report_checkpoint_errors();
  if (pending_.empty()) return;
  if (!db_.is_open()) {
    // The flags must be cleared along with the queue, or a later set of these keys would never
    // queue them again.
    for (auto* node : pending_) node->second.pending = false;
    pending_.clear();
    return;
  }
  batch_.clear();
  // The batch holds views and pointers into the map, so it is valid only until the map next
  // changes; it is rebuilt for each commit.
  for (auto* node : pending_) batch_.emplace_back(node->first, &node->second.value);
  std::string error;
  // On failure the queue and flags stay as they are, so a retry sends the newest value of each
  // key, along with keys set since.
  if (!db_.write_batch(batch_, error)) {
    if (!trouble_.failing) log::error("prefs: saving {} failed, will retry: {}", file_.string(), error);
    trouble_ = {true, ++trouble_.failed_commits, save_failure_cause(db_.failure_code()), std::move(error)};
    return;
  }
  for (auto* node : pending_) node->second.pending = false;
  pending_.clear();
  if (trouble_.failing) {
    log::info("prefs: saving {} works again after {} failed attempts", file_.string(), trouble_.failed_commits);
  }
  trouble_ = {};
}

std::string save_failure_cause(int sqlite_code) {
  // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_WRITE, 778, gives
  // 10, SQLITE_IOERR.
  switch (sqlite_code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return "the profile may no longer be written";
    case SQLITE_IOERR: return "the disk reports an error";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the profile file is busy";
    default: return sqlite3_errstr(sqlite_code);
  }
}

void PrefStore::report_checkpoint_errors() {
  for (std::string& message : checkpointer_.take_messages()) log::warning("prefs: {}", message);
}

std::vector<PrefEntry> PrefStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, slot] : values_) out.push_back({key, slot.value});
  std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return out;
}

bool PrefStore::replace_all(std::vector<PrefEntry> entries, std::string& error) {
  if (!db_.is_open()) {
    error = "no profile file is open";
    return false;
  }
  // Pending writes go out first, so they aren't held back if the replacement fails.
  commit_frame();
  if (!db_.replace_all(entries, error)) return false;
  // Memory changes only after the database has accepted the new rows. The queue is emptied too,
  // since its pointers refer to nodes that are now gone.
  values_.clear();
  pending_.clear();
  LoadedRows rows;
  rows.rows = std::move(entries);
  load_into_map(std::move(rows));
  return true;
}

bool PrefStore::backup_to(const std::filesystem::path& target, std::string& error) {
  if (!db_.is_open()) {
    error = "no profile file is open";
    return false;
  }
  // The backup copies the database, not the map, so this frame's writes have to be committed
  // before it starts.
  commit_frame();
  return PrefDb::backup(db_.handle(), target, error);
}

std::string PrefStore::dump_line(const PrefEntry& entry) {
  return fmt::format("{} {} {}", entry.key, pref_type_name(entry.type()), pref_to_string(entry.value));
}

}  // namespace eng
