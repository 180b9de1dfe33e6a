/*
 * Rates the roster cars against each other by scaling raw physical figures to the best value found
 * for each bar. The whole table is worked out on first use and then kept, so later changes to a
 * spec do not reach it.
 */
#include "game/garage/car_performance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/garage/car_templates.h"

namespace game::garage {

namespace {

constexpr float kLeast = 0.12f;

Performance raw_figures(const CarTemplate& t) {
  const eng::CarSpec s = spec_of(t);
  // The bonus favours all-wheel drive: 430 torque at 2100 kg gives about 0.205 without it and
  // 0.235 with it.
  const float traction = s.drivetrain == eng::Drivetrain::all ? 1.15f : 1.0f;
  return {s.top_speed_kmh, s.max_torque * traction / s.mass, s.grip / std::sqrt(s.mass),
          s.grip * s.track / s.wheel_base / (1 + s.centre_of_mass_height)};
}

std::array<Performance, kRosterSize> roster_figures() {
  std::array<Performance, kRosterSize> all{};
  Performance best;
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i] = raw_figures(car_templates()[i]);
    best.speed = std::max(best.speed, all[i].speed);
    best.acceleration = std::max(best.acceleration, all[i].acceleration);
    best.brake = std::max(best.brake, all[i].brake);
    best.handling = std::max(best.handling, all[i].handling);
  }
  // Runs only after the first loop has seen the whole roster, since the divisor must be final. A
  // speed of 145 against a best of 290 gives 0.5; a share of 0.05 is raised to 0.12.
  auto share = [](float v, float top) { return std::clamp(v / top, kLeast, 1.0f); };
  for (Performance& p : all) {
    p = {share(p.speed, best.speed), share(p.acceleration, best.acceleration), share(p.brake, best.brake),
         share(p.handling, best.handling)};
  }
  return all;
}

}  // namespace

Performance performance_of(int car_index) {
  static const std::array<Performance, kRosterSize> figures = roster_figures();
  if (car_index < 0 || car_index >= kRosterSize) return {};
  return figures[static_cast<std::size_t>(car_index)];
}

}  // namespace game::garage
