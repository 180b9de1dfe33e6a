#include "protocol/route_lines.h"

#include <cmath>

#include "protocol/car_state.h"

namespace protocol {
namespace {

// Routes 0 to 4 as the game lays them (see tests/online/route_lines_test.cpp).
constexpr RouteLines kRoutes[kRouteCount] = {
    // halfway line, finish line, metres grid to halfway, metres halfway to finish
    {{293.41f, 1.27f, 102.62f, 0.1047f, -0.9945f, 11.5f},
     {0.00f, 0.00f, 72.72f, 0.0000f, 1.0000f, 11.5f},
     606.3f,
     606.3f},
    {{200.00f, 0.00f, 132.00f, 0.0000f, -1.0000f, 13.0f},
     {0.00f, 0.00f, 111.00f, 0.0000f, 1.0000f, 13.0f},
     691.5f,
     691.5f},
    {{239.95f, 0.00f, 68.58f, 0.0264f, -0.9997f, 11.0f},
     {0.00f, 0.00f, 56.00f, 0.0000f, 1.0000f, 11.0f},
     463.0f,
     463.0f},
    {{305.81f, 0.20f, 154.88f, -0.1644f, -0.9864f, 11.5f},
     {0.00f, 1.34f, 88.55f, 0.0000f, 1.0000f, 11.5f},
     689.1f,
     689.1f},
    {{164.14f, 1.68f, 29.65f, 0.7474f, -0.6644f, 10.8f},
     {0.00f, 1.23f, 25.14f, 0.0000f, 1.0000f, 10.8f},
     485.3f,
     485.3f},
};

}  // namespace

const RouteLines* route_lines(int route) { return route >= 0 && route < kRouteCount ? &kRoutes[route] : nullptr; }

bool crosses_forward(const GroundLine& line, float x0, float z0, float x1, float z1) {
  // Signed distances ahead of the line, before and after: from behind to ahead.
  const float before = (x0 - line.x) * line.forward_x + (z0 - line.z) * line.forward_z;
  const float after = (x1 - line.x) * line.forward_x + (z1 - line.z) * line.forward_z;
  if (!(before < 0 && after >= 0)) return false;
  // Where the move meets the line, across the road from its middle.
  const float t = before / (before - after);
  const float cx = x0 + (x1 - x0) * t - line.x, cz = z0 + (z1 - z0) * t - line.z;
  const float across = cx * -line.forward_z + cz * line.forward_x;
  return std::abs(across) <= line.half_width;
}

namespace {
// Microseconds a car needs at least to cover `metres`.
std::uint64_t least_us(float metres) { return static_cast<std::uint64_t>(metres / kMaxCarSpeed * 1e6f); }
}  // namespace

void FinishTrail::see(const RouteLines& lines, float x, float z, std::uint64_t now_us) {
  if (finished_) return;
  if (!seen_) {
    seen_ = true;
    first_us_ = now_us;
  } else if (!halfway_) {
    if (crosses_forward(lines.halfway, x_, z_, x, z) && now_us - first_us_ >= least_us(lines.grid_to_halfway)) {
      halfway_ = true;
      halfway_us_ = now_us;
    }
  } else if (crosses_forward(lines.finish, x_, z_, x, z) && now_us - halfway_us_ >= least_us(lines.halfway_to_finish)) {
    finished_ = true;
  }
  x_ = x;
  z_ = z;
}

void FinishTrail::see(const RouteLines& lines, std::span<const std::uint8_t> record, std::uint64_t now_us) {
  if (const auto p = car_state_position(record)) see(lines, (*p)[0], (*p)[2], now_us);
}

}  // namespace protocol
