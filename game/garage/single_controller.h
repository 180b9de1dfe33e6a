#pragma once
// A simple stand-alone wheel-collider car, independent of the vehicle layer's
// controller: `interior` is its input (on-screen buttons, keyboard axes) and
// `SingleController` turns that input into wheel torques and steering.
//
// interior: every frame the "Vertical" and "Key Steer" (else "Horizontal") axes and the Escape
// (device back) key replace whatever the buttons set since the last frame, so
// a button press counts in the physics steps of the frame after it. The drive
// direction only changes once the engine is started, which nothing does yet,
// so the car always drives forwards.
//
// SingleController, each physics step: with `isautodrive` the throttle is held
// full; braking drops the motor torque and applies brakestrenght × 400 to each
// driven wheel; throttle drives them with steeringconflict × throttle × speed;
// with neither the motor stops and the brakes stay as they were. Steered
// wheels turn by maxturn × steer degrees, and the visible wheels spin with the
// body's speed. suspen_check() dives the nose while braking: front targets
// 0.55, rear 0.48, all back to 0.5 on release.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "game/session/session.h"

namespace eng {
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace game {

class interior : public eng::Component {
  KB_COMPONENT(interior)
 public:
  float throttle = 0;  // -1..1
  float steer = 0;     // -1..1
  bool brake = false;
  static inline int& direction = session_value<int>(1);
  static inline bool& camerapres = session_value<bool>(false);
  static inline bool& engine_state = session_value<bool>(false);
  static inline bool& seat_belt_state = session_value<bool>(false);
  static inline InstanceSlot<interior>& instance = session_instance<interior>();

  void race_input(bool pressed);
  void forward_direction();
  void revers_direction();
  void steer_input_right(bool pressed);
  void steer_input_left(bool pressed);
  void brake_input(bool pressed);
  void camera_input(bool pressed);
  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override;
  void update() override;
};

class SingleController : public eng::Component {
  KB_COMPONENT(SingleController)
 public:
  eng::Ref<interior> s;
  std::vector<eng::Ref<eng::WheelCollider>> throttlewheel;  // the first four also dive under braking
  std::vector<eng::Ref<eng::GameObject>> steerwheel;
  std::vector<eng::Ref<eng::GameObject>> wheelmeshes;
  float maxturn = 30;
  float steeringconflict = 1000;
  eng::Ref<eng::Rigidbody> rig;
  float brakestrenght = 0;
  static inline InstanceSlot<SingleController>& instance = session_instance<SingleController>();
  bool isautodrive = false;
  float speed = 1;

  void suspen_check();
  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override;
  void fixed_update() override;

 private:
  void drive_wheels(interior& in);
  void steer_wheels(const interior& in);
  void spin_wheel_meshes();
};

}  // namespace game
