/*
 * Integrates spin about z: add_torque either changes angular_velocity at once or adds to
 * pending_torque_, which the next fixed_update turns into velocity, damps and applies to the local
 * Euler angles.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

void Rigidbody2D::add_torque(float torque, bool impulse) {
  if (freeze_rotation) return;
  if (impulse) {
    angular_velocity += torque / (inertia > 0 ? inertia : 1) * kRadToDeg;
  } else {
    pending_torque_ += torque;
  }
}

float Rigidbody2D::rotation() const { return transform().local_euler_angles().z; }

void Rigidbody2D::fixed_update() {
  const float dt = world().time().fixed_delta_time;
  if (freeze_rotation) {
    angular_velocity = 0;
    // Torque gathered before the freeze is dropped, so it cannot kick the body when the freeze
    // ends.
    pending_torque_ = 0;
    return;
  }
  angular_velocity += pending_torque_ / (inertia > 0 ? inertia : 1) * kRadToDeg * dt;
  pending_torque_ = 0;
  // Dividing keeps the sign of the velocity for any drag of 0 or more; drag 0.05 at dt 0.02 scales
  // it by 1 / 1.001.
  angular_velocity *= 1.0f / (1.0f + angular_drag * dt);
  Vec3 e = transform().local_euler_angles();
  e.z += angular_velocity * dt;
  transform().set_local_euler_angles(e);
}

}  // namespace eng
