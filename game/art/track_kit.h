#pragma once
// The track kit: roads generated from a centre line and the pieces levels are
// dressed with. Every piece is a closed, vertex-coloured mesh standing on the
// ground at its origin (y = 0), drawn with the shared "kit" material. Names:
//   "kit/road_straight" (20 m), "kit/road_curve" (a quarter turn of radius 20 m),
//   "kit/barrier", "kit/half_barrier", "kit/cone", "kit/wall", "kit/parking_bay",
//   "kit/flag", "kit/building_0".."kit/building_2", "kit/tree", "kit/pine",
//   "kit/ramp", "kit/lift", "kit/spikes", "kit/ground".
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace game::art {

struct RoadStyle {
  float width = 8;  // asphalt, kerb to kerb
  float kerb_width = 0.8f;
  int lanes = 2;        // dashed lines between lanes
  float dash = 3;       // length of a dash and of the gap after it
  bool closed = false;  // the centre line is a loop
  // When given, one per centre point: the unit direction across the road to the
  // right there (tilted for banking). Otherwise level, square to the line.
  std::vector<eng::Vec3> across;
};

// A road along `centre` (points in order, at least two; their height lifts the
// road off the ground). Where the line runs straight and even the points between
// are dropped (within a centimetre), so a finely sampled straight is one piece.
// Submeshes: 0 asphalt, 1 kerbs (red and white blocks of about 1.5 m, a whole
// number of them to each piece of line, sloping down from the asphalt's edge),
// 2 painted lines.
std::shared_ptr<eng::Mesh> build_road(std::string name, const std::vector<eng::Vec3>& centre,
                                      const RoadStyle& style = {});

// Points along a circular arc on the ground (degrees, counter-clockwise seen
// from above, starting at `start`).
std::vector<eng::Vec3> arc_points(eng::Vec3 centre, float radius, float from_degrees, float to_degrees, int segments);

std::vector<std::shared_ptr<eng::Mesh>> build_track_kit();

}  // namespace game::art
