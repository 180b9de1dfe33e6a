/*
 * Turns revs into crank torque along a piecewise linear curve and a gear number into a signed
 * ratio, reading the engine's settings without changing them.
 */
#include "engine/vehicle/car_engine.h"

#include <algorithm>

namespace eng {

float CarEngine::torque_at(float rpm) const {
  if (torque_curve.empty() || max_rpm <= 0) return max_torque;
  const float f = std::clamp(rpm / max_rpm, 0.0f, 1.0f);
  if (f <= torque_curve.front().rpm_fraction) return max_torque * torque_curve.front().torque_fraction;
  // Points must ascend in rpm_fraction, because the first one at or above f ends the search. With
  // the defaults, 3900 rpm gives f = 0.6 and t = 0.6, so 0.968 of 300, about 290 N·m.
  for (std::size_t i = 1; i < torque_curve.size(); ++i) {
    const TorquePoint& a = torque_curve[i - 1];
    const TorquePoint& b = torque_curve[i];
    if (f <= b.rpm_fraction) {
      const float span = b.rpm_fraction - a.rpm_fraction;
      const float t = span > 0 ? (f - a.rpm_fraction) / span : 1.0f;
      return max_torque * (a.torque_fraction + (b.torque_fraction - a.torque_fraction) * t);
    }
  }
  return max_torque * torque_curve.back().torque_fraction;
}

float CarEngine::gear_ratio(int gear) const {
  if (gear < 0) return -reverse_ratio;
  if (gear == 0 || gear > gear_count()) return 0;
  return gear_ratios[static_cast<std::size_t>(gear - 1)];
}

}  // namespace eng
