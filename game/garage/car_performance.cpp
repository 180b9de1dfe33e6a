/*
 * Turns the road-test figures into bar lengths in two passes: one collects each car's raw figures
 * and the best of each kind, the next divides by that best. The table is built on the first
 * request and only looked up afterwards.
 */
#include "game/garage/car_performance.h"

#include <algorithm>
#include <array>

#include "game/garage/car_figures.h"

namespace game::garage {

namespace {

// No present figure gets this low: the shortest bar is the Fiat's acceleration, 2.8 / 12.2, about
// 0.23.
constexpr float kLeast = 0.12f;

// Larger is better for every raw figure: times and distances are turned over.
Performance raw_figures(int car_index) {
  const RoadTest r = measured_figures(car_index);
  return {r.top_kmh, 1 / r.zero_to_100_s, 1 / r.brake_100_m, r.grip_g};
}

std::array<Performance, kRosterSize> roster_figures() {
  std::array<Performance, kRosterSize> all{};
  Performance best;
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i] = raw_figures(static_cast<int>(i));
    best.speed = std::max(best.speed, all[i].speed);
    best.acceleration = std::max(best.acceleration, all[i].acceleration);
    best.brake = std::max(best.brake, all[i].brake);
    best.handling = std::max(best.handling, all[i].handling);
  }
  // Needs the finished maxima, so it cannot be merged into the loop above.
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
