#pragma once
// Process-wide settings of the vehicle layer, changed by the settings screen and
// the race scenes.
namespace eng {

struct VehicleSettings {
  // How the on-screen controls steer.
  static constexpr int kTouchScreen = 0;
  static constexpr int kSteeringWheel = 2;
  static inline int mobile_controller = kSteeringWheel;

  // Ceilings for the car sounds, 0..1.
  static inline float max_brake_sound_volume = 1;
  static inline float max_crash_sound_volume = 1;
  static inline float max_gear_shift_sound_volume = 1;
  static inline float max_wind_sound_volume = 1;

  static void reset() {
    mobile_controller = kSteeringWheel;
    max_brake_sound_volume = max_crash_sound_volume = max_gear_shift_sound_volume = max_wind_sound_volume = 1;
  }
};

}  // namespace eng
