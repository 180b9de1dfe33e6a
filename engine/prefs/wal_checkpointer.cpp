/*
 * Runs checkpoints and backups on a worker thread that opens, uses and closes its own SQLite
 * connection. start() launches run(), which ticks until stop() wakes and joins it. Failures pass
 * through report() into one mutex-guarded slot that take_error() empties.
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

std::optional<std::string> WalCheckpointer::take_error() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, std::nullopt);
}

void WalCheckpointer::report(std::string message) {
  std::lock_guard lock(mutex_);
  // Keeps the first failure until it is taken; later ones are dropped, so a repeating error does
  // not pile up.
  if (!error_) error_ = std::move(message);
}

void WalCheckpointer::run(std::stop_token stop, std::filesystem::path file, std::chrono::milliseconds period) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    report(fmt::format("checkpoint connection to {} failed: {}", file.string(), db ? sqlite3_errmsg(db) : "?"));
    // SQLite can hand back a handle even when opening fails, and it must still be closed.
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_busy_timeout(db, 0);
  std::string backup_error;
  if (!keep_daily_backup(db, file, std::time(nullptr), backup_error)) report(backup_error);
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // The predicate is constantly false, so a spurious wakeup does not cut the period short; only
    // the timeout or a stop request ends the wait.
    wake_.wait_for(lock, stop, period, [] { return false; });
    if (stop.stop_requested()) break;
    // report() locks mutex_ itself, so holding it here would deadlock, and take_error() would have
    // to wait for disk work.
    lock.unlock();
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // BUSY only means another checkpoint was running; the next tick retries.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
      report(fmt::format("checkpoint of {} failed: {}", file.string(), sqlite3_errmsg(db)));
    }
    // A game left running over midnight makes the new day's backup too.
    if (!keep_daily_backup(db, file, std::time(nullptr), backup_error)) report(backup_error);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close_v2(db);
}

}  // namespace eng
