/*
 * Turns buttons and axes into wheel forces in two stages. `interior` holds throttle, steer and
 * brake, rewritten every frame from the input axes; SingleController reads them through `s` in
 * each physics step and sets torques, steering angles and the turn of the visible wheels. The link
 * back is the `instance` slot, through which the brake button asks the car to adjust its
 * suspension. Both components publish themselves there when they start.
 */
#include "game/garage/single_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_collider.h"

namespace game {

// --- interior ---

void interior::register_operations(eng::OperationTable& ops) {
  ops.add("race_input", &interior::race_input);
  ops.add("forward_direction", &interior::forward_direction);
  ops.add("revers_direction", &interior::revers_direction);
  ops.add("steer_input_right", &interior::steer_input_right);
  ops.add("steer_input_left", &interior::steer_input_left);
  ops.add("brake_input", &interior::brake_input);
  ops.add("camera_input", &interior::camera_input);
}

void interior::start() { instance = eng::Ref<interior>(*this); }

void interior::update() {
  const eng::Input& in = eng::Input::instance();
  throttle = in.axis("Vertical");
  // The arrow keys' own axis, or an analogue one (a stick, a script).
  const float keys = in.axis("Key Steer");
  // The key axis wins whenever it is not zero; the analogue one is used only while the keys are at
  // rest.
  steer = keys != 0 ? keys : in.axis("Horizontal");
  brake = in.key_held("Escape");
}

void interior::race_input(bool pressed) {
  // The clamp keeps the throttle within -1 to 1 whatever the session holds: a direction of 3 still
  // gives 1, and 0 gives no drive.
  throttle = pressed ? static_cast<float>(std::clamp(direction, -1, 1)) : 0.0f;
}
void interior::forward_direction() {
  // Changing direction leaves the current throttle alone; the next race_input press picks it up.
  if (engine_state) direction = 1;
}
void interior::revers_direction() {
  if (engine_state) direction = -1;
}
void interior::steer_input_right(bool pressed) { steer = pressed ? 1.0f : 0.0f; }
void interior::steer_input_left(bool pressed) { steer = pressed ? -1.0f : 0.0f; }
void interior::camera_input(bool pressed) { camerapres = pressed; }

void interior::brake_input(bool pressed) {
  // Stored before the call, because suspen_check reads the flag to choose the spring targets.
  brake = pressed;
  if (SingleController* car = SingleController::instance.get()) car->suspen_check();
}

// --- SingleController ---

void SingleController::register_operations(eng::OperationTable& ops) {
  ops.add("suspen_check", &SingleController::suspen_check);
}

void SingleController::start() { instance = eng::Ref<SingleController>(*this); }

void SingleController::fixed_update() {
  interior* in = s.get();
  if (!in) return;
  // Written after the frame's input and before the wheels are driven, so it replaces the axis
  // value. The brake still wins in drive_wheels.
  if (isautodrive) in->throttle = 1;
  drive_wheels(*in);
  steer_wheels(*in);
  spin_wheel_meshes();
}

void SingleController::drive_wheels(interior& in) {
  for (const auto& ref : throttlewheel) {
    eng::WheelCollider* w = ref.get();
    if (!w) continue;
    if (in.brake) {
      w->motor_torque = 0;
      w->brake_torque = brakestrenght * 400;
    } else if (in.throttle != 0) {
      // Cleared here because coasting does not release the brakes. With the default factors, half
      // throttle then gives 1000 × 0.5 × 1 = 500 of motor torque.
      w->brake_torque = 0;
      w->motor_torque = steeringconflict * in.throttle * speed;
    } else {
      w->motor_torque = 0;  // the brakes keep whatever they had
    }
  }
}

void SingleController::steer_wheels(const interior& in) {
  const float angle = maxturn * in.steer;
  for (const auto& ref : steerwheel) {
    eng::GameObject* o = ref.get();
    if (!o) continue;
    if (auto* w = o->get_in_children<eng::WheelCollider>(true)) w->steer_angle = angle;
    o->transform().set_local_euler_angles({0, angle, 0});
  }
}

void SingleController::spin_wheel_meshes() {
  eng::Rigidbody* body = rig.get();
  if (!body) return;
  const eng::Vec3 v = body->velocity();
  const float forward = dot(v, body->transform().forward());
  // The size comes from the whole velocity, sideways motion included; the forward part gives only
  // the sign. The turn is added once per physics step: a speed of 6.28 gives about 10 degrees each
  // time.
  const float degrees = v.length() / 0.62831855f * (forward >= 0 ? 1.0f : -1.0f);
  for (const auto& ref : wheelmeshes) {
    if (eng::GameObject* mesh = ref.get()) mesh->transform().rotate({degrees, 0, 0});
  }
}

void SingleController::suspen_check() {
  const bool braking = s && s->brake;
  const std::size_t n = std::min<std::size_t>(throttlewheel.size(), 4);
  for (std::size_t i = 0; i < n; ++i) {
    eng::WheelCollider* w = throttlewheel[i].get();
    if (!w) continue;
    // Position in the list decides the axle, so throttlewheel must name the two front wheels
    // first.
    w->suspension_spring.target_position = !braking ? 0.5f : (i < 2 ? 0.55f : 0.48f);
  }
}

}  // namespace game
