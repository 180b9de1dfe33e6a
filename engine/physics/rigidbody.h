#pragma once
// Rigid bodies: mass, velocity and the forces that change it.
//
// The body is made of the solid colliders on its object and its children (those
// without a nearer Rigidbody). Each step:
//   1. a transform moved by game code since the last step teleports the body
//      there (velocity kept); a kinematic body is moved to its transform (or to
//      move_position / move_rotation) and pushes dynamic bodies;
//   2. velocity *= 1 / (1 + drag · dt), angular velocity *= 1 / (1 + angular_drag · dt);
//   3. forces and torques added since the last step act over the step;
//   4. the simulation runs, then the transform takes the body's pose.
// Frozen axes (constraints) are world axes; nothing moves or turns along them.
//
// A resting body falls asleep (physics.h) and wakes when game code touches it:
// setting its velocity or angular velocity, a non-zero force, torque or impulse
// of any mode, teleport / move_position / move_rotation, moving its transform,
// a change of mass, kinematic flag, constraints, centre of mass or colliders;
// and when another body collides with it or the static collider it rests on
// moves or goes away. A zero force does not wake it, nor does changing
// use_gravity, drag or Physics::gravity.
// Angular velocities are in radians per second, world frame.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

class btRigidBody;
class btCompoundShape;

namespace eng {

class Collider;
class PhysicsWorld;

namespace constraints {
inline constexpr int none = 0;
inline constexpr int freeze_position_x = 1 << 1;
inline constexpr int freeze_position_y = 1 << 2;
inline constexpr int freeze_position_z = 1 << 3;
inline constexpr int freeze_rotation_x = 1 << 4;
inline constexpr int freeze_rotation_y = 1 << 5;
inline constexpr int freeze_rotation_z = 1 << 6;
inline constexpr int freeze_position = freeze_position_x | freeze_position_y | freeze_position_z;
inline constexpr int freeze_rotation = freeze_rotation_x | freeze_rotation_y | freeze_rotation_z;
inline constexpr int freeze_all = freeze_position | freeze_rotation;
}  // namespace constraints

class Rigidbody : public Component {
  KB_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  float drag = 0;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  float max_angular_velocity = 7;  // rad/s

  float mass() const { return mass_; }
  void set_mass(float kg);  // values below 1e-4 are raised to it
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool kinematic);
  int constraints() const { return constraints_; }
  void set_constraints(int flags);

  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(Vec3 w);
  // Asleep: not simulated until touched (see above). Kinematic bodies never sleep.
  bool is_sleeping() const;
  void wake_up();

  // Velocity of a world point moving with the body.
  Vec3 point_velocity(Vec3 world_point) const;

  // In the object's frame. Until set, the mean of the colliders' centres.
  Vec3 center_of_mass() const { return center_of_mass_; }
  void set_center_of_mass(Vec3 local);
  void reset_center_of_mass();
  Vec3 world_center_of_mass() const;

  void add_force(Vec3 force, ForceMode mode = ForceMode::force);
  void add_relative_force(Vec3 local_force, ForceMode mode = ForceMode::force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
  void add_relative_torque(Vec3 local_torque, ForceMode mode = ForceMode::force);
  void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::force);

  // The body's pose (the object's, not the centre of mass).
  Vec3 position() const;
  Quat rotation() const;
  // Puts the body there at once, transform included; velocities are kept.
  void teleport(Vec3 position, Quat rotation);
  // Kinematic bodies: where the next step moves them (they sweep and push).
  // Dynamic bodies are put there at the next step, velocities kept.
  void move_position(Vec3 position);
  void move_rotation(Quat rotation);

  // Forces the physics computes itself inside a step (vehicle actions): they
  // act over the next step like add_force / add_torque but leave a sleeping body
  // asleep, and are dropped while it sleeps.
  void add_step_force(Vec3 force, Vec3 torque);

  // The underlying body once the physics built it (nullptr before the first step).
  btRigidBody* bullet_body() const { return body_.get(); }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  void apply_mass_properties();
  void apply_constraints();
  Vec3 body_position_of(Vec3 object_position, Quat object_rotation) const;

  float mass_ = 1;
  bool kinematic_ = false;
  int constraints_ = constraints::none;
  Vec3 center_of_mass_;
  bool center_of_mass_set_ = false;
  Vec3 pending_force_, pending_torque_;  // N and N·m over the coming step
  bool has_move_target_ = false;
  Vec3 move_position_;
  Quat move_rotation_;
  Vec3 velocity_, angular_velocity_;  // held until the body is built
  std::vector<Collider*> colliders_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  bool registered_ = false;
  bool in_world_ = false;
  Vec3 synced_position_;  // the pose last written to the transform
  Quat synced_rotation_;
};

}  // namespace eng
