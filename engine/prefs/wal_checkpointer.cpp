/*
 * A background thread tries a backup once at the start, then on each tick runs a checkpoint and
 * tries the backup again. Results go through outcome(), which turns runs of failures into messages
 * that take_messages() hands over. mutex_ guards the messages and the wait, and is released during
 * database work.
 */
#include "engine/prefs/wal_checkpointer.h"

#include "engine/prefs/daily_backup.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <utility>

namespace eng {

void WalCheckpointer::start(std::filesystem::path file, std::chrono::milliseconds period) {
  stop();
  thread_ = std::jthread([this, file = std::move(file), period](std::stop_token st) { run(st, file, period); });
}

void WalCheckpointer::stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  wake_.notify_all();
  thread_.join();
}

std::vector<std::string> WalCheckpointer::take_messages() {
  std::lock_guard lock(mutex_);
  return std::exchange(messages_, {});
}

void WalCheckpointer::report(std::string message) {
  // Only beginnings and ends of failure runs come here, but a frame thread
  // that stopped taking them must not make this grow without end.
  constexpr std::size_t most_kept = 64;
  std::lock_guard lock(mutex_);
  if (messages_.size() < most_kept) messages_.push_back(std::move(message));
}

// Three failures and then a success give two messages: the first failure, and the success with the
// count 3. The failures between only raise the counter.
void WalCheckpointer::outcome(Streak& streak, bool ok, std::string_view what, const std::string& why) {
  if (!ok && streak.failures++ == 0) report(fmt::format("{} failed, will retry: {}", what, why));
  if (ok && streak.failures > 0) {
    report(fmt::format("{} works again after {} failed attempts", what, streak.failures));
    streak.failures = 0;
  }
}

void WalCheckpointer::run(std::stop_token stop, std::filesystem::path file, std::chrono::milliseconds period) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    report(fmt::format("checkpoint connection to {} failed: {}", file.string(), db ? sqlite3_errmsg(db) : "?"));
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_busy_timeout(db, 0);
  const std::string checkpoint_of = fmt::format("checkpoint of {}", file.string());
  const std::string backup_of = fmt::format("daily backup of {}", file.string());
  Streak checkpoints, backups;
  std::string backup_error;
  // The last parameter is a reference, so outcome() sees the text this call leaves in
  // backup_error. It runs before mutex_ is taken because report() locks it.
  outcome(backups, keep_daily_backup(db, file, std::time(nullptr), backup_error), backup_of, backup_error);
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // The predicate is constantly false, so a stray wake-up resumes waiting; only the end of the
    // period or a stop request gets past here.
    wake_.wait_for(lock, stop, period, [] { return false; });
    if (stop.stop_requested()) break;
    lock.unlock();
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // BUSY only means another checkpoint was running; the next tick retries.
    if (rc != SQLITE_BUSY) outcome(checkpoints, rc == SQLITE_OK, checkpoint_of, sqlite3_errmsg(db));
    // A game left running over midnight makes the new day's backup too.
    outcome(backups, keep_daily_backup(db, file, std::time(nullptr), backup_error), backup_of, backup_error);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close_v2(db);
}

}  // namespace eng
