#pragma once
// The one record every driver writes: the player's controls (keyboard, on-screen
// controls, gamepad), the computer's driver, the network copy of a remote car and
// replays. The car controller reads only this.
namespace eng {

struct DriverInput {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1
  float steer = 0;      // -1 full left .. 1 full right
  float handbrake = 0;  // 0..1
  constexpr bool operator==(const DriverInput&) const = default;
};

}  // namespace eng
