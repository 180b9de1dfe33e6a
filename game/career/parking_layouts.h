#pragma once
// The parking layouts: one row of data per level, turned into objects by the
// parking scene builder. A layout is a route on the ground from the start
// (facing along its first leg) to the bay at its last point (the bay faces along
// the last leg), the lane's half width, the props that line and block the way,
// and the hazards placed across the route.
//
// The same twenty layouts (levels 1 to 20) are played in each of the four
// settings; the added-levels scene plays its own ten (levels 21 to 30).
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace game {

enum class LayoutPropKind { cone, barrier, wall, parked_car, crate, ramp, pillar, tyres };
enum class HazardKind { barrier, half, spikes, hydra, lift };

struct LayoutProp {
  LayoutPropKind kind;
  eng::Vec2 at;   // x, z on the ground
  float yaw = 0;  // degrees; 0 faces +z
};

// A hazard sits across the route `station` metres along it, and starts moving
// when the car crosses `trigger_ahead` metres before it.
struct LayoutHazard {
  HazardKind kind;
  float station;
  float trigger_ahead = 12;
};

// Crates thrown across the way from beside the route when the car passes.
struct LayoutThrow {
  float station;
  float side = 1;  // +1 thrown from the right of the route, -1 from the left
};

struct ParkingLayout {
  std::vector<eng::Vec2> route;  // corners, start first, bay centre last
  float corner_radius = 7;
  float half_width = 3.4f;  // lane edge to the centre line, where the cones stand
  bool neighbours = true;   // parked cars in the bays either side of the spot
  std::vector<LayoutProp> props;
  std::vector<LayoutHazard> hazards;
  std::vector<LayoutThrow> throws;
};

// Levels 1 to 20, in order.
std::span<const ParkingLayout> setting_layouts();
// Levels 21 to 30, in order.
std::span<const ParkingLayout> added_layouts();

// The line a car follows: the route with every corner rounded by an arc of the
// layout's radius (smaller where the legs are short), sampled every `step`
// metres, start first.
std::vector<eng::Vec3> drive_line(const ParkingLayout& layout, float step = 1.0f);
// Position and heading (degrees, 0 along +z) at `station` metres along a line.
struct LinePose {
  eng::Vec3 at;
  float yaw = 0;
};
LinePose pose_along(const std::vector<eng::Vec3>& line, float station);
float line_length(const std::vector<eng::Vec3>& line);
// Heading in degrees of the direction from a to b (0 along +z, 90 along +x).
float heading_of(eng::Vec3 a, eng::Vec3 b);

}  // namespace game
