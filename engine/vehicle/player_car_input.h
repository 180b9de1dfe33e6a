#pragma once
// The player's driving input: keyboard axes, the on-screen controls and a
// gamepad, merged into the car controller's input record every frame.
//
//   keyboard  "Vertical" > 0 throttle, < 0 brake (reverse at a standstill),
//             "Key Steer" eased into the steering (key_steering.h), "Space"
//             handbrake; "Horizontal" steering as it is (a stick, a script);
//   gamepad   the axes "Gamepad Steer" (-1..1), "Gamepad Throttle" and
//             "Gamepad Brake" (0..1) and the key "Gamepad Handbrake", as the
//             window front end names them;
//   on-screen the pedals and handbrake; steering from the arrows, or from the
//             registered steering wheel when the mobile control mode is the
//             steering wheel.
// The strongest of the sources wins for each control. Nothing reaches the car
// while VehicleTouchControls::canset is off.
#include "engine/core/component.h"
#include "engine/vehicle/driver_input.h"
#include "engine/vehicle/key_steering.h"

namespace eng {

class CarController;

class PlayerCarInput : public Component {
  KB_COMPONENT(PlayerCarInput)
 public:
  // What the analogue sources and the buttons give right now (canset not
  // applied, the keys' steering not included).
  static DriverInput read_sources();
  float key_steering() const { return keys_.value(); }

 protected:
  void update() override;
  void on_disable() override { keys_.reset(); }

 private:
  KeySteering keys_;
};

}  // namespace eng
