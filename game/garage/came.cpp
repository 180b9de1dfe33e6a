/*
 * Works in two passes that share the cached body and tiltAngle: update turns the car's velocity
 * into lean and field of view, then late_update places and aims the camera. Speeds are tripled
 * before they meet the thresholds, so a limit of 40 is reached at 40/3 m/s.
 */
#include "game/garage/came.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/physics/rigidbody.h"
#include "game/garage/camera_math.h"

namespace game {

void came::follow_car(eng::GameObject& car) {
  playerCar = eng::Ref<eng::GameObject>(car);
  take_rigid_body();
}

void came::take_rigid_body() {
  eng::GameObject* car = playerCar.get();
  playerRigid = eng::Ref<eng::Rigidbody>(car ? car->get<eng::Rigidbody>() : nullptr);
}

void came::start() {
  if (!playerCar) return;
  take_rigid_body();
  cam = eng::Ref<eng::Camera>(game_object().get<eng::Camera>());
}

void came::update() {
  eng::GameObject* car = playerCar.get();
  if (!car) return;
  // A car rebuilt (or given a new body) since the last frame is picked up again.
  eng::Rigidbody* body = car->get<eng::Rigidbody>();
  if (body != playerRigid.get()) playerRigid = eng::Ref<eng::Rigidbody>(body);
  if (!body) return;
  const eng::Vec3 v = body->velocity();
  const float sideways = car->transform().inverse_transform_direction(v).x;
  const float dt = world().time().delta_time;
  // Sliding right at 4 m/s aims for -4 degrees; with dt 0.02 the blend is 0.04, so the lean goes
  // from 0 to -0.16 in that frame.
  tiltAngle = eng::lerp(tiltAngle, std::clamp(-sideways, -35.0f, 35.0f), eng::clamp01(2 * dt));
  // Covers a car assigned after start, which returns before fetching the camera when there is no
  // car.
  if (!cam) cam = eng::Ref<eng::Camera>(game_object().get<eng::Camera>());
  if (eng::Camera* c = cam.get())
    c->field_of_view = eng::lerp(minimumFOV, maximumFOV, eng::clamp01(v.length() * 3 / 150));
}

void came::late_update() {
  eng::GameObject* car = playerCar.get();
  eng::Rigidbody* body = playerRigid.get();
  if (!car || !body) return;
  const eng::Transform& t = car->transform();
  const eng::Vec3 velocity = body->velocity();
  const float speed = velocity.length();
  const eng::Vec3 local_v = t.inverse_transform_direction(velocity);
  const float dt = world().time().delta_time;

  float wanted_yaw = t.euler_angles().y;
  const float wanted_height = t.position().y + height;
  // The yaw rate is 0 at rest and 3 from 40/3 m/s, so the camera does not swing round a parked
  // car. This overwrites rotationDamping, so a value set by hand lasts only with useSmoothRotation
  // off.
  if (useSmoothRotation) rotationDamping = eng::lerp(0.0f, 3.0f, eng::clamp01(speed * 3 / 40));
  if (local_v.z * 3 < -10) wanted_yaw += 180;  // backing up fast: show the car's front

  const float yaw = lerp_angle(transform().euler_angles().y, wanted_yaw, rotationDamping * dt);
  const float parked_drop = eng::lerp(-1.0f, 0.0f, eng::clamp01(speed * 3 / 20));
  const float y = eng::lerp(transform().position().y, wanted_height + parked_drop, eng::clamp01(heightDamping * dt));

  eng::Vec3 p = t.position() - (pitch_yaw(0, yaw) * eng::Vec3::forward()) * distance;
  // The offset is purely horizontal, so replacing y leaves the level distance to the car exact
  // while the height eases separately.
  p.y = y;
  transform().set_position(p);
  transform().look_at(t.position() + eng::Vec3::up() * heightOffset);
  const eng::Vec3 e = transform().euler_angles();
  // Roll goes on after look_at, which sets the orientation it is added to.
  transform().set_euler_angles({e.x, e.y, std::clamp(tiltAngle, -10.0f, 10.0f)});
}

}  // namespace game
