/*
 * Turns a CarSpec into a root object carrying the body, controller, input and network sync, with a
 * collider mount and a separate visual as children for each wheel. build_car sets the chassis and
 * engine figures first, then add_wheel derives each corner's springs and grip and appends it to
 * the controller's wheel list. The controller later steers, drives and brakes through that list.
 */
#include "engine/vehicle/car_builder.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_network_sync.h"
#include "engine/vehicle/mesh_slot.h"
#include "engine/vehicle/player_car_input.h"
#include "engine/vehicle/wheel_collider.h"

namespace eng {
namespace {

// x and z are signs, not metres: add_wheel scales them by half the track and half the wheel base.
struct WheelPlace {
  const char* name;
  float x, z;
  bool front;
};

void add_wheel(GameObject& car, CarController& controller, const CarSpec& s, const WheelPlace& place) {
  World& world = car.world();
  const float half_h = s.body_size.y * 0.5f;
  auto& mount = world.create(std::string(place.name) + "_collider", &car);
  mount.transform().set_local_position({place.x * s.track * 0.5f, -half_h + 0.12f, place.z * s.wheel_base * 0.5f});
  auto& w = mount.add<WheelCollider>();
  w.radius = s.wheel_radius;
  w.mass = 20;
  w.suspension_distance = s.suspension_distance;
  const float axle = place.front ? s.front_weight_share : 1 - s.front_weight_share;
  // Mass on one wheel of this axle: 1300 kg at an even split gives 325 kg, so 1.7 Hz needs a
  // spring of about 37,000 N/m.
  const float share = s.mass * axle / 2;
  const float omega = 2 * kPi * s.suspension_frequency;
  w.suspension_spring.spring = omega * omega * share;
  w.suspension_spring.damper = 2 * s.damping_ratio * std::sqrt(w.suspension_spring.spring * share);
  w.suspension_spring.target_position = 0.5f;
  if (s.front_weight_share != 0.5f) w.sprung_mass = share;  // an even car leaves the automatic quarter
  w.forward_friction.stiffness = s.grip;
  w.sideways_friction.stiffness = s.grip * s.sideways_grip;
  w.rolling_resistance = s.rolling_resistance;
  w.loose_ground_grip = s.loose_ground_grip;

  auto& visual = world.create(place.name, &car);
  auto& slot = visual.add<MeshSlot>();
  slot.mesh = s.mesh + "_wheel";
  slot.size = {0.22f, s.wheel_radius * 2, s.wheel_radius * 2};

  CarWheel cw;
  cw.collider = Ref<WheelCollider>(w);
  cw.visual = Ref<GameObject>(visual);
  cw.steer = place.front;
  cw.handbrake = !place.front;
  // For a single driven axle the two tests must agree: with rear drive both are false on a rear
  // wheel, which makes it powered.
  cw.power = s.drivetrain == Drivetrain::all || (s.drivetrain == Drivetrain::front) == place.front;
  controller.wheels.push_back(cw);
}

}  // namespace

GameObject& build_car(World& world, const std::string& name, const CarSpec& s) {
  auto& car = world.create(name);
  car.add<BoxCollider>().size = s.body_size;
  auto& body = car.add<Rigidbody>();
  body.set_mass(s.mass);
  body.angular_drag = 0.1f;
  // A front share of 0.6 on a 2.6 m wheel base puts the centre of mass 0.26 m ahead of the middle.
  body.set_center_of_mass(
      {0, -s.body_size.y * 0.5f + s.centre_of_mass_height, (s.front_weight_share - 0.5f) * s.wheel_base});

  auto& slot = car.add<MeshSlot>();
  slot.mesh = s.mesh;
  slot.size = s.body_size;
  if (s.body_material) slot.materials.push_back(s.body_material);

  auto& controller = car.add<CarController>();
  controller.engine.max_torque = s.max_torque;
  controller.engine.max_rpm = s.max_rpm;
  controller.top_speed_kmh = s.top_speed_kmh;
  controller.max_steer_angle = s.max_steer_angle;
  controller.engine.engine_braking = s.engine_braking;
  controller.launch_control = s.launch_control;
  // Top gear at the limiter gives top speed (a little over, so the limit is the speed cap).
  const float v_top = s.top_speed_kmh / 3.6f * 1.05f;
  const float limiter = s.max_rpm * 2 * kPi / 60;
  // Reads the last gear ratio as top gear, so the list must not be empty, and changing the ratios
  // or wheel radius afterwards leaves this figure stale. The defaults give about 4.05 divided by
  // the top ratio.
  controller.engine.final_drive = limiter * s.wheel_radius / (controller.engine.gear_ratios.back() * v_top);
  // Enough to lock a wheel carrying a quarter of the car on grippy tarmac.
  controller.max_brake_torque = s.mass * 9.81f * 0.25f * 1.3f * s.grip * s.wheel_radius;
  // Only the rear wheels use this; the controller applies the larger of foot brake and handbrake
  // there.
  controller.handbrake_torque = controller.max_brake_torque * 2;

  for (const WheelPlace& p : {WheelPlace{"wheel_fl", -1, 1, true}, WheelPlace{"wheel_fr", 1, 1, true},
                              WheelPlace{"wheel_rl", -1, -1, false}, WheelPlace{"wheel_rr", 1, -1, false}})
    add_wheel(car, controller, s, p);
  car.add<PlayerCarInput>();
  car.add<CarNetworkSync>();
  return car;
}

}  // namespace eng
