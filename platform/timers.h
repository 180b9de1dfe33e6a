#pragma once
// Callbacks due after some seconds of real (unscaled) time: the stand-ins' way
// of answering later, as a real service answers from the network. Ticked once a
// frame by the installer; callbacks run in due order on the main thread.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Timers {
 public:
  using Clock = std::function<double()>;
  explicit Timers(Clock now) : now_(std::move(now)) {}

  // Returns an id for cancel().
  std::uint64_t after(double seconds, std::function<void()> fn);
  void cancel(std::uint64_t id);
  void tick();
  void clear() { entries_.clear(); }
  double now() const { return now_(); }

 private:
  struct Entry {
    double due;
    std::uint64_t id;
    std::function<void()> fn;
  };
  Clock now_;
  std::vector<Entry> entries_;
  std::uint64_t next_id_ = 1;
};

// The timers the installed stand-ins use; ticked by install_standins().
Timers& standin_timers();

}  // namespace platform
