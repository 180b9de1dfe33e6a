#pragma once
// Engine and gearbox of a car: a torque curve over revs, gear ratios with an
// automatic shift, and the revs that follow the driven wheels.
#include <vector>

namespace eng {

struct TorquePoint {
  float rpm_fraction;     // of max_rpm
  float torque_fraction;  // of max_torque
};

struct CarEngine {
  float max_torque = 300;  // N·m at the crank, at the curve's peak
  float idle_rpm = 800;
  float max_rpm = 6500;
  std::vector<TorquePoint> torque_curve{{0.0f, 0.55f}, {0.45f, 0.92f}, {0.7f, 1.0f}, {1.0f, 0.8f}};
  std::vector<float> gear_ratios{3.4f, 2.1f, 1.45f, 1.1f, 0.87f};
  float reverse_ratio = 3.2f;
  float final_drive = 3.7f;
  float efficiency = 0.85f;
  float shift_up_fraction = 0.88f;    // of max_rpm
  float shift_down_fraction = 0.42f;  // of max_rpm
  float shift_time = 0.25f;           // seconds without drive while shifting
  // Engine braking: with the throttle off and a gear engaged, the engine drags
  // the driven wheels with this fraction of max_torque at the crank at max_rpm,
  // less in proportion at lower revs (none at idle).
  float engine_braking = 0.16f;

  // Torque at the crank for revs at full throttle (the curve between its points).
  float torque_at(float rpm) const;
  float gear_ratio(int gear) const;  // gear -1 reverse, 0 neutral, 1.. forward
  int gear_count() const { return static_cast<int>(gear_ratios.size()); }
};

}  // namespace eng
