#pragma once
// Resumable routines as C++20 coroutines.
//
//   eng::Routine Countdown::run() {
//     for (int i = 3; i > 0; --i) { show(i); co_await eng::wait_seconds(1); }
//     co_await eng::next_frame();
//     co_await flash();              // another Routine, run to its end first
//   }
//   start_routine(run());            // from a component
//
// A routine runs at once up to its first wait, then the World resumes it once per
// frame after the per-frame callbacks and the due deferred calls, and before the
// late per-frame callbacks. Waits:
//   wait_seconds(s)  — scaled game time; resumes on the first frame at or after
//                      the deadline, and never in the frame it was asked in;
//   next_frame()     — the next frame;
//   wait_seconds(0)  — the same as next_frame();
//   wait_unscaled(s) — unscaled time (keeps going while the time scale is 0);
//   wait_until(pred) — the first frame on which pred() is true.
// A routine belongs to the component that started it. It is stopped (its frame
// destroyed, locals and all) when that component's object is deactivated or
// destroyed, by stop_routine(handle), or by stop_all_routines().
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

class Routine {
 public:
  struct promise_type {
    enum class Wait { none, frame, scaled, unscaled, until };
    Wait wait = Wait::none;
    double amount = 0;  // seconds asked for, turned into a deadline by the scheduler
    double deadline = 0;
    std::uint64_t asked_on_frame = 0;
    bool deadline_set = false;
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;  // a nested routine being awaited

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from another runs it as a nested step.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{handle_}; }

 private:
  Handle handle_;
};

struct WaitRequest {
  Routine::promise_type::Wait wait;
  double amount = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = wait;
    p.amount = amount;
    p.deadline_set = false;
    p.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

inline WaitRequest next_frame() { return {Routine::promise_type::Wait::frame}; }
inline WaitRequest wait_seconds(double s) {
  if (s <= 0) return next_frame();
  return {Routine::promise_type::Wait::scaled, s};
}
inline WaitRequest wait_unscaled(double s) {
  if (s <= 0) return next_frame();
  return {Routine::promise_type::Wait::unscaled, s};
}
inline WaitRequest wait_until(std::function<bool()> pred) {
  return {Routine::promise_type::Wait::until, 0, std::move(pred)};
}

// Identifies one started routine; stop_routine with a finished or stopped one does nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace eng
