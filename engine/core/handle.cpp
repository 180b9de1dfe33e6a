/*
 * Hands out and retires the slots behind every Ref, reusing the most recently freed index first.
 */
#include "engine/core/handle.h"

namespace eng {

SlotId SlotTable::insert(Entity* entity) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].entity = entity;
  return {index, slots_[index].generation};
}

void SlotTable::erase(SlotId id) {
  if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& s = slots_[id.index];
  s.entity = nullptr;
  // Skips 0 when the counter wraps, because 0 marks the null id.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

}  // namespace eng
