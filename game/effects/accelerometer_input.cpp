/*
 * Turns the device's acceleration into the object's Euler angles afresh each frame, with nothing
 * carried over between frames.
 */
#include "game/effects/accelerometer_input.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

eng::Vec3 AccelerometerInput::tilt_for(eng::Vec3 a, float dt) {
  const float s = eng::clamp01(0.5f * dt);
  float p = -a.y;
  if (a.y > 200) {
    p = eng::lerp(p, -200.0f, s);
  } else if (a.y < -0.75f) {
    // At a.y = -2 and dt = 0.02, s is 0.01, so p eases from 2 to 1.99 and the pitch is 19.9
    // degrees.
    p = eng::lerp(p, 1.0f, s);
  }
  float q = a.x;
  if (a.x < -200) {
    q = eng::lerp(q, -200.0f, s);
  } else if (p > 0.75f) {
    q = eng::lerp(q, 1.0f, s);
  }
  return {10 * p, 10 * q, 0};
}

void AccelerometerInput::update() {
  transform().set_euler_angles(tilt_for(eng::Input::instance().acceleration(), world().time().delta_time));
}

}  // namespace game
