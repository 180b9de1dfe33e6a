#include "engine/vehicle/key_steering.h"

#include <algorithm>
#include <cmath>

namespace eng {

float KeySteering::lock_at(float speed_kmh) {
  const float t = std::clamp((std::fabs(speed_kmh) - kFullLockKmh) / (kReducedLockKmh - kFullLockKmh), 0.0f, 1.0f);
  return 1 + (kLockAtSpeed - 1) * t;
}

float KeySteering::step(float keys, float dt, float speed_kmh) {
  const float goal = std::clamp(keys, -1.0f, 1.0f) * lock_at(speed_kmh);
  float left = std::max(0.0f, dt);
  // Towards the centre first (at the return rate) when the goal lies on the
  // other side of it or nearer to it; then out to the goal at the rise rate.
  const bool crossing = value_ != 0 && (goal == 0 || (goal > 0) != (value_ > 0));
  if (crossing || std::fabs(goal) < std::fabs(value_)) {
    const float stop = crossing ? 0.0f : goal;
    const float needed = std::fabs(value_ - stop) * kReturnSeconds;
    if (left < needed) {
      value_ += (stop > value_ ? 1.0f : -1.0f) * left / kReturnSeconds;
      return value_;
    }
    value_ = stop;
    left -= needed;
  }
  const float step = left / kRiseSeconds;
  value_ = goal > value_ ? std::min(goal, value_ + step) : std::max(goal, value_ - step);
  return value_;
}

}  // namespace eng
