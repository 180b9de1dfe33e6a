#pragma once
// Generation-checked handles.
//
// Every game object and component sits in one slot table owned by the World. A
// Ref<T> stores the slot index and the slot's generation at the time it was taken.
// When the object is destroyed (at the end of the frame in which destroy() was
// called) the slot's generation moves on, so every Ref to it reads as empty from
// then on, however long it was kept. Between destroy() and the end of the frame
// the object is still readable and reports is_destroying().
//
// Refs are cheap values (8 bytes); keep Refs, never raw pointers, across frames.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

struct SlotId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation: the null id
  constexpr bool operator==(const SlotId&) const = default;
  constexpr bool is_null() const { return generation == 0; }
  // One number per live object, for maps keyed by objects.
  constexpr std::uint64_t key() const { return (static_cast<std::uint64_t>(index) << 32) | generation; }
};

class Entity;

// The table behind every Ref. Owned by the World; one at a time per process.
class SlotTable {
 public:
  SlotId insert(Entity* entity);
  void erase(SlotId id);
  Entity* get(SlotId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.entity : nullptr;
  }

  static SlotTable* current() { return current_; }
  static void set_current(SlotTable* table) { current_ = table; }
  // Which table this is, never repeated in the process: an id taken in one
  // table names nothing in another, even one made at the same address.
  std::uint64_t serial() const { return serial_; }

 private:
  struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  static inline std::uint64_t tables_made_ = 0;
  std::uint64_t serial_ = ++tables_made_;
  static inline SlotTable* current_ = nullptr;
};

// Base of everything a Ref can point at.
class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;
  SlotId slot_id() const { return id_; }

 private:
  friend class World;
  SlotId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : id_(target ? target->slot_id() : SlotId{}) {}
  Ref(const T& target) : id_(target.slot_id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.id()) {}

  // The target while it lives, else nullptr.
  T* get() const {
    SlotTable* table = SlotTable::current();
    if (!table || id_.is_null()) return nullptr;
    return static_cast<T*>(table->get(id_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  SlotId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

  // Narrowing to a derived type, checked at run time.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  SlotId id_;
};

}  // namespace eng
