#pragma once
// What the main menu asks of the garage: enter and leave it, which car is on
// the stand, and whether a car is owned. The garage's controller implements
// GarageInterface and registers itself with set_garage() while its scene runs;
// the registration is a handle, so a garage that is gone reads as absent.
//
// With no garage registered (or the registered one destroyed) the menu still
// works on the default answers: entering and leaving do nothing, car 2 (the
// hatchback) is on display, and car 2 is owned; any other car is owned when the
// profile's "car<i>" is 1. Header-only, so the garage needs no link to the menu.
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/session/session.h"

namespace game {

class GarageInterface {
 public:
  virtual ~GarageInterface() = default;
  virtual void enter_garage() = 0;
  virtual void leave_garage() = 0;
  virtual int selected_car_index() const = 0;
  virtual bool car_owned(int index) const = 0;
  // Hides the garage's own dialogs (not enough cash or gold), so that a menu
  // dialog opened over the garage is the only one on screen.
  virtual void close_dialogs() {}
};

// The car on display when no garage is registered.
inline constexpr int kDefaultGarageCar = 2;

namespace garage_detail {
inline InstanceSlot<eng::Component>& registered() {
  static InstanceSlot<eng::Component>& garage = session_instance<eng::Component>();
  return garage;
}
}  // namespace garage_detail

// Registers `garage` as the active garage (replacing any other).
inline void set_garage(eng::Ref<eng::Component> garage) { garage_detail::registered() = garage; }
template <class C>
requires std::is_base_of_v<eng::Component, C> && std::is_base_of_v<GarageInterface, C>
void set_garage(C& garage) { set_garage(eng::Ref<eng::Component>(static_cast<eng::Component&>(garage))); }
// Withdraws `garage` if it is the registered one (from its on_destroy).
inline void clear_garage(const eng::Component& garage) {
  if (garage_detail::registered().get() == &garage) garage_detail::registered().reset();
}

// The registered garage while it lives, else nullptr.
inline GarageInterface* active_garage() {
  eng::Component* c = garage_detail::registered().get();
  return c && !c->is_destroying() ? dynamic_cast<GarageInterface*>(c) : nullptr;
}

// The menu's calls: through the active garage, or the default answers above.
inline void garage_close_dialogs() {
  if (GarageInterface* g = active_garage()) g->close_dialogs();
}
inline void garage_enter() {
  if (GarageInterface* g = active_garage()) g->enter_garage();
}
inline void garage_leave() {
  if (GarageInterface* g = active_garage()) g->leave_garage();
}
inline int garage_selected_car() {
  GarageInterface* g = active_garage();
  return g ? g->selected_car_index() : kDefaultGarageCar;
}
inline bool garage_car_owned(int index) {
  if (GarageInterface* g = active_garage()) return g->car_owned(index);
  return index == kDefaultGarageCar || eng::prefs().get_int(pref_keys::car_n(index)) == 1;
}

}  // namespace game
