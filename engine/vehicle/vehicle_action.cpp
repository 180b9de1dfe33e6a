#include "engine/vehicle/vehicle_action.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_collider.h"

namespace eng {
namespace {

// Keyed by the body's slot (index and generation), so a body that is gone never
// meets a stale action.
std::map<std::uint64_t, std::weak_ptr<VehicleAction>>& actions() {
  static std::map<std::uint64_t, std::weak_ptr<VehicleAction>> all;
  return all;
}

std::uint64_t key_of(const Rigidbody& b) { return b.slot_id().key(); }

// The mass a push along `dir` at `offset` from the centre of mass meets: the
// body's mass, less for the part of the push that turns the body instead.
float effective_mass(const btRigidBody& rb, Vec3 offset, Vec3 dir) {
  const btVector3 arm = bt::to_bt(offset).cross(bt::to_bt(dir));
  const float k = rb.getInvMass() + arm.dot(rb.getInvInertiaTensorWorld() * arm);
  return k > 0 ? 1 / k : 0;
}

}  // namespace

std::shared_ptr<VehicleAction> VehicleAction::for_body(Rigidbody& body) {
  auto& slot = actions()[key_of(body)];
  if (auto existing = slot.lock()) return existing;
  std::shared_ptr<VehicleAction> fresh(new VehicleAction(body));
  slot = fresh;
  return fresh;
}

VehicleAction::VehicleAction(Rigidbody& body) : body_(body), world_(&body.world()) {
  physics_ = &PhysicsWorld::of(*world_);
  physics_->add_action(*this);
}

VehicleAction::~VehicleAction() {
  // The physics may already be gone with its World.
  if (PhysicsWorld::find(*world_) == physics_) physics_->remove_action(*this);
  for (auto it = actions().begin(); it != actions().end();) {
    it = it->second.expired() ? actions().erase(it) : std::next(it);
  }
}

void VehicleAction::add(WheelCollider& w) {
  if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end()) wheels_.push_back(&w);
}

void VehicleAction::remove(WheelCollider& w) { std::erase(wheels_, &w); }

void VehicleAction::updateAction(btCollisionWorld*, btScalar dt) {
  if (!body_ || !body_->bullet_body() || body_->is_kinematic()) return;
  if (body_->is_sleeping()) {
    if (!wheels_want_the_body_awake()) {
      for (WheelCollider* w : wheels_) w->state_.omega = 0;
      return;
    }
    body_->wake_up();
  }
  const Holding holding = count_holding_wheels();
  for (WheelCollider* w : wheels_) simulate(*w, holding, dt);
}

VehicleAction::Holding VehicleAction::count_holding_wheels() const {
  Holding h;
  for (const WheelCollider* w : wheels_) {
    if (!w->grounded_) continue;
    ++h.grounded;
    h.held += w->brake_torque > 0 && w->state_.omega == 0;
  }
  return h;
}

bool VehicleAction::wheels_want_the_body_awake() const {
  for (const WheelCollider* w : wheels_) {
    // Engine braking leaves a trace of torque on a wheel coming to rest.
    if (std::fabs(w->motor_torque) > 1 || w->steer_angle != w->simulated_steer_angle_) return true;
    if (!w->grounded_) continue;
    const auto* c = static_cast<const Collider*>(w->hit_.collider.get());
    const Rigidbody* ground = c ? c->attached_rigidbody() : nullptr;
    if (ground && ground->point_velocity(w->hit_.point).length() > Physics::sleep_velocity) return true;
  }
  return false;
}

void VehicleAction::simulate(WheelCollider& w, const Holding& holding, float dt) {
  Rigidbody& body = *body_;
  btRigidBody& rb = *body.bullet_body();
  const btTransform& pose = rb.getWorldTransform();
  const Quat q = bt::from_bt(pose.getRotation());
  const Vec3 com = bt::from_bt(pose.getOrigin());
  const Transform& car = body.transform();
  const Vec3 car_pos = com - q * scale(body.center_of_mass(), car.lossy_scale());
  // The wheel's mount in the car's frame (the hierarchy may be animated).
  const Vec3 mount = car.inverse_transform_direction(w.transform().transform_point(w.center) - car.position());
  const Vec3 up = q * Vec3::up();
  const Vec3 top = car_pos + q * mount;
  const float travel = std::max(0.0f, w.suspension_distance);
  const float reach = travel + w.radius;
  const float sprung =
      w.sprung_mass > 0 ? w.sprung_mass : body.mass() / static_cast<float>(std::max<std::size_t>(1, wheels_.size()));
  w.effective_sprung_mass_ = sprung;

  tyre::WheelSpec spec;
  spec.radius = std::max(0.01f, w.radius);
  spec.inertia = 0.5f * std::max(0.1f, w.mass) * spec.radius * spec.radius;
  spec.motor_torque = w.motor_torque;
  spec.brake_torque = std::max(0.0f, w.brake_torque);
  spec.forward = w.forward_friction;
  spec.sideways = w.sideways_friction;

  RaycastHit hit;
  const bool grounded = physics_->raycast(top, -up, reach, &hit, Physics::kAllLayers, false, &body);
  float centre_drop = travel;
  const Quat steer = Quat::angle_axis(w.steer_angle, up);
  if (grounded) {
    const SurfaceGrip ground = tyre_on(hit.collider ? hit.collider->surface : Surface::asphalt, w.loose_ground_grip);
    spec.forward.stiffness *= ground.grip;
    spec.sideways.stiffness *= ground.grip;
    w.ground_grip_ = ground.grip;
    const float overrun = std::max(0.0f, reach - hit.distance - travel);  // past the bump stop
    const float compression = std::clamp(reach - hit.distance, 0.0f, travel);
    const float speed = w.grounded_ ? (compression - w.compression_) / dt : 0.0f;
    const JointSpring& s = w.suspension_spring;
    float force = sprung * Physics::gravity.length() + s.spring * (compression - s.target_position * travel) +
                  s.damper * speed + s.spring * 10 * overrun;
    force = std::max(0.0f, force);
    w.compression_ = compression;
    centre_drop = travel - compression;

    const Vec3 n = hit.normal;
    Vec3 fwd = steer * (q * Vec3::forward());
    fwd = (fwd - n * dot(fwd, n)).normalized();
    const Vec3 side = cross(n, fwd);
    Vec3 v = bt::from_bt(rb.getVelocityInLocalPoint(bt::to_bt(hit.point - com)));
    if (hit.rigidbody) v -= hit.rigidbody->point_velocity(hit.point);
    // The tyre's static grip answers what the rest of the car does to this
    // wheel's share over the next step: gravity, and this spring where it leans
    // with the body off the contact normal.
    const Vec3 push = (body.use_gravity ? Physics::gravity : Vec3{}) + up * (force / sprung);
    // Along the heading only braked, still wheels hold: they take on the pull
    // on the rolling ones too.
    const float grounded_wheels = static_cast<float>(std::max(1, holding.grounded));
    const float held_wheels = static_cast<float>(std::max(1, holding.held));
    tyre::Contact contact{force, dot(v, fwd), dot(v, side), sprung};
    contact.accel_long = dot(push, fwd) * grounded_wheels / held_wheels;
    contact.accel_lat = dot(push, side);
    contact.hold_mass_long = effective_mass(rb, hit.point - com, fwd) / held_wheels;
    contact.hold_mass_lat = effective_mass(rb, hit.point - com, side) / grounded_wheels;
    const tyre::Result r = tyre::step(w.state_, spec, contact, dt);
    // Rolling resistance acts on the body at the contact: as a torque on the
    // wheel the slip model would pass it on amplified at low speed.
    const float rolling = -(std::max(0.0f, w.rolling_resistance) + ground.rolling_resistance) * force *
                          std::clamp(contact.v_long / 0.1f, -1.0f, 1.0f);

    // The forces act over the next step, with gravity, so that velocities read
    // between steps are the car's own (a car at rest reads zero).
    const Vec3 at = hit.point + up * w.force_app_point_distance;
    const Vec3 total = up * force + fwd * (r.force_long + rolling) + side * r.force_lat;
    // The car's own forces leave a resting car free to fall asleep.
    body.add_step_force(total, cross(at - com, total));
    if (hit.rigidbody && !hit.rigidbody->is_kinematic()) hit.rigidbody->add_force_at_position(-total, hit.point);

    w.hit_.point = hit.point;
    w.hit_.normal = n;
    w.hit_.forward_dir = fwd;
    w.hit_.sideways_dir = side;
    w.hit_.force = force;
    w.hit_.forward_slip = r.slip_ratio;
    w.hit_.sideways_slip = r.slip_angle;
    w.hit_.collider = Ref<Component>(static_cast<Component*>(hit.collider));
  } else {
    w.compression_ = 0;
    tyre::spin_free(w.state_, spec, dt);
  }
  w.grounded_ = grounded;
  w.simulated_steer_angle_ = w.steer_angle;
  w.spin_angle_ = std::fmod(w.spin_angle_ + w.state_.omega * dt * kRadToDeg, 360.0f);
  w.pose_simulated_ = true;
  w.pose_position_ = top - up * centre_drop;
  w.pose_rotation_ = (steer * q * Quat::angle_axis(w.spin_angle_, Vec3::right())).normalized();
}

}  // namespace eng
