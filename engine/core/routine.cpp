#include "engine/core/routine.h"

#include <exception>
#include <stdexcept>

#include "engine/core/log.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error("a routine ended with an exception: {}", e.what());
  } catch (...) {
    log::error("a routine ended with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Awaiter::await_suspend(Handle parent) {
  // The child runs at once up to its first wait, like a routine that was started.
  child.resume();
  if (child.done()) return false;
  parent.promise().child = child;
  parent.promise().wait = promise_type::Wait::none;
  parent.promise().deadline_set = false;
  return true;
}

}  // namespace eng
