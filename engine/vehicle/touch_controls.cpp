/*
 * Keeps the on-screen controls' state in statics that the UI-driven components write and the
 * player input polls. Buttons share one flag per kind, while the wheel keeps its own angle and is
 * reached through a registered handle.
 */
#include "engine/vehicle/touch_controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/world.h"

namespace eng {
namespace {

// Indexed by the DriveButtonKind value, 0 to 4, so a new kind needs a larger array.
std::array<bool, 5>& buttons() {
  static std::array<bool, 5> held{};
  return held;
}
Ref<SteeringWheelControl>& wheel_ref() {
  static Ref<SteeringWheelControl> wheel;
  return wheel;
}

}  // namespace

bool VehicleTouchControls::held(DriveButtonKind k) { return buttons()[static_cast<std::size_t>(k)]; }
void VehicleTouchControls::set_held(DriveButtonKind k, bool h) { buttons()[static_cast<std::size_t>(k)] = h; }
void VehicleTouchControls::register_steering_wheel(SteeringWheelControl* w) {
  wheel_ref() = Ref<SteeringWheelControl>(w);
}
SteeringWheelControl* VehicleTouchControls::steering_wheel() { return wheel_ref().get(); }
void VehicleTouchControls::reset() {
  buttons().fill(false);
  wheel_ref().reset();
  canset = false;
  settings_applied = false;
}

void DriveButton::register_operations(OperationTable& ops) { ops.add("press", &DriveButton::press); }

void DriveButton::press(bool down) {
  pressed_ = down;
  VehicleTouchControls::set_held(kind, down);
}

// A button that is not pressed leaves the flag alone, as another of its kind may be holding it.
void DriveButton::on_disable() {
  // A button hidden while held must not keep the car going.
  if (pressed_) press(false);
}

void SteeringWheelControl::register_operations(OperationTable& ops) {
  ops.add("grab", &SteeringWheelControl::grab);
  ops.add("release", &SteeringWheelControl::release);
}

void SteeringWheelControl::grab(float a) {
  held_ = true;
  angle_ = std::clamp(a, -max_angle, max_angle);
}

void SteeringWheelControl::release() { held_ = false; }

void SteeringWheelControl::update() {
  if (held_) return;
  const float step = return_speed * world().time().delta_time;
  // Snapping to zero within one step stops the wheel swinging about the centre. At 900 degrees per
  // second and 0.02 s the step is 18, so 30 goes to 12, then 0.
  angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - (angle_ > 0 ? step : -step);
}

void SteeringWheelControl::on_disable() {
  held_ = false;
  angle_ = 0;
}

}  // namespace eng
