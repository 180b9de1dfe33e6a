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
#include <thread>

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

  // The first failure since the last call, for the frame thread to log (the
  // engine log is not thread-safe, so the checkpointer never logs itself).
  std::optional<std::string> take_error();

 private:
  void run(std::stop_token stop, std::filesystem::path file, std::chrono::milliseconds period);
  void report(std::string message);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<std::string> error_;
  std::jthread thread_;
};

}  // namespace eng
