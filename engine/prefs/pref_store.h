#pragma once
// The game's persistent preference store: a map from string keys to one int,
// float or string value each, kept in "prefs.sqlite" inside the profile
// directory.
//
// Reads come from the in-memory map, so a set is visible to every later get at
// once. The database is the durable copy: the writes of one frame are committed
// together, in one SQLite transaction, when the engine calls commit_frame() at
// the end of the frame (commit_now() does the same at once, on quit, focus loss
// and scene load). A killed process therefore loses at most the frame in
// progress, and a frame's writes land all or none. Repeated writes of one key in
// a frame are coalesced, and a write that changes nothing is not written.
//
// The file is in WAL mode with synchronous=NORMAL and automatic checkpoints off;
// a background thread runs a PASSIVE checkpoint every 250 ms on its own
// connection so that COMMIT on the frame thread stays short.
//
// Absent keys read as 0, 0.0f and "" (get_int has a variant with an explicit
// default). A key read with a type other than the one it was stored with is
// converted (see pref_value.h: float 0.07 reads as int 0, int 3 as float 3.0,
// "12abc" as int 12, a number as string gives its decimal text). A set replaces
// both value and type. Nothing is ever deleted.
//
// One process at a time: an open store holds the profile's lock
// (profile_lock.h) until close(), and a store that finds another game holding
// it does not open the file (memory_only, naming that game's process id).
//
// The WAL stays under PrefDb::wal_bound_bytes (pref_db.h).
//
// All calls belong to one thread (the frame thread); the store is not locked.
#include "engine/prefs/pref_db.h"
#include "engine/prefs/pref_value.h"
#include "engine/prefs/profile_lock.h"
#include "engine/prefs/wal_checkpointer.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// What open() found.
struct PrefOpenResult {
  enum class Outcome {
    loaded,           // the existing profile was read
    new_profile,      // there was no profile file yet; a fresh one was created
    replaced_broken,  // the file was unopenable or damaged; it was set aside and a fresh profile started,
                      // holding every row that could still be read
    memory_only,      // no usable file could be had (unwritable, in use); values last only until the process ends
  };
  Outcome outcome = Outcome::memory_only;
  std::filesystem::path file;             // the profile file
  std::filesystem::path set_aside;        // where the broken file went (replaced_broken only)
  std::string reason;                     // why the profile is fresh; empty when loaded
  std::size_t carried = 0;                // replaced_broken: readable rows carried into the fresh profile
  std::vector<UnreadableRow> unreadable;  // replaced_broken: the rows that could not be read
  pid_t held_by = 0;                      // memory_only: the other game's process id, when it holds the profile

  // True when the player starts from an empty profile.
  bool fresh() const { return outcome != Outcome::loaded && carried == 0; }
};

// Why commits are failing, while they are.
struct SaveTrouble {
  bool failing = false;
  int failed_commits = 0;  // attempts since the last commit that worked
  std::string cause;       // for the player: "the disk is full"
  std::string detail;      // SQLite's words, for the log
};

// "the disk is full", "the profile may no longer be written", ...: a failed
// commit's SQLite code in a player's words.
std::string save_failure_cause(int sqlite_code);

class PrefStore {
 public:
  static constexpr std::string_view file_name = "prefs.sqlite";
  static constexpr std::chrono::milliseconds checkpoint_period{250};

  PrefStore() = default;
  ~PrefStore();  // closes (commits pending writes)
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // $XDG_DATA_HOME/<app_name> when XDG_DATA_HOME is an absolute path, else
  // ~/.local/share/<app_name>; the application gives its own name.
  static std::filesystem::path default_profile_dir(std::string_view app_name);

  // Opens dir/prefs.sqlite, creating the directory and file when missing, and
  // loads every value (replacing whatever the store held). A file that cannot
  // be opened, fails `PRAGMA integrity_check`, is not a preference file, holds
  // a row that cannot be read (text in an int) or rows out of key order (a key
  // stored twice) is logged, moved aside untouched
  // to prefs.sqlite.broken-YYYYMMDD-HHMMSS (with its -wal/-shm), and a fresh
  // profile starts with every row that could still be read; the log names the
  // rows that could not. Only a file SQLite cannot read at all starts empty.
  // A float stored without a number (NULL, inf, NaN) is left out, so it reads
  // as the key's default. A file locked by another process, or a directory or
  // file that may not be written, is left alone and the store runs from
  // memory (memory_only, with the reason, which the caller reports: the game
  // refuses to start on it). Closes any profile opened before.
  //
  // While open, the background connection keeps the last three daily
  // backups, prefs.sqlite.backup-YYYYMMDD (local date), made with SQLite's
  // online backup when the first check of a day finds none for that day.
  PrefOpenResult open(const std::filesystem::path& dir);

  // Commits pending writes, stops the checkpoint thread, closes the file and
  // gives up the profile's lock.
  // The values stay readable; later writes are kept in memory only.
  void close();
  bool is_open() const { return db_.is_open(); }

  std::int32_t get_int(std::string_view key) const;
  std::int32_t get_int(std::string_view key, std::int32_t fallback) const;
  float get_float(std::string_view key) const;
  std::string get_string(std::string_view key) const;
  bool has_key(std::string_view key) const;

  void set_int(std::string_view key, std::int32_t value);
  // A non-finite value (NaN, inf) is not stored: it is a warning naming the
  // key, and the key keeps its value.
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);

  // End of frame: commits this frame's writes in one transaction. When the
  // commit fails (disk full, file locked) the writes stay pending, the next
  // commit retries them and save_trouble() says why; the failure is logged
  // once until a commit succeeds, which logs how many attempts failed.
  // Without an open file the pending writes are dropped.
  void commit_frame();
  // Same as commit_frame(), for quit, focus loss and scene load.
  void commit_now() { commit_frame(); }
  // Writes waiting for the next commit (one per key).
  std::size_t pending_writes() const { return pending_.size(); }
  // Whether the last commit failed, and why (the game shows it to the player).
  const SaveTrouble& save_trouble() const { return trouble_; }

  // Every key with its value, sorted by key.
  std::vector<PrefEntry> entries() const;

  // Replaces the whole profile with `entries` in one transaction (import).
  // False with `error` when there is no open file or the write failed; the
  // store is then unchanged.
  bool replace_all(std::vector<PrefEntry> entries, std::string& error);
  // A consistent copy of the open profile file at `target` (SQLite's online
  // backup); false with `error` when there is no open file or it failed.
  bool backup_to(const std::filesystem::path& target, std::string& error);
  // "cash int 1000", "rank string Learner", "gamesound float 0.5": key, type
  // word and value text (floats in shortest round-trip form, strings as is).
  static std::string dump_line(const PrefEntry& entry);

 private:
  struct Slot {
    PrefValue value;
    bool pending = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

  const PrefValue* find(std::string_view key) const;
  void set(std::string_view key, PrefValue value);
  PrefOpenResult open_file(const std::filesystem::path& file);
  PrefOpenResult replace_broken(const std::filesystem::path& file, std::string why, LoadedRows salvaged);
  void load_into_map(LoadedRows rows);
  void report_checkpoint_errors();

  Map values_;
  std::vector<Map::value_type*> pending_;  // map nodes are stable; nothing is erased
  std::vector<PrefDb::Write> batch_;       // reused each frame
  PrefDb db_;
  WalCheckpointer checkpointer_;
  std::filesystem::path file_;
  SaveTrouble trouble_;
  ProfileLock lock_;
};

}  // namespace eng
