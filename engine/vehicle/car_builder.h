#pragma once
// Builds a drivable car from a handful of physical figures: a box body with a
// rigid body, four wheel colliders with visible wheel objects, the controller,
// the player input and the mesh slot the renderer fills.
//
// The car's origin is the centre of its body box. Springs are set from the
// suspension frequency (ω = 2π·f, k = ω²·m per wheel) and damping ratio; the
// final drive is chosen so that the top gear at the rev limit gives top speed;
// brakes can lock the wheels on dry tarmac.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/media/material.h"

namespace eng {

class GameObject;
class World;

enum class Drivetrain { front, rear, all };

struct CarSpec {
  float mass = 1300;                 // kg
  Vec3 body_size{1.8f, 1.3f, 4.2f};  // width, height, length (m)
  float wheel_base = 2.6f;
  float track = 1.55f;
  float wheel_radius = 0.33f;
  float max_torque = 250;  // N·m at the crank
  float max_rpm = 6500;
  float top_speed_kmh = 190;
  float grip = 1.0f;  // tyre friction stiffness
  // Sideways grip relative to `grip`: tall soft tyres corner on less than they
  // brake and pull on.
  float sideways_grip = 1.0f;
  bool launch_control = false;  // CarController::launch_control
  // The share of the weight on the front wheels at rest: the centre of mass
  // sits that far back along the wheel base and each axle's springs carry
  // their axle's weight, so the car still sits level.
  float front_weight_share = 0.5f;
  Drivetrain drivetrain = Drivetrain::front;
  float suspension_frequency = 1.7f;  // Hz
  float damping_ratio = 0.45f;
  float suspension_distance = 0.22f;
  float centre_of_mass_height = 0.25f;  // above the body's bottom
  float max_steer_angle = 35;
  float engine_braking = 0.16f;       // CarEngine::engine_braking
  float rolling_resistance = 0.013f;  // WheelCollider::rolling_resistance
  float loose_ground_grip = 0;        // WheelCollider::loose_ground_grip
  std::string mesh = "car";
  std::shared_ptr<Material> body_material;
};

// The car as a new root object named `name` at the origin.
GameObject& build_car(World& world, const std::string& name, const CarSpec& spec);

}  // namespace eng
