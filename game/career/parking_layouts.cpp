#include "game/career/parking_layouts.h"

#include <algorithm>
#include <cmath>

namespace game {
using eng::Vec3;
namespace {

using K = LayoutPropKind;
using H = HazardKind;

// Levels 1 to 20: straight runs first, then bends, U-turns and ramps, and from
// level 10 on hazards across the way, with longer tours as the clock allows.
const std::vector<ParkingLayout> kSettingLayouts = {
    // 1 (10 s): straight down the lane.
    {{{0, 0}, {0, 30}}, 7, 3.6f, false, {{K::cone, {-1.6f, 14}}, {K::cone, {1.6f, 18}}}, {}, {}},
    // 2 (10 s): a gentle jog to the right.
    {{{0, 0}, {0, 10}, {5, 20}, {5, 31}}, 8, 3.6f, false, {{K::crate, {-2.2f, 22}}}, {}, {}},
    // 3 (10 s): one right turn into a side bay.
    {{{0, 0}, {0, 18}, {15, 18}}, 8, 3.6f, true, {{K::tyres, {5.5f, 11}}}, {}, {}},
    // 4 (15 s): left, then right.
    {{{0, 0}, {0, 14}, {-12, 14}, {-12, 33}}, 7, 3.5f, true, {{K::pillar, {-5, 8}}, {K::pillar, {-8, 22}}}, {}, {}},
    // 5 (30 s): a slalom between parked cars.
    {{{0, 0}, {0, 16}, {11, 28}, {0, 42}, {-11, 54}, {0, 66}, {0, 78}},
     8,
     3.6f,
     true,
     {{K::parked_car, {-6, 28}, 0},
      {K::parked_car, {6, 42}, 0},
      {K::parked_car, {-3.5f, 54}, 0},
      {K::barrier, {6, 66}, 90}},
     {},
     {}},
    // 6 (15 s): a U-turn round a wall.
    {{{0, 0}, {0, 24}, {14, 24}, {14, 7}}, 7, 3.4f, true, {{K::wall, {7, 10}, 0}, {K::wall, {7, 14}, 0}}, {}, {}},
    // 7 (20 s): round the block and in at an angle.
    {{{0, 0}, {0, 16}, {11, 16}, {11, 34}, {1, 44}},
     6,
     3.4f,
     true,
     {{K::parked_car, {5.5f, 6}, 90}, {K::crate, {16, 26}}, {K::crate, {16.6f, 27.2f}}},
     {},
     {}},
    // 8 (20 s): over the ramp deck.
    {{{0, 0}, {0, 48}},
     7,
     3.4f,
     true,
     {{K::ramp, {0, 14}, 180}, {K::ramp, {0, 20}, 0}, {K::barrier, {-4.4f, 20}, 0}, {K::barrier, {4.4f, 20}, 0}},
     {},
     {}},
    // 9 (10 s): a tight left into the corner bay.
    {{{0, 0}, {0, 13}, {-14, 13}}, 6, 3.4f, true, {{K::pillar, {4.5f, 13}}}, {}, {}},
    // 10 (25 s): the first barrier.
    {{{0, 0}, {0, 30}, {16, 30}, {16, 50}}, 7, 3.4f, true, {{K::wall, {8, 22}, 90}}, {{H::barrier, 18}}, {}},
    // 11 (30 s): spikes on the straight, then the dog-leg.
    {{{0, 0}, {0, 22}, {-14, 22}, {-14, 42}, {0, 42}},
     6,
     3.3f,
     true,
     {{K::parked_car, {-7, 32}, 90}},
     {{H::spikes, 14}},
     {}},
    // 12 (40 s): a half barrier and a hydraulic ramp on the long loop.
    {{{0, 0}, {0, 32}, {20, 32}, {20, 4}, {36, 4}},
     7,
     3.3f,
     true,
     {{K::wall, {10, 18}, 0}, {K::wall, {10, 22}, 0}, {K::tyres, {28, 14}}},
     {{H::half, 20}, {H::hydra, 62}},
     {}},
    // 13 (35 s): the roller door and the barrier.
    {{{0, 0}, {0, 26}, {-18, 26}, {-18, 52}},
     7,
     3.3f,
     true,
     {{K::parked_car, {-9, 18}, 90}, {K::pillar, {-10, 34}}},
     {{H::lift, 14}, {H::barrier, 56}},
     {}},
    // 14 (25 s): the hydraulic ramp and the falling crates.
    {{{0, 0}, {0, 40}, {12, 52}}, 8, 3.3f, true, {{K::cone, {-1.4f, 30}}}, {{H::hydra, 20}}, {{34, 1}}},
    // 15 (60 s): the grand tour.
    {{{0, 0}, {0, 30}, {25, 30}, {25, 60}, {0, 60}, {0, 86}},
     8,
     3.3f,
     true,
     {{K::wall, {12, 45}, 90}, {K::parked_car, {12, 52}, 90}, {K::tyres, {-5, 40}}},
     {{H::barrier, 18}, {H::spikes, 44}, {H::half, 78}, {H::hydra, 108}},
     {}},
    // 16 (40 s): chicane and door.
    {{{0, 0}, {0, 20}, {15, 35}, {15, 60}, {0, 72}},
     7,
     3.2f,
     true,
     {{K::parked_car, {5, 14}, 0}, {K::pillar, {9, 48}}},
     {{H::spikes, 12}, {H::lift, 48}},
     {}},
    // 17 (50 s): three hazards round the back of the lot.
    {{{0, 0}, {0, 30}, {-20, 30}, {-20, 56}, {5, 56}, {5, 76}},
     7,
     3.2f,
     true,
     {{K::wall, {-10, 43}, 90}, {K::crate, {-26, 44}}, {K::parked_car, {-4, 66}, 0}},
     {{H::barrier, 16}, {H::hydra, 56}, {H::half, 88}},
     {}},
    // 18 (70 s): the long way, everything at once.
    {{{0, 0}, {0, 25}, {22, 25}, {22, 50}, {-5, 50}, {-5, 75}, {15, 75}, {15, 92}},
     7,
     3.2f,
     true,
     {{K::wall, {11, 37}, 90}, {K::wall, {8, 62}, 90}, {K::tyres, {28, 60}}},
     {{H::barrier, 14}, {H::spikes, 40}, {H::lift, 66}, {H::half, 98}, {H::hydra, 128}},
     {{112, -1}}},
    // 19 (50 s): out and back along the side.
    {{{0, 0}, {0, 35}, {-18, 35}, {-18, 10}, {-34, 10}},
     7,
     3.2f,
     true,
     {{K::wall, {-9, 22}, 0}, {K::wall, {-9, 26}, 0}, {K::parked_car, {-26, 4}, 90}},
     {{H::half, 18}, {H::barrier, 48}, {H::spikes, 68}},
     {}},
    // 20 (55 s): the final run.
    {{{0, 0}, {0, 20}, {12, 32}, {12, 60}, {-8, 72}, {-8, 90}},
     7,
     3.2f,
     true,
     {{K::pillar, {5, 40}}, {K::parked_car, {18, 46}, 0}, {K::tyres, {-2, 64}}},
     {{H::spikes, 12}, {H::hydra, 44}, {H::barrier, 64}, {H::lift, 96}},
     {{82, 1}}},
};

// Levels 21 to 30: the first ten levels' clocks with narrower lanes, more parked
// cars and a hazard on almost every run.
const std::vector<ParkingLayout> kAddedLayouts = {
    // 21 (10 s): a barrier across the straight.
    {{{0, 0}, {0, 34}}, 7, 3.1f, true, {{K::parked_car, {-4.4f, 10}, 0}}, {{H::barrier, 20}}, {}},
    // 22 (10 s): the jog past the spikes.
    {{{0, 0}, {0, 12}, {-6, 22}, {-6, 33}}, 8, 3.1f, true, {{K::tyres, {4, 14}}}, {{H::spikes, 7, 9}}, {}},
    // 23 (10 s): half barrier before the turn.
    {{{0, 0}, {0, 18}, {15, 18}}, 8, 3.1f, true, {{K::pillar, {-4.5f, 18}}}, {{H::half, 9, 9}}, {}},
    // 24 (15 s): a hydraulic ramp on the diagonal.
    {{{0, 0}, {0, 14}, {12, 26}, {12, 42}}, 8, 3.1f, true, {{K::parked_car, {-4, 20}, 45}}, {{H::hydra, 22}}, {}},
    // 25 (30 s): three hazards on the snake.
    {{{0, 0}, {0, 20}, {-15, 35}, {-15, 55}, {0, 70}, {0, 86}},
     8,
     3.1f,
     true,
     {{K::parked_car, {-5, 45}, 0}, {K::crate, {5, 32}}},
     {{H::barrier, 12}, {H::lift, 50}, {H::spikes, 84}},
     {}},
    // 26 (15 s): the U-turn behind the barrier.
    {{{0, 0}, {0, 25}, {14, 25}, {14, 9}},
     7,
     3.1f,
     true,
     {{K::wall, {7, 12}, 0}, {K::wall, {7, 16}, 0}},
     {{H::barrier, 12}},
     {}},
    // 27 (20 s): ramp, then the half barrier.
    {{{0, 0}, {0, 30}, {16, 30}, {16, 48}},
     7,
     3.1f,
     true,
     {{K::ramp, {0, 10}, 180}, {K::ramp, {0, 16}, 0}, {K::parked_car, {8, 38}, 90}},
     {{H::half, 40}},
     {}},
    // 28 (20 s): hydraulics, crates and spikes.
    {{{0, 0}, {0, 16}, {-12, 28}, {-12, 50}},
     8,
     3.1f,
     true,
     {{K::pillar, {4, 26}}},
     {{H::hydra, 10, 9}, {H::spikes, 40}},
     {{30, -1}}},
    // 29 (10 s): spikes at the corner bay.
    {{{0, 0}, {0, 14}, {13, 14}}, 7, 3.1f, true, {{K::tyres, {-4.5f, 12}}}, {{H::spikes, 7, 9}}, {}},
    // 30 (25 s): the gauntlet.
    {{{0, 0}, {0, 20}, {18, 20}, {18, 40}, {0, 40}},
     7,
     3.0f,
     true,
     {{K::wall, {9, 30}, 90}, {K::parked_car, {24, 30}, 0}},
     {{H::barrier, 12}, {H::lift, 36}, {H::half, 58}},
     {}},
};

Vec3 on_ground(eng::Vec2 p) { return {p.x, 0, p.y}; }

// Appends an arc from the tangent point on leg a->b to the tangent point on
// b->c, of radius r, to `out`.
void round_corner(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, float r, float step) {
  const Vec3 d1 = (b - a).normalized(), d2 = (c - b).normalized();
  const float turn = std::acos(std::clamp(d1.x * d2.x + d1.z * d2.z, -1.0f, 1.0f));
  if (turn < 1e-3f) {
    out.push_back(b);
    return;
  }
  const float cut_max = 0.45f * std::min((b - a).length(), (c - b).length());
  float cut = r * std::tan(turn / 2);
  if (cut > cut_max) {
    cut = cut_max;
    r = cut / std::tan(turn / 2);
  }
  const Vec3 p1 = b - d1 * cut;
  const float side = d1.x * d2.z - d1.z * d2.x > 0 ? -1.0f : 1.0f;  // right turn when negative cross
  const Vec3 right{d1.z, 0, -d1.x};
  const Vec3 centre = p1 + right * (side * r);
  const int n = std::max(2, static_cast<int>(std::ceil(r * turn / step)));
  const float a0 = std::atan2(p1.x - centre.x, p1.z - centre.z);
  for (int i = 0; i <= n; ++i) {
    const float ang = a0 + side * turn * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({centre.x + r * std::sin(ang), 0, centre.z + r * std::cos(ang)});
  }
}

void sample_segment(std::vector<Vec3>& out, Vec3 from, Vec3 to, float step) {
  const float len = (to - from).length();
  const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
  for (int i = 1; i <= n; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
}

}  // namespace

std::span<const ParkingLayout> setting_layouts() { return kSettingLayouts; }
std::span<const ParkingLayout> added_layouts() { return kAddedLayouts; }

float heading_of(Vec3 a, Vec3 b) { return std::atan2(b.x - a.x, b.z - a.z) * eng::kRadToDeg; }

std::vector<Vec3> drive_line(const ParkingLayout& layout, float step) {
  std::vector<Vec3> corners;
  const auto& r = layout.route;
  if (r.empty()) return corners;
  corners.push_back(on_ground(r.front()));
  for (std::size_t i = 1; i + 1 < r.size(); ++i) {
    round_corner(corners, on_ground(r[i - 1]), on_ground(r[i]), on_ground(r[i + 1]), layout.corner_radius, step);
  }
  if (r.size() > 1) corners.push_back(on_ground(r.back()));
  std::vector<Vec3> line{corners.front()};
  for (std::size_t i = 1; i < corners.size(); ++i) sample_segment(line, corners[i - 1], corners[i], step);
  return line;
}

float line_length(const std::vector<Vec3>& line) {
  float total = 0;
  for (std::size_t i = 1; i < line.size(); ++i) total += (line[i] - line[i - 1]).length();
  return total;
}

LinePose pose_along(const std::vector<Vec3>& line, float station) {
  if (line.size() < 2) return {line.empty() ? Vec3{} : line.front(), 0};
  float left = std::max(0.0f, station);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float seg = (line[i] - line[i - 1]).length();
    if (left <= seg || i + 1 == line.size()) {
      const float t = seg > 0 ? std::min(1.0f, left / seg) : 0;
      return {line[i - 1] + (line[i] - line[i - 1]) * t, heading_of(line[i - 1], line[i])};
    }
    left -= seg;
  }
  return {line.back(), 0};
}

}  // namespace game
