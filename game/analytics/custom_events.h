#pragma once
// The analytics reporter: one per process, created in the first scene and kept
// across scene loads. Screens call event_call_name() on many button presses;
// it sends nothing. The events themselves are sent through the catalogue
// (analytics_events.h).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "game/session/session.h"

namespace game {

class CustomEvents : public eng::Component {
  KB_COMPONENT(CustomEvents)
 public:
  // The registered reporter. When none is registered, the first reporter found
  // in the world is registered and kept across scene loads; nullptr when there
  // is none at all.
  static CustomEvents* Instance();

  static void register_operations(eng::OperationTable& ops);
  void event_call_name() {}

 protected:
  // A reporter created while another is registered destroys itself.
  void awake() override;
  void on_destroy() override;

 private:
  void register_self();
  static inline InstanceSlot<CustomEvents>& instance_ = session_instance<CustomEvents>();
};

// Switches the first analytics service's data collection on when the first
// scene starts (failures are ignored). "analytics.enabled" = false in the
// configuration keeps both services from collecting anything.
class DataCollectionSwitch : public eng::Component {
  KB_COMPONENT(DataCollectionSwitch)
 protected:
  void start() override;
};

}  // namespace game
