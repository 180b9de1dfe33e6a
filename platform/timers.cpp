/*
 * Keeps waiting callbacks in a plain list and, on each tick, takes out those that are due and runs
 * them in order of due time. The clock is passed in, and the shared instance reads the current
 * world's unscaled time.
 */
#include "platform/timers.h"

#include <algorithm>

#include "engine/core/world.h"

namespace platform {

std::uint64_t Timers::after(double seconds, std::function<void()> fn) {
  const std::uint64_t id = next_id_++;
  entries_.push_back({now_() + std::max(0.0, seconds), id, std::move(fn)});
  return id;
}

void Timers::cancel(std::uint64_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void Timers::tick() {
  const double now = now_();
  // A callback may add timers; those wait for the next tick.
  std::vector<Entry> due;
  // Entries still waiting go to the front; the rest are due, including one due exactly now.
  auto split = std::stable_partition(entries_.begin(), entries_.end(), [now](const Entry& e) { return e.due > now; });
  std::move(split, entries_.end(), std::back_inserter(due));
  entries_.erase(split, entries_.end());
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
  for (Entry& e : due) e.fn();
}

Timers& standin_timers() {
  static Timers timers([] {
    eng::World* w = eng::World::current();
    return w ? w->time().unscaled_time : 0.0;
  });
  return timers;
}

}  // namespace platform
