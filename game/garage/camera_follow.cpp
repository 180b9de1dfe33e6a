/*
 * Turns the camera towards an object, then moves it towards a point in that object's frame, so the
 * turn is judged from where the camera stands before the move.
 */
#include "game/garage/camera_follow.h"

#include "engine/core/world.h"

namespace game {

void Camera_follow::late_update() {
  eng::GameObject* followed = objtofollow.get();
  if (!followed) return;
  const float dt = world().time().delta_time;
  const eng::Transform& t = followed->transform();

  const eng::Vec3 to_object = t.position() - transform().position();
  // With the camera on top of the object there is no direction to face, so the rotation is kept.
  if (to_object.length_squared() > 1e-12f) {
    const eng::Quat look = eng::Quat::look_rotation(to_object, eng::Vec3::up());
    // A plain component-wise blend, renormalised: the turn eases in, then settles.
    const eng::Quat from = transform().rotation();
    // A quaternion and its negative are the same rotation; choosing the nearer sign makes the
    // blend take the short way.
    const float sign = eng::dot(from, look) < 0 ? -1.0f : 1.0f;
    const float s = eng::clamp01(lookspeed * dt);
    transform().set_rotation(eng::Quat{from.x + (sign * look.x - from.x) * s, from.y + (sign * look.y - from.y) * s,
                                       from.z + (sign * look.z - from.z) * s, from.w + (sign * look.w - from.w) * s}
                                 .normalized());
  }
  const eng::Vec3 goal = t.position() + t.forward() * offset.z + t.right() * offset.x + t.up() * offset.y;
  transform().set_position(eng::lerp(transform().position(), goal, eng::clamp01(followspeed * dt)));
}

}  // namespace game
