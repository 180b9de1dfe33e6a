/*
 * Recomputes each child wheel's spring, damper, force point and travel from the mass it carries.
 * start looks up the body whose centre of mass tune_wheel reads; without one, that height counts
 * as 0.
 */
#include "game/effects/easy_suspension.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_collider.h"

namespace game {

void EasySuspension::register_operations(eng::OperationTable& ops) {
  ops.add("on_brake_suspen", &EasySuspension::on_brake_suspen);
}

void EasySuspension::start() {
  instance = eng::Ref<EasySuspension>(*this);
  m_Rigidbody = eng::Ref<eng::Rigidbody>(game_object().get<eng::Rigidbody>());
}

void EasySuspension::tune() {
  for (eng::WheelCollider* w : game_object().get_all_in_children<eng::WheelCollider>()) tune_wheel(*w);
}

void EasySuspension::tune_wheel(eng::WheelCollider& w) const {
  const float m = w.sprung_mass > 0 ? w.sprung_mass : w.effective_sprung_mass();
  if (m <= 0) return;
  const float t = w.suspension_spring.target_position;
  // With the default settings and m = 300, k is 100 × 300 = 30000 and the damper 2 × 0.8 × 3000 =
  // 4800.
  const float k = naturalFrequency * naturalFrequency * m;
  w.suspension_spring = {k, 2 * dampingRatio * std::sqrt(k * m), t};

  const float com_y = m_Rigidbody ? m_Rigidbody->center_of_mass().y : 0;
  const float wheel_y = transform().inverse_transform_point(w.transform().position()).y;
  w.force_app_point_distance = com_y - wheel_y + w.radius - forceShift;
  // Both t and k are divisors, so a zero in either keeps the old travel.
  if (t > 0 && setSuspensionDistance && k > 0) w.suspension_distance = m * eng::Physics::gravity.length() / (k * t);
}

}  // namespace game
