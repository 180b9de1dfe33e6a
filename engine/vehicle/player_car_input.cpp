/*
 * Once per frame this samples keyboard, gamepad and touch controls, merges them into one
 * DriverInput and overwrites the car controller's record with it. The merge keeps no state; the
 * eased key steering does, so update() adds it afterwards.
 */
#include "engine/vehicle/player_car_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/touch_controls.h"
#include "engine/vehicle/vehicle_settings.h"

namespace eng {
namespace {

// Compares magnitudes but keeps the sign: 0.5 against -0.8 gives -0.8. On a tie the first argument
// stays.
float strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

DriverInput PlayerCarInput::read_sources() {
  const Input& in = Input::instance();
  DriverInput d;
  const float vertical = in.axis("Vertical");
  // One axis feeds both pedals: -0.6 gives throttle 0 and brake 0.6.
  d.throttle = std::max(0.0f, vertical);
  d.brake = std::max(0.0f, -vertical);
  d.steer = in.axis("Horizontal");
  d.handbrake = in.key_held("Space") ? 1.0f : 0.0f;

  d.throttle = std::max(d.throttle, std::clamp(in.axis("Gamepad Throttle"), 0.0f, 1.0f));
  d.brake = std::max(d.brake, std::clamp(in.axis("Gamepad Brake"), 0.0f, 1.0f));
  d.steer = strongest(d.steer, std::clamp(in.axis("Gamepad Steer"), -1.0f, 1.0f));
  if (in.key_held("Gamepad Handbrake")) d.handbrake = 1;

  using K = DriveButtonKind;
  if (VehicleTouchControls::held(K::accelerator)) d.throttle = 1;
  if (VehicleTouchControls::held(K::brake)) d.brake = 1;
  if (VehicleTouchControls::held(K::handbrake)) d.handbrake = 1;
  SteeringWheelControl* wheel = VehicleTouchControls::steering_wheel();
  // Without a registered wheel the arrows steer even in steering wheel mode.
  if (VehicleSettings::mobile_controller == VehicleSettings::kSteeringWheel && wheel) {
    d.steer = strongest(d.steer, wheel->value());
  } else {
    // Both arrows held cancel out to 0.
    const float arrows =
        (VehicleTouchControls::held(K::right) ? 1.0f : 0.0f) - (VehicleTouchControls::held(K::left) ? 1.0f : 0.0f);
    d.steer = strongest(d.steer, arrows);
  }
  d.steer = std::clamp(d.steer, -1.0f, 1.0f);
  return d;
}

void PlayerCarInput::update() {
  CarController* car = game_object().get<CarController>();
  if (!car) return;
  if (!VehicleTouchControls::canset) {
    // Clearing the record as well keeps the last throttle from staying applied, and steering
    // restarts from the centre on release.
    keys_.reset();
    car->input = {};
    return;
  }
  DriverInput d = read_sources();
  const float keys = keys_.step(Input::instance().axis("Key Steer"), world().time().delta_time, car->speed_kmh());
  d.steer = std::clamp(strongest(d.steer, keys), -1.0f, 1.0f);
  car->input = d;
}

}  // namespace eng
