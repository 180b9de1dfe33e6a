#pragma once
// Wheel colliders: a ray-cast suspension and a tyre, on a child object of a car
// body (a Rigidbody above it).
//
// The wheel hangs from its object's position (plus `center`) along the body's
// down axis. Fully compressed, the wheel's centre is there; fully extended it is
// suspension_distance lower. Each physics step the body's vehicle action casts a
// ray of suspension_distance + radius from there, and when it hits:
//   spring force = sprung_mass · g + spring · (compression − target_position ·
//   suspension_distance) + damper · compression speed   (never pulling)
// acts along the body's up axis at force_app_point_distance above the contact,
// together with the tyre forces of the slip-based model (tyre_model.h) and the
// rolling resistance: rolling_resistance · spring force against the contact's
// rolling speed (fading to nothing below 0.1 m/s, so a car at rest stays put).
// The ground's surface (Collider::surface) scales the tyre's grip and adds its
// own rolling resistance.
// sprung_mass ≤ 0 means an equal share of the body's mass.
//
// Torques are per wheel, in N·m; steer_angle in degrees about the body's up axis
// (positive turns right).
//
// A sleeping car (physics.h) is not simulated; a motor torque over 1 N·m, a change of steer
// angle or the ground body under a wheel moving wakes it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/vehicle/tyre_model.h"

namespace eng {

class Rigidbody;
class VehicleAction;

struct JointSpring {
  float spring = 35000;
  float damper = 4500;
  float target_position = 0.5f;  // 0 fully extended … 1 fully compressed
};

struct WheelHit {
  Vec3 point;
  Vec3 normal;
  Vec3 forward_dir;
  Vec3 sideways_dir;
  float force = 0;          // suspension force, N
  float forward_slip = 0;   // slip ratio
  float sideways_slip = 0;  // slip angle, radians
  Ref<Component> collider;
};

class WheelCollider : public Component {
  KB_COMPONENT(WheelCollider)
 public:
  WheelCollider();
  ~WheelCollider() override;

  Vec3 center;
  float radius = 0.35f;
  float mass = 20;
  float suspension_distance = 0.3f;
  float force_app_point_distance = 0;
  JointSpring suspension_spring;
  float sprung_mass = 0;
  float motor_torque = 0;
  float brake_torque = 0;
  float steer_angle = 0;
  float rolling_resistance = 0.013f;
  // The share (0..1) of a loose surface's lost grip and added drag the tread
  // wins back (surface.h): 0 a road tyre, more for an off-road tread.
  float loose_ground_grip = 0;
  WheelFrictionCurve forward_friction{0.15f, 1.0f, 0.6f, 0.75f, 1.0f};
  WheelFrictionCurve sideways_friction{0.15f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Read back after each step.
  float rpm() const { return state_.omega * 60.0f / (2 * kPi); }
  bool is_grounded() const { return grounded_; }
  bool get_ground_hit(WheelHit& hit) const;
  // Where the visible wheel goes: centre and rotation (steer and spin included).
  void get_world_pose(Vec3& position, Quat& rotation) const;
  // Compression from full extension, metres.
  float compression() const { return compression_; }
  Rigidbody* attached_rigidbody() const { return body_; }
  // How much of its own grip the tyre has on the ground it last touched: the
  // surface's share after the tread's say (surface.h); 1 on the road.
  float ground_grip() const { return ground_grip_; }
  // The sprung mass in use (the set one, or the automatic share).
  float effective_sprung_mass() const { return effective_sprung_mass_; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class VehicleAction;
  void detach();

  Rigidbody* body_ = nullptr;
  std::shared_ptr<VehicleAction> action_;
  tyre::WheelState state_;
  bool grounded_ = false;
  float compression_ = 0;
  float spin_angle_ = 0;  // degrees
  float effective_sprung_mass_ = 0;
  float ground_grip_ = 1;
  float simulated_steer_angle_ = 0;
  WheelHit hit_;
  // The simulated pose; until the car's first simulated step (a car made
  // kinematic at once, as a display car is, never has one) the pose is the
  // wheel's place on the car.
  bool pose_simulated_ = false;
  Vec3 pose_position_;
  Quat pose_rotation_;
};

}  // namespace eng
