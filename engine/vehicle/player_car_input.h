#pragma once
// The player's driving input: keyboard axes, the on-screen controls and a
// gamepad, merged into the car controller's input record every frame.
//
//   keyboard  "Vertical" > 0 throttle, < 0 brake (reverse at a standstill),
//             "Horizontal" steering, "Space" handbrake;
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

namespace eng {

class CarController;

class PlayerCarInput : public Component {
  KB_COMPONENT(PlayerCarInput)
 public:
  // What the sources give right now (canset not applied).
  static DriverInput read_sources();

 protected:
  void update() override;
};

}  // namespace eng
