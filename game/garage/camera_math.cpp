/*
 * Degree arithmetic that copes with angles beyond one full turn.
 */
#include "game/garage/camera_math.h"

#include <algorithm>

namespace game {

float clamp_turn_angle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

// From 350 towards 10 the difference is +20, so t = 0.5 gives 360; the result is not wrapped.
float lerp_angle(float a, float b, float t) { return a + eng::delta_angle(a, b) * eng::clamp01(t); }

eng::Quat pitch_yaw(float pitch, float yaw) { return eng::Quat::from_euler({pitch, yaw, 0}); }

}  // namespace game
