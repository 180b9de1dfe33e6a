/*
 * Keeps a body's settings usable whether or not its Bullet body exists yet. Setters store the
 * value and, once the body is built, also pass it on, while getters of simulated state read the
 * built body first. Steady forces and torques gather in pending sums for the next step, whereas
 * impulses change the velocity at once. Changes of the kinematic flag or centre of mass mark a
 * registered body dirty so that PhysicsWorld handles them later.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace eng {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::on_enable() { PhysicsWorld::of(world()).add(*this); }

void Rigidbody::on_disable() {
  // Uses find, not of, so disabling never creates a physics world just to leave it.
  if (PhysicsWorld* p = PhysicsWorld::find(world())) p->remove(*this);
}

void Rigidbody::set_mass(float kg) {
  // The floor keeps the divisions by mass_ in the impulse modes finite when zero or a negative
  // mass is passed.
  mass_ = std::max(kg, 1e-4f);
  apply_mass_properties();
  wake_up();
}

bool Rigidbody::is_sleeping() const { return body_ && !kinematic_ && !body_->isActive(); }

void Rigidbody::wake_up() {
  if (body_ && !kinematic_) body_->activate(true);
}

void Rigidbody::apply_mass_properties() {
  if (!body_ || kinematic_) return;
  // Unit inertia stands in while there are no child shapes to calculate it from.
  btVector3 inertia(1, 1, 1);
  if (compound_ && compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
  body_->setMassProps(mass_, inertia);
  body_->updateInertiaTensor();
}

void Rigidbody::set_kinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // A target left over from the kinematic phase must not move the body once it is dynamic.
  if (!kinematic) has_move_target_ = false;
  if (kinematic) velocity_ = angular_velocity_ = {};
  if (registered_) PhysicsWorld::of(world()).mark_dirty(*this);
}

void Rigidbody::set_constraints(int flags) {
  constraints_ = flags;
  apply_constraints();
  wake_up();
}

void Rigidbody::apply_constraints() {
  if (!body_) return;
  // A set bit gives factor 0. Flags 20 (freeze_position_y 4 + freeze_rotation_x 16) give linear
  // (1, 0, 1) and angular (0, 1, 1).
  auto f = [this](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
  using namespace constraints;
  body_->setLinearFactor(btVector3(f(freeze_position_x), f(freeze_position_y), f(freeze_position_z)));
  body_->setAngularFactor(btVector3(f(freeze_rotation_x), f(freeze_rotation_y), f(freeze_rotation_z)));
  // The factors only scale later changes, so speed already present along a newly frozen axis is
  // removed here: (3, 2, 0) with y frozen becomes (3, 0, 0).
  if (!kinematic_) {
    Vec3 v = velocity(), w = angular_velocity();
    body_->setLinearVelocity(bt::to_bt(scale(v, bt::from_bt(body_->getLinearFactor()))));
    body_->setAngularVelocity(bt::to_bt(scale(w, bt::from_bt(body_->getAngularFactor()))));
  }
}

Vec3 Rigidbody::velocity() const { return body_ ? bt::from_bt(body_->getLinearVelocity()) : velocity_; }
void Rigidbody::set_velocity(Vec3 v) {
  if (kinematic_) return;
  velocity_ = v;
  if (body_) body_->setLinearVelocity(bt::to_bt(v) * body_->getLinearFactor());
  wake_up();
}
Vec3 Rigidbody::angular_velocity() const {
  return body_ ? bt::from_bt(body_->getAngularVelocity()) : angular_velocity_;
}
void Rigidbody::set_angular_velocity(Vec3 w) {
  if (kinematic_) return;
  angular_velocity_ = w;
  if (body_) body_->setAngularVelocity(bt::to_bt(w) * body_->getAngularFactor());
  wake_up();
}

// Bullet's linear velocity is that of the centre of mass, so the arm starts there. Spinning at (0,
// 2, 0), a point 3 along x adds (0, 0, -6).
Vec3 Rigidbody::point_velocity(Vec3 world_point) const {
  return velocity() + cross(angular_velocity(), world_point - world_center_of_mass());
}

void Rigidbody::set_center_of_mass(Vec3 local) {
  center_of_mass_ = local;
  center_of_mass_set_ = true;
  if (registered_) PhysicsWorld::of(world()).mark_dirty(*this);
}

void Rigidbody::reset_center_of_mass() {
  center_of_mass_set_ = false;
  if (registered_) PhysicsWorld::of(world()).mark_dirty(*this);
}

// Converts an object pose to the position Bullet uses, the centre of mass. With p (10, 0, 0), no
// rotation, scale 2 and centre (0, 1, 0), the result is (10, 2, 0).
Vec3 Rigidbody::body_position_of(Vec3 p, Quat q) const {
  return p + q * scale(center_of_mass_, game_object().transform().lossy_scale());
}

Vec3 Rigidbody::world_center_of_mass() const {
  if (body_) return bt::from_bt(body_->getCenterOfMassPosition());
  return body_position_of(transform().position(), transform().rotation());
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
  // Returning before wake_up is what lets a zero force leave a sleeping body asleep.
  if (kinematic_ || force == Vec3{}) return;
  wake_up();
  // For mass 2 and a value of 10, force adds 10 and acceleration 20 to the pending sum; impulse
  // adds 5 and velocity_change 10 to the velocity immediately.
  switch (mode) {
    case ForceMode::force: pending_force_ += force; break;
    case ForceMode::acceleration: pending_force_ += force * mass_; break;
    case ForceMode::impulse: set_velocity(velocity() + force / mass_); break;
    case ForceMode::velocity_change: set_velocity(velocity() + force); break;
  }
}

void Rigidbody::add_relative_force(Vec3 f, ForceMode mode) { add_force(rotation() * f, mode); }

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
  if (kinematic_ || torque == Vec3{}) return;
  wake_up();
  if (mode == ForceMode::force || mode == ForceMode::acceleration) {
    pending_torque_ += mode == ForceMode::acceleration ? torque * mass_ : torque;
    return;
  }
  // Without a body there is no inertia tensor, so an impulse is divided by the mass instead.
  if (mode == ForceMode::velocity_change || !body_) {
    set_angular_velocity(angular_velocity() + (mode == ForceMode::velocity_change ? torque : torque / mass_));
    return;
  }
  body_->applyTorqueImpulse(bt::to_bt(torque));
}

void Rigidbody::add_step_force(Vec3 force, Vec3 torque) {
  if (kinematic_) return;
  pending_force_ += force;
  pending_torque_ += torque;
}

void Rigidbody::add_relative_torque(Vec3 t, ForceMode mode) { add_torque(rotation() * t, mode); }

void Rigidbody::add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode) {
  add_force(force, mode);
  // The arm runs from the centre of mass: 5 along z applied 2 along x gives torque (0, -10, 0). A
  // force through the centre gives zero, which add_torque ignores.
  add_torque(cross(world_point - world_center_of_mass(), force), mode);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::teleport(Vec3 p, Quat q) {
  // The transform goes first because body_position_of reads its scale, and the synced pose is read
  // back from it below.
  transform().set_position_and_rotation(p, q);
  has_move_target_ = false;
  if (!body_) return;
  wake_up();
  const btTransform pose = bt::to_bt(body_position_of(p, q), q.normalized());
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
  // Records the pose as the transform returns it, so this move is not later taken for one made by
  // game code.
  synced_position_ = transform().position();
  synced_rotation_ = transform().rotation();
}

void Rigidbody::move_position(Vec3 p) {
  // With no target pending, the other half is filled from the current pose. A pending one is kept,
  // so move_position and move_rotation combine in either order.
  if (!has_move_target_) move_rotation_ = transform().rotation();
  move_position_ = p;
  has_move_target_ = true;
  wake_up();
}

void Rigidbody::move_rotation(Quat q) {
  if (!has_move_target_) move_position_ = transform().position();
  move_rotation_ = q.normalized();
  has_move_target_ = true;
  wake_up();
}

}  // namespace eng
