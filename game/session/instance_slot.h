#pragma once
// The component a controller type publishes for the others to reach
// (AiManager::instance): empty until one claims it, and empty again once that
// component is destroyed or the World it lived in is gone, so it never reads
// an object of an unloaded scene, nor one of a later World that happens to sit
// in the same slot.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/handle.h"

namespace game {

template <class T>
class InstanceSlot {
 public:
  InstanceSlot() = default;
  template <class U>
  requires std::is_base_of_v<T, U> InstanceSlot& operator=(const eng::Ref<U>& ref) {
    ref_ = eng::Ref<T>(ref);
    table_ = ref_.id().is_null() ? 0 : current_table();
    return *this;
  }
  InstanceSlot& operator=(const T* component) { return *this = eng::Ref<T>(component); }
  InstanceSlot& operator=(const T& component) { return *this = eng::Ref<T>(component); }
  InstanceSlot& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // The component while it lives in the current World, else nullptr (and the
  // slot forgets it: a World that is not current never is again).
  T* get() const {
    if (table_ == 0) return nullptr;
    T* live = table_ == current_table() ? ref_.get() : nullptr;
    if (!live) reset_now();
    return live;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // As a plain handle (empty when the slot reads empty).
  operator eng::Ref<T>() const { return eng::Ref<T>(get()); }
  template <class U>
  eng::Ref<U> as() const {
    return eng::Ref<U>(dynamic_cast<U*>(get()));
  }
  void reset() { reset_now(); }

 private:
  void reset_now() const {
    ref_.reset();
    table_ = 0;
  }
  static std::uint64_t current_table() {
    const eng::SlotTable* table = eng::SlotTable::current();
    return table ? table->serial() : 0;
  }
  mutable eng::Ref<T> ref_;
  mutable std::uint64_t table_ = 0;  // the serial of the table ref_ was taken in
};

}  // namespace game
