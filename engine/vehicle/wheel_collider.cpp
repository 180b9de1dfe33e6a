/*
 * Ties a wheel to the vehicle action of its body while enabled, and hands out the contact and pose
 * that the action's steps write into the wheel.
 */
#include "engine/vehicle/wheel_collider.h"

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_action.h"

namespace eng {

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() { detach(); }

void WheelCollider::on_enable() {
  Rigidbody* body = game_object().get_in_parent<Rigidbody>();
  if (!body) return;  // a wheel without a body does nothing
  body_ = body;
  action_ = VehicleAction::for_body(*body);
  action_->add(*this);
}

void WheelCollider::on_disable() { detach(); }

// The action holds raw wheel pointers, so the wheel leaves it before letting go. Runs on disable
// and again on destruction, when the null action makes it harmless.
void WheelCollider::detach() {
  if (action_) action_->remove(*this);
  action_.reset();
  body_ = nullptr;
  grounded_ = false;
}

// Off the ground, `hit` is left as the caller passed it.
bool WheelCollider::get_ground_hit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::get_world_pose(Vec3& position, Quat& rotation) const {
  if (!action_ || !pose_simulated_) {
    position = transform().transform_point(center);
    rotation = transform().rotation();
    return;
  }
  position = pose_position_;
  rotation = pose_rotation_;
}

}  // namespace eng
