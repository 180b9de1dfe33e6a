#pragma once
// The six race tracks as data, and the geometry every part of a race takes from
// the same centre line: the road's points (position, heading, width, height and
// banking), the start grid, the finish gate, the computer's waypoint lines and
// the braking zones before the corners.
//
// A track is a closed loop given as the corners of a polygon on the ground, each
// rounded by an arc of its own radius (so no corner is tighter than the data
// says) and carrying the road's height there and how far the road leans into
// it. Height runs smoothly from corner to corner; banking rises into each arc
// and falls away after it. The line starts (distance 0) halfway along the
// straight from the first corner to the second, where the grid stands; a race is
// one lap, ending at the finish gate kFinishBeforeGrid metres before the grid.
//
// Tracks 0 to 3 are solo tracks (the player against the clock; 2 and 3 have
// moving obstacles); 4 and 5 are raced against the computer's car.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

enum class TrackLook { city, coast, forest, desert, night, stadium };

struct TrackCorner {
  float x = 0, z = 0;  // the polygon's corner on the ground, metres
  float radius = 30;   // of the arc that rounds it
  float height = 0;    // of the road at the corner, metres above the ground
  float bank = 0;      // degrees the road leans into the corner's arc
};

// A moving obstacle: a block sliding across the road, `at` metres along the line,
// `reach` metres either side of the centre, at `speed` m/s.
struct HurdleRow {
  float at = 0;
  float reach = 4;
  float speed = 3;
};

struct TrackRow {
  std::string_view name;
  TrackLook look;
  float width;  // asphalt, kerb to kerb
  bool racing;  // against the computer: no clock
  std::vector<TrackCorner> corners;
  std::vector<HurdleRow> hurdles;
};

inline constexpr int kTrackCount = 6;
const std::array<TrackRow, kTrackCount>& race_tracks();

// How far before the grid the finish gate stands.
inline constexpr float kFinishBeforeGrid = 14;

struct LinePoint {
  eng::Vec3 position;   // on the road's surface, centre
  eng::Vec3 forward;    // unit, along the ground
  eng::Vec3 right;      // unit, across the road surface (banking included)
  float s = 0;          // metres from the grid along the line
  float curvature = 0;  // 1 / radius, 0 on straights, positive turning right
  float bank = 0;       // degrees, positive lowers the right edge
};

struct TrackLine {
  std::vector<LinePoint> points;  // closed: the last joins the first
  float length = 0;
  float width = 8;
  // The point `s` metres along (wrapping round the loop), interpolated.
  LinePoint at(float s) const;
};

// The centre line sampled about every `spacing` metres.
TrackLine sample_line(const TrackRow& row, float spacing = 4);

struct GridPose {
  eng::Vec3 position;  // on the road
  float yaw = 0;       // degrees, 0 facing +z
};
// Grid slots two abreast: slot 0 on the left of the first row (the player),
// slot 1 on its right (the computer), then row after row behind them.
GridPose grid_slot(const TrackLine& line, int slot);
// Where the finish gate spans the road.
GridPose finish_gate(const TrackLine& line);

// Points for the computer to drive through, `spacing` metres apart, `lateral`
// metres right of the centre, from the grid round to just past the finish gate.
std::vector<eng::Vec3> waypoint_line(const TrackLine& line, float lateral = 0, float spacing = 8);

// A stretch of road before (and into) a corner where the computer brakes.
struct BrakeZoneRow {
  float from_s = 0, to_s = 0;
  float corner_kmh = 0;  // the speed the corner allows
  float braking = 0;     // brake demand inside the zone
  float engine = 0;      // engine torque inside the zone
};
std::vector<BrakeZoneRow> brake_zones(const TrackLine& line);

// The yaw, degrees, of a direction on the ground (0 facing +z, 90 facing +x).
float yaw_of(eng::Vec3 forward);

}  // namespace game
