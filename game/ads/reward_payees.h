#pragma once
// The screens a rewarded video pays through. Each publishes itself while it is
// on screen (published<FuelRewardPayee>::set(*this) in its awake or enable) and
// the reward step reaches it through published<...>::get(), which is null once
// the screen's object is gone, so a payee that is not on screen is skipped.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/session/session.h"

namespace game {

// The fuel display: adds 20 to "fuel_points" and refills its gauge.
class FuelRewardPayee {
 public:
  virtual ~FuelRewardPayee() = default;
  virtual void ad_fuel_result() = 0;
};

// The paint shop: gives the paint chosen in the shop as if bought.
class PaintRewardPayee {
 public:
  virtual ~PaintRewardPayee() = default;
  virtual void paint_set_on_rewarded_ad() = 0;
};

// The garage: unlocks and selects the rewarded car (index 2).
class CarRewardPayee {
 public:
  virtual ~CarRewardPayee() = default;
  virtual void reward_of_car() = 0;
};

// The main menu: pays the free cash with pay_free_cash() (reward.h) and
// refreshes its top bar.
class FreeCashRewardPayee {
 public:
  virtual ~FreeCashRewardPayee() = default;
  virtual void free_cash_ad_reward() = 0;
};

// The level run controller: the collisions of the level being played.
class CollisionCountSource {
 public:
  virtual ~CollisionCountSource() = default;
  virtual int collision_count() const = 0;
};

// The published instance of one payee interface, held by handle so that a
// destroyed screen reads as absent.
template <class Interface>
class published {
 public:
  template <class C>
  requires std::is_base_of_v<eng::Component, C> && std::is_base_of_v<Interface, C>
  static void set(C& component) { ref_ = eng::Ref<eng::Component>(static_cast<eng::Component&>(component)); }
  // Withdraws `component` if it is the one published.
  static void clear(const eng::Component& component) {
    if (ref_.get() == &component) ref_.reset();
  }
  static void clear() { ref_.reset(); }
  static Interface* get() {
    eng::Component* c = ref_.get();
    return c && !c->is_destroying() ? dynamic_cast<Interface*>(c) : nullptr;
  }

 private:
  static inline InstanceSlot<eng::Component>& ref_ = session_instance<eng::Component>();
};

}  // namespace game
