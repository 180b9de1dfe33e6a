#pragma once
// The on-screen driving controls: accelerator and brake pedals, left and right
// arrows, a handbrake and a steering wheel, as seen by the player input.
//
// `canset` holds all of the player's driving input (on-screen, keyboard and
// gamepad) until a race releases it (the start countdown sets it); scenes
// without a countdown set it themselves. The buttons are UI elements whose
// press and release are bound to DriveButton.press; the active steering wheel is
// the one registered by the control layout.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"

namespace eng {

class SteeringWheelControl;

enum class DriveButtonKind : int { accelerator = 0, brake = 1, left = 2, right = 3, handbrake = 4 };

class VehicleTouchControls {
 public:
  static inline bool canset = false;
  // Set when the level has laid out its controls and they may apply the settings.
  static inline bool settings_applied = false;

  static void apply_settings() { settings_applied = true; }
  static bool held(DriveButtonKind kind);
  static void set_held(DriveButtonKind kind, bool held);
  static void register_steering_wheel(SteeringWheelControl* wheel);
  static SteeringWheelControl* steering_wheel();
  // All buttons up, no wheel, input held, settings not applied.
  static void reset();
};

// One on-screen driving button; bind the UI press and release to `press`.
class DriveButton : public Component {
  KB_COMPONENT(DriveButton)
 public:
  DriveButtonKind kind = DriveButtonKind::accelerator;
  bool pressed() const { return pressed_; }
  void press(bool down);
  static void register_operations(OperationTable& ops);

 protected:
  void on_disable() override;

 private:
  bool pressed_ = false;
};

// An on-screen steering wheel: the UI drag sets its angle; released, it returns
// to the centre at return_speed degrees per second.
class SteeringWheelControl : public Component {
  KB_COMPONENT(SteeringWheelControl)
 public:
  float max_angle = 450;     // degrees of wheel turn at full lock
  float return_speed = 900;  // degrees per second
  float angle() const { return angle_; }
  // -1..1 as the player input reads it.
  float value() const { return max_angle > 0 ? angle_ / max_angle : 0; }
  void grab(float angle);  // held at this angle (clamped)
  void release();
  bool held() const { return held_; }
  static void register_operations(OperationTable& ops);

 protected:
  void update() override;
  void on_disable() override;

 private:
  float angle_ = 0;
  bool held_ = false;
};

}  // namespace eng
