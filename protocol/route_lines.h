#pragma once
// Where each online route's halfway and finish lines lie, for the server to
// witness a finish: a driver's finish is taken only when its car was seen to
// cross the halfway line and then the finish line, both in the race direction,
// each no sooner than a car at kMaxCarSpeed could get there. The game lays the
// same lines from its tracks (a test holds the two together).
#include <cstdint>
#include <span>

namespace protocol {

// Faster than any car of the game goes, downhill included.
inline constexpr float kMaxCarSpeed = 120;  // m/s
inline constexpr int kRouteCount = 5;

// A line across the road on the ground: its middle, the race direction there
// (unit, on the ground) and how far it reaches to either side.
struct GroundLine {
  float x = 0, y = 0, z = 0;
  float forward_x = 0, forward_z = 1;
  float half_width = 10;
};

struct RouteLines {
  GroundLine halfway, finish;
  float grid_to_halfway = 0;    // metres along the route
  float halfway_to_finish = 0;  // metres along the route
};

// The lines of a route, or nothing for a number that is not a route.
const RouteLines* route_lines(int route);

// Whether a car that moved from (x0, z0) to (x1, z1) crossed the line going
// the race's way.
bool crosses_forward(const GroundLine& line, float x0, float z0, float x1, float z1);

// What the server saw of one car from its states: where it was last, when its
// first state came, and whether it crossed the halfway line and then the
// finish line, each the race's way and no sooner than a car can. One or two
// segment tests a state.
class FinishTrail {
 public:
  // The car seen at (x, z) on the ground at `now_us`, server time.
  void see(const RouteLines& lines, float x, float z, std::uint64_t now_us);
  // The record of a state, when it starts with a position.
  void see(const RouteLines& lines, std::span<const std::uint8_t> record, std::uint64_t now_us);
  bool finished() const { return finished_; }

 private:
  bool seen_ = false, halfway_ = false, finished_ = false;
  float x_ = 0, z_ = 0;
  std::uint64_t first_us_ = 0, halfway_us_ = 0;
};

}  // namespace protocol
