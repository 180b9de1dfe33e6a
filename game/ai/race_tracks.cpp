/*
 * Holds the tracks as corner tables and derives from them what a race needs. sample_line rounds
 * the corners into arcs, walks the loop once to lay points with their distance s, then fills in
 * heights and banking from those distances. Grid slots, the finish gate and waypoints are placed
 * by asking TrackLine::at for a pose at some s, while brake_zones reads the curvature of the
 * points. Distance s is 0 in the middle of the straight between corners 0 and 1 and wraps at the
 * line's length.
 */
#include "game/ai/race_tracks.h"

#include <algorithm>
#include <cmath>

namespace game {

using eng::Vec3;

// The rows are built on the first call and then shared by reference. A row's position is the track
// number that ladder_track and fallback_track return, so reordering rows would move races to other
// tracks.
const std::array<TrackRow, kTrackCount>& race_tracks() {
  // Corners: x, z, radius, height, bank. The first two corners end the main straight.
  static const std::array<TrackRow, kTrackCount> rows{{
      {"Downtown Blocks",
       TrackLook::city,
       10,
       false,
       {{0, -60, 25}, {0, 200, 25}, {160, 200, 22, 2}, {160, 90, 20, 2}, {240, 90, 22}, {240, -60, 25}},
       {}},
      {"Harbour Coast",
       TrackLook::coast,
       11,
       false,
       {{0, -100, 45},
        {0, 300, 60, 3, 3},
        {150, 380, 55, 4, 4},
        {330, 300, 50, 2, 3},
        {300, 120, 40},
        {200, 60, 35},
        {220, -120, 45, 0, 3}},
       {}},
      {"Pine Ridge",
       TrackLook::forest,
       9.5f,
       false,
       {{0, -80, 35},
        {0, 160, 30, 3},
        {90, 230, 30, 5, 3},
        {180, 170, 35, 4},
        {130, 60, 30, 2},
        {220, -20, 30, 1, 3},
        {160, -130, 35},
        {60, -150, 30}},
       {{120, 3.2f, 3.5f}, {520, 3.2f, 4}}},
      {"Canyon Run",
       TrackLook::desert,
       12,
       false,
       {{0, -150, 50},
        {0, 450, 60, 2, 5},
        {200, 520, 45, 3},
        {380, 380, 55, 1, 5},
        {300, 50, 50, 1},
        {420, -120, 45},
        {200, -260, 55, 0, 4}},
       {{300, 4, 4}, {1150, 4, 4.5f}, {1650, 4, 4}}},
      {"Night Circuit",
       TrackLook::night,
       11,
       true,
       {{0, -80, 40},
        {0, 260, 35},
        {110, 300, 30, 1},
        {170, 200, 30, 1},
        {280, 230, 35, 2, 3},
        {300, 40, 40, 1, 3},
        {180, -60, 30},
        {90, -160, 35}},
       {}},
      {"Stadium Oval",
       TrackLook::stadium,
       14,
       true,
       {{0, -150, 60, 0, 8}, {0, 400, 60, 0, 8}, {200, 400, 60, 0, 8}, {200, -150, 60, 0, 8}},
       {}},
  }};
  return rows;
}

// x comes first so that 0 degrees faces +z and 90 faces +x.
float yaw_of(Vec3 forward) { return std::atan2(forward.x, forward.z) / eng::kDegToRad; }

namespace {

Vec3 flat_right(Vec3 f) { return {f.z, 0, -f.x}; }

// A corner rounded: where its arc meets the straights, its centre and its turn.
struct Fillet {
  Vec3 in, out, centre;
  float radius = 0;
  float turn = 0;  // radians, positive to the right
};

// The arc meets each straight at radius * tan(turn / 2) from the corner. For a right angle at (0,
// 200) with radius 25, entered along +z and left along +x, that is 25 m: in (0, 175), out (25,
// 200), centre (25, 175). The edge between two corners must be at least as long as their two
// distances together, or the arcs overlap.
Fillet fillet(Vec3 prev, Vec3 at, Vec3 next, float radius) {
  const Vec3 d_in = (at - prev).normalized(), d_out = (next - at).normalized();
  const float side = dot(d_out, flat_right(d_in)) >= 0 ? 1.0f : -1.0f;
  // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents that.
  const float turn = std::acos(std::clamp(dot(d_in, d_out), -1.0f, 1.0f)) * side;
  const float t = radius * std::tan(std::abs(turn) / 2);
  Fillet f;
  f.in = at - d_in * t;
  f.out = at + d_out * t;
  f.centre = f.in + flat_right(d_in) * (radius * side);
  f.radius = radius;
  f.turn = turn;
  return f;
}

// s adds up straight chords between points, so on arcs it runs slightly short of the true length.
struct Walker {
  std::vector<LinePoint> points;
  float s = 0;
  void add(Vec3 p, Vec3 forward, float curvature) {
    if (!points.empty()) s += distance(points.back().position, p);
    LinePoint lp;
    lp.position = p;
    lp.forward = forward;
    lp.s = s;
    lp.curvature = curvature;
    points.push_back(lp);
  }
  // From a to b, without a itself (it is the end of what came before).
  void straight(Vec3 a, Vec3 b, float spacing) {
    const float len = distance(a, b);
    // Rounding up keeps steps no longer than the spacing: 12 m at spacing 5 gives three steps of 4
    // m.
    const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    const Vec3 f = (b - a).normalized();
    for (int i = 1; i <= n; ++i) add(eng::lerp(a, b, static_cast<float>(i) / static_cast<float>(n)), f, 0);
  }
  void arc(const Fillet& f, float spacing) {
    const float len = std::abs(f.turn) * f.radius;
    const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    const Vec3 from = f.in - f.centre;
    const float side = f.turn >= 0 ? 1.0f : -1.0f;
    for (int i = 1; i <= n; ++i) {
      // Turning right (seen from above) is a clockwise turn of the radius vector.
      const float a = -f.turn * static_cast<float>(i) / static_cast<float>(n);
      const float c = std::cos(a), sn = std::sin(a);
      const Vec3 r{from.x * c - from.z * sn, 0, from.x * sn + from.z * c};
      // On a right turn this perpendicular of the radius points backwards, hence the -1; side
      // turns it round for left turns.
      const Vec3 forward = Vec3{-r.z, 0, r.x}.normalized() * side * -1.0f;
      add(f.centre + r, forward, side / f.radius);
    }
  }
};

float smoothstep(float t) { return t * t * (3 - 2 * t); }

// Heights run smoothly between the corners' arc middles.
void lay_heights(std::vector<LinePoint>& pts, float length, const std::vector<float>& mids,
                 const std::vector<float>& heights) {
  const std::size_t n = mids.size();
  for (LinePoint& p : pts) {
    // The corner whose middle lies closest behind p (round the loop).
    std::size_t k = 0;
    float best = 1e30f;
    for (std::size_t i = 0; i < n; ++i) {
      float behind = p.s - mids[i];
      // Wraps over the start: on a 1000 m loop a point at 50 lies 150 m past a middle at 900.
      if (behind < 0) behind += length;
      if (behind < best) {
        best = behind;
        k = i;
      }
    }
    const std::size_t next = (k + 1) % n;
    float span = mids[next] - mids[k];
    float into = p.s - mids[k];
    if (span <= 0) span += length;
    if (into < 0) into += length;
    p.position.y = eng::lerp(heights[k], heights[next], smoothstep(std::clamp(into / span, 0.0f, 1.0f)));
  }
}

constexpr float kBankRamp = 20;  // metres over which banking comes and goes

// Full bank inside the arc, then a linear fade on both sides: with bank 8, a point 5 m past the
// end gets 6. Distances are wrapped to the nearer way round, so a ramp may cross the start.
float bank_at(float s, float length, float from, float to, float bank) {
  auto wrapped = [length](float d) { return d < -length / 2 ? d + length : (d > length / 2 ? d - length : d); };
  const float before = wrapped(from - s), after = wrapped(s - to);
  if (before <= 0 && after <= 0) return bank;
  const float off = std::max(before, after);
  return off >= kBankRamp ? 0 : bank * (1 - off / kBankRamp);
}

}  // namespace

TrackLine sample_line(const TrackRow& row, float spacing) {
  const std::size_t n = row.corners.size();
  std::vector<Fillet> fillets;
  for (std::size_t i = 0; i < n; ++i) {
    const TrackCorner& p = row.corners[(i + n - 1) % n];
    const TrackCorner& c = row.corners[i];
    const TrackCorner& q = row.corners[(i + 1) % n];
    fillets.push_back(fillet({p.x, 0, p.z}, {c.x, 0, c.z}, {q.x, 0, q.z}, c.radius));
  }
  Walker w;
  const Vec3 start = eng::lerp(fillets[0].out, fillets[1 % n].in, 0.5f);
  w.add(start, (fillets[1 % n].in - fillets[0].out).normalized(), 0);
  std::vector<float> mids(n), arc_from(n), arc_to(n);
  Vec3 at = start;
  for (std::size_t k = 1; k <= n; ++k) {
    // Beginning at corner 1 and ending with corner 0 keeps s rising all the way, since the start
    // lies between the two.
    const std::size_t i = k % n;
    w.straight(at, fillets[i].in, spacing);
    arc_from[i] = w.s;
    w.arc(fillets[i], spacing);
    arc_to[i] = w.s;
    mids[i] = (arc_from[i] + arc_to[i]) / 2;
    at = fillets[i].out;
  }
  w.straight(at, start, spacing);
  TrackLine line;
  line.length = w.s;
  line.width = row.width;
  w.points.pop_back();  // the loop's end is its start
  line.points = std::move(w.points);

  std::vector<float> heights(n);
  for (std::size_t i = 0; i < n; ++i) heights[i] = row.corners[i].height;
  lay_heights(line.points, line.length, mids, heights);
  for (LinePoint& p : line.points) {
    for (std::size_t i = 0; i < n; ++i) {
      const float sign = fillets[i].turn >= 0 ? 1.0f : -1.0f;
      const float b = bank_at(p.s, line.length, arc_from[i], arc_to[i], row.corners[i].bank * sign);
      if (b != 0) p.bank = b;
    }
    const float b = p.bank * eng::kDegToRad;
    // A positive bank lowers the right side, which is the inside of a right turn; left turns got a
    // negative sign above.
    p.right = flat_right(p.forward) * std::cos(b) - Vec3::up() * std::sin(b);
  }
  return line;
}

LinePoint TrackLine::at(float s) const {
  if (points.empty()) return {};
  s = std::fmod(s, length);
  if (s < 0) s += length;
  const auto it =
      std::upper_bound(points.begin(), points.end(), s, [](float v, const LinePoint& p) { return v < p.s; });
  // Past the last point upper_bound gives the end, and the modulo pairs the last point with the
  // first. On a 1000 m loop with its last point at 995, s 998 gives span 5, into 3 and t 0.6.
  const std::size_t j = static_cast<std::size_t>(it - points.begin()) % points.size();
  const std::size_t i = (j + points.size() - 1) % points.size();
  const LinePoint& a = points[i];
  const LinePoint& b = points[j];
  float span = b.s - a.s;
  if (span <= 0) span += length;
  float into = s - a.s;
  if (into < 0) into += length;
  const float t = std::clamp(into / span, 0.0f, 1.0f);
  LinePoint p = a;
  p.position = eng::lerp(a.position, b.position, t);
  p.forward = eng::lerp(a.forward, b.forward, t).normalized();
  p.right = eng::lerp(a.right, b.right, t).normalized();
  p.s = s;
  p.curvature = eng::lerp(a.curvature, b.curvature, t);
  p.bank = eng::lerp(a.bank, b.bank, t);
  return p;
}

GridPose grid_slot(const TrackLine& line, int slot) {
  const LinePoint p = line.at(0);
  // Even slots go left and odd ones right, a quarter of the width from the middle: 3 m on a 12 m
  // road.
  const float lateral = (slot % 2 == 0 ? -1.0f : 1.0f) * line.width / 4;
  return {p.position + p.right * lateral, yaw_of(p.forward)};
}

GridPose finish_gate(const TrackLine& line) {
  const LinePoint p = line.at(line.length - kFinishBeforeGrid);
  return {p.position, yaw_of(p.forward)};
}

std::vector<Vec3> waypoint_line(const TrackLine& line, float lateral, float spacing) {
  // Past the gate by more than the distance at which a waypoint counts as
  // reached, so the car has crossed the line before it stops.
  const float end = line.length - kFinishBeforeGrid + 26;
  std::vector<Vec3> out;
  auto put = [&](float s) {
    const LinePoint p = line.at(s);
    out.push_back(p.position + p.right * lateral);
  };
  // Stopping half a spacing short keeps the last regular waypoint from crowding the end one: with
  // spacing 20 and end 1006 the loop stops after 980. The spacing must be above 0, or the loop
  // would not finish.
  for (float s = spacing; s < end - spacing / 2; s += spacing) put(s);
  put(end);
  return out;
}

namespace {

constexpr float kCornerGrip = 6.5f;    // m/s² of lateral grip the computer corners at
constexpr float kAcceleration = 3.0f;  // m/s² it gains on a straight, roughly
constexpr float kDeceleration = 4.0f;  // m/s² its braking zones take off
constexpr float kTopSpeed = 34;        // m/s, about what the computer reaches
constexpr float kCarMass = 1300;       // kg of a typical computer car
constexpr float kRearShare = 0.45f;    // of the deceleration the rear brakes give (drag and coasting do the rest)
constexpr float kWheelRadius = 0.33f;

struct Bend {
  float from, to, radius;
};

// Groups consecutive curved points into one bend. The straight laid between two arcs adds at least
// one point of zero curvature, so neighbours stay apart, and as the line begins on a straight no
// bend is split by the start.
std::vector<Bend> bends(const TrackLine& line) {
  std::vector<Bend> out;
  for (std::size_t i = 0; i < line.points.size(); ++i) {
    const LinePoint& p = line.points[i];
    const bool curved = std::abs(p.curvature) > 1e-4f;
    const bool was = i > 0 && std::abs(line.points[i - 1].curvature) > 1e-4f;
    if (curved && !was) out.push_back({p.s, p.s, 1 / std::abs(p.curvature)});
    if (curved) out.back().to = p.s;
  }
  return out;
}

}  // namespace

std::vector<BrakeZoneRow> brake_zones(const TrackLine& line) {
  const std::vector<Bend> all = bends(line);
  std::vector<BrakeZoneRow> out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Bend& b = all[i];
    const Bend& prev = all[(i + all.size() - 1) % all.size()];
    // The speed at which v² / r equals the grip: radius 25 gives 12.7 m/s, about 46 km/h.
    const float corner = std::sqrt(kCornerGrip * b.radius);
    const float exit = std::sqrt(kCornerGrip * prev.radius);
    float straight = b.from - prev.to;
    if (straight < 0) straight += line.length;
    const float approach = std::min(kTopSpeed, std::sqrt(exit * exit + 2 * kAcceleration * straight));
    if (approach <= corner * 1.05f) continue;
    // Braking distance from the difference of the squared speeds: with both radii 25 and a 100 m
    // straight, (762.5 - 162.5) / 8 = 75 m.
    const float distance = (approach * approach - corner * corner) / (2 * kDeceleration);
    BrakeZoneRow z;
    // The 80 % cap keeps the zone's start out of the previous bend. For the first bend the result
    // can be negative, a place before the start that TrackLine::at wraps.
    z.from_s = b.from - std::min(distance, straight * 0.8f);
    z.to_s = b.from + (b.to - b.from) * 0.2f;
    z.corner_kmh = corner * 3.6f;
    // Each rear wheel brakes with half the demand, so the demand is the pair's torque.
    z.braking = kRearShare * kCarMass * kDeceleration * kWheelRadius;
    z.engine = 20;
    out.push_back(z);
  }
  return out;
}

}  // namespace game
