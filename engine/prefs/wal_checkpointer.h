#pragma once
// Copies committed WAL frames back into the database file from a background
// thread, on its own connection, so the frame thread's COMMIT never runs a
// checkpoint (and never waits for the fsync that comes with one). The same
// connection keeps the daily backups (daily_backup.h): at start and on each
// tick it makes the day's backup when there is none yet.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng {

class WalCheckpointer {
 public:
  WalCheckpointer() = default;
  ~WalCheckpointer() { stop(); }
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Runs a PASSIVE checkpoint of `file` every `period` until stop(). PASSIVE
  // never blocks the writer: it copies what it can and tries again next time.
  void start(std::filesystem::path file, std::chrono::milliseconds period);
  // Wakes and joins the thread; safe to call when not running.
  void stop();

  // What happened since the last call, for the frame thread to log (the
  // engine log is not thread-safe, so the checkpointer never logs itself).
  // A failure that repeats each tick (a full disk) is told once, when it
  // starts, and again when it ends, with the number of failed attempts, as
  // the store's commit errors are.
  std::vector<std::string> take_messages();

 private:
  // One kind of periodic work (checkpoint, backup) and its run of failures.
  struct Streak {
    int failures = 0;
  };
  void run(std::stop_token stop, std::filesystem::path file, std::chrono::milliseconds period);
  void report(std::string message);
  void outcome(Streak& streak, bool ok, std::string_view what, const std::string& why);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<std::string> messages_;
  std::jthread thread_;
};

}  // namespace eng
