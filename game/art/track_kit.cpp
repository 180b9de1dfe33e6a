/*
 * Builds the road and scenery meshes out of coloured primitives. A road starts as a centre line,
 * which strip() walks piece by piece, using right_at() to find the sideways direction and slab()
 * to emit each piece as a box. build_road() layers several such strips, and the order of its calls
 * decides which submesh each lands in. The props are separate functions that set the builder's
 * colour before each shape, since the colour holds until it is changed. build_track_kit() runs
 * them all and returns the meshes in a fixed order.
 */
#include "game/art/track_kit.h"

#include <cmath>

#include "game/art/mesh_builder.h"

namespace game::art {

using eng::Color;
using eng::Vec3;

namespace {

const Color kAsphalt{0.22f, 0.22f, 0.24f, 1};
const Color kPaint{0.95f, 0.95f, 0.92f, 1};
const Color kKerbRed{0.80f, 0.10f, 0.10f, 1};
const Color kConcrete{0.66f, 0.66f, 0.64f, 1};
const Color kSafety{0.98f, 0.55f, 0.05f, 1};
const Color kSteel{0.55f, 0.57f, 0.60f, 1};
const Color kYellow{0.95f, 0.80f, 0.10f, 1};

// A box between four corners on the road's surface (left and right at a, then
// at b, with a to b running forward), from `bottom` to `top` above it. Faces as
// a two-ring loft; the end faces only where asked, since between two pieces of
// one unbroken strip they touch and nobody sees them.
void slab(MeshBuilder& m, Vec3 al, Vec3 ar, Vec3 bl, Vec3 br, float bottom, float top, bool cap_a = true,
          bool cap_b = true) {
  auto up = [](Vec3 p, float y) { return Vec3{p.x, p.y + y, p.z}; };
  // Both rings run left bottom, right bottom, right top, left top, so joining corner j to the next
  // gives the bottom, right, top and left faces in turn.
  const Vec3 a[4] = {up(al, bottom), up(ar, bottom), up(ar, top), up(al, top)};
  const Vec3 b[4] = {up(bl, bottom), up(br, bottom), up(br, top), up(bl, top)};
  for (int j = 0; j < 4; ++j) {
    const int k = (j + 1) % 4;
    m.quad(a[j], a[k], b[k], b[j]);
  }
  // The two caps list their corners in opposite directions, so that they face away from each
  // other, out of the slab.
  if (cap_a) m.quad(a[0], a[3], a[2], a[1]);
  if (cap_b) m.quad(b[0], b[1], b[2], b[3]);
}

// Unit vector to the right of travel at point i (mitred between segments), or
// the road's own across-direction there when it gives one (banking).
Vec3 right_at(const std::vector<Vec3>& c, std::size_t i, bool closed, const std::vector<Vec3>& across) {
  if (i < across.size()) return across[i];
  const std::size_t n = c.size();
  // Height is left out, so a climbing road stays level from side to side.
  auto dir = [&](std::size_t a, std::size_t b) { return Vec3{c[b].x - c[a].x, 0, c[b].z - c[a].z}.normalized(); };
  Vec3 d;
  if (closed) {
    // On a loop the neighbours wrap: point 0 averages the direction from the last point with the
    // one to point 1, so both sides of the join share one edge.
    d = (dir((i + n - 1) % n, i) + dir(i, (i + 1) % n)).normalized();
  } else if (i == 0) {
    d = dir(0, 1);
  } else if (i + 1 == n) {
    d = dir(n - 2, n - 1);
  } else {
    d = (dir(i - 1, i) + dir(i, i + 1)).normalized();
  }
  return Vec3{d.z, 0, -d.x};  // facing +z, right is +x
}

// A strip along the centre line between lateral offsets (metres, right positive),
// cut into pieces: `on` metres drawn, `off` metres skipped (off 0: continuous).
// `paint(k)` gives the colour of drawn piece k.
template <class Paint>
void strip(MeshBuilder& m, const std::vector<Vec3>& c, const std::vector<Vec3>& across, bool closed, float from,
           float to, float bottom, float top, float on, float off, Paint paint) {
  const std::size_t n = c.size();
  const std::size_t segments = closed ? n : n - 1;
  const double period = static_cast<double>(on) + off;
  // Distance is carried over from segment to segment, so dashes and kerb blocks keep their length
  // across centre points instead of starting again at each one.
  double walked = 0;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t j = (i + 1) % n;
    const Vec3 ri = right_at(c, i, closed, across), rj = right_at(c, j, closed, across);
    const double len = distance(c[i], c[j]);
    auto point = [&](double u, float lateral) {
      const auto f = static_cast<float>(u);
      // Blending two unit vectors gives a shorter one, so it is normalised again before scaling;
      // otherwise the strip would pinch inwards midway through a bend.
      return eng::lerp(c[i], c[j], f) + eng::lerp(ri, rj, f).normalized() * lateral;
    };
    double t = 0;
    while (t < len - 1e-6) {
      const double phase = std::fmod(walked, period);
      const bool drawing = phase < on;
      // With 3 m on and 3 m off, a walked distance of 10 has phase 4: in the gap, with 2 m left
      // before the next dash.
      const double to_switch = drawing ? on - phase : period - phase;
      // The floor of 1e-4 keeps the loop moving when rounding leaves almost nothing to the next
      // switch. The outer minimum ends a piece at the segment's end, so one dash may be made of
      // two slabs around a bend.
      const double step = std::min(len - t, std::max(to_switch, 1e-4));
      if (drawing) {
        // An unbroken strip is one closed tube: end faces only where an open strip starts and stops.
        const bool dashed = off > 0;
        const bool starts = dashed || (!closed && i == 0 && t == 0);
        const bool stops = dashed || (!closed && i + 1 == segments && t + step >= len - 1e-6);
        // The index counts whole periods since the start of the line. With 1.5 m blocks and no
        // gap, 4 m along is piece 2.
        m.color = paint(static_cast<int>(walked / period));
        slab(m, point(t / len, from), point(t / len, to), point((t + step) / len, from), point((t + step) / len, to),
             bottom, top, starts, stops);
      }
      t += step;
      walked += step;
    }
  }
}

// Three posts carry six boards of equal width, alternately red and white; a length of 3 gives
// boards of 0.5. The end posts are set in by 0.1 so that they stay behind the outer boards.
std::shared_ptr<eng::Mesh> barrier(std::string name, float length, float height) {
  MeshBuilder m;
  m.color = kSteel;
  for (float x : {-length / 2 + 0.1f, 0.0f, length / 2 - 0.1f})
    m.box({x, height * 0.45f, 0}, {0.12f, height * 0.9f, 0.12f});
  for (int i = 0; i < 6; ++i) {
    m.color = i % 2 == 0 ? kKerbRed : kPaint;
    const float w = length / 6;
    m.box({-length / 2 + w * (static_cast<float>(i) + 0.5f), height * 0.75f, 0.08f}, {w, height * 0.3f, 0.06f});
  }
  return m.finish(std::move(name));
}

std::shared_ptr<eng::Mesh> cone() {
  MeshBuilder m;
  m.color = {0.15f, 0.15f, 0.15f, 1};
  m.box({0, 0.015f, 0}, {0.4f, 0.03f, 0.4f});
  m.color = kSafety;
  // Each section starts at the height and radius where the one below ends: 0.03 + 0.25 = 0.28,
  // then 0.28 + 0.1 = 0.38. Change one and its neighbour must follow, or the outline gets a step.
  m.cone_y({0, 0.03f, 0}, 0.16f, 0.25f, 12, 0.095f);
  m.color = kPaint;
  m.cone_y({0, 0.28f, 0}, 0.095f, 0.1f, 12, 0.07f);
  m.color = kSafety;
  m.cone_y({0, 0.38f, 0}, 0.07f, 0.17f, 12, 0.02f);
  return m.finish("kit/cone");
}

std::shared_ptr<eng::Mesh> wall() {
  MeshBuilder m;
  m.color = kConcrete;
  m.box({0, 0.5f, 0}, {4, 1, 0.3f});
  m.color = eng::lerp(kConcrete, Color{0, 0, 0, 1}, 0.25f);
  // The wall's top is at 1.0, and this 0.06 thick cap centred on 1.03 rests exactly on it,
  // overhanging by 0.03 at front and back.
  m.box({0, 1.03f, 0}, {4, 0.06f, 0.36f});
  return m.finish("kit/wall");
}

std::shared_ptr<eng::Mesh> parking_bay() {
  MeshBuilder m;
  m.color = kAsphalt;
  m.box({0, 0.01f, 0}, {3.0f, 0.02f, 5.6f});
  m.color = kPaint;
  // The asphalt's top is at 0.02 and the paint spans 0.019 to 0.031, sunk slightly so there is no
  // gap beneath and no shared surface to flicker.
  for (float x : {-1.35f, 1.35f}) m.box({x, 0.025f, 0}, {0.12f, 0.012f, 5.2f});
  m.box({0, 0.025f, 2.6f}, {2.82f, 0.012f, 0.12f});
  m.color = kYellow;
  m.box({0, 0.025f, -2.2f}, {1.6f, 0.012f, 0.25f});  // the stop line to park on
  return m.finish("kit/parking_bay");
}

std::shared_ptr<eng::Mesh> flag() {
  MeshBuilder m;
  m.color = kSteel;
  m.cylinder_y({0, 0, 0}, 0.05f, 3.2f, 8);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 6; ++col) {
      m.color = (row + col) % 2 == 0 ? Color{0.05f, 0.05f, 0.05f, 1} : kPaint;
      // Cells are 0.15 square and placed by their centres, so the cloth covers x from 0.1 to 1.0
      // and y from 2.3 to 2.9, below the pole's top at 3.2.
      m.box({0.1f + 0.15f * (static_cast<float>(col) + 0.5f), 2.3f + 0.15f * (static_cast<float>(row) + 0.5f), 0},
            {0.15f, 0.15f, 0.03f});
    }
  }
  return m.finish("kit/flag");
}

std::shared_ptr<eng::Mesh> building(int variant) {
  MeshBuilder m;
  // Size grows with the variant: 0 is 8 wide and 9 high, 2 is 14 wide and 19 high. Floors and
  // window columns follow from that, rounded down: 3 by 3 for variant 0, 6 by 5 for variant 2.
  const float w = 8 + 3 * static_cast<float>(variant), d = 8, h = 9 + 5 * static_cast<float>(variant);
  const Color walls[3] = {{0.82f, 0.76f, 0.66f, 1}, {0.62f, 0.68f, 0.74f, 1}, {0.74f, 0.52f, 0.44f, 1}};
  m.color = walls[variant % 3];
  m.box({0, h / 2, 0}, {w, h, d});
  m.color = {0.35f, 0.35f, 0.37f, 1};
  m.box({0, h + 0.15f, 0}, {w + 0.3f, 0.3f, d + 0.3f});
  m.color = {0.16f, 0.22f, 0.32f, 1};
  const int floors = static_cast<int>(h / 3);
  const int columns = static_cast<int>(w / 2.5f);
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < columns; ++c) {
      // Windows sit in the middle of equal shares of the width, so the rounding leaves no bare
      // strip at one side. For a width of 8 and 3 columns they are at about -2.67, 0 and 2.67.
      const float x = -w / 2 + (static_cast<float>(c) + 0.5f) * w / static_cast<float>(columns);
      const float y = 1.8f + 3 * static_cast<float>(f);
      m.box({x, y, d / 2 + 0.03f}, {1.2f, 1.4f, 0.08f});
      m.box({x, y, -d / 2 - 0.03f}, {1.2f, 1.4f, 0.08f});
    }
  }
  return m.finish("kit/building_" + std::to_string(variant));
}

std::shared_ptr<eng::Mesh> tree() {
  MeshBuilder m;
  m.color = {0.42f, 0.28f, 0.16f, 1};
  m.cone_y({0, 0, 0}, 0.22f, 2.2f, 7, 0.15f);
  m.color = {0.24f, 0.52f, 0.20f, 1};
  m.ball({0, 3.0f, 0}, {1.6f, 1.4f, 1.6f}, 1);
  return m.finish("kit/tree");
}

std::shared_ptr<eng::Mesh> pine() {
  MeshBuilder m;
  m.color = {0.40f, 0.27f, 0.15f, 1};
  m.cylinder_y({0, 0, 0}, 0.18f, 1.2f, 6);
  m.color = {0.12f, 0.38f, 0.22f, 1};
  // The tiers start at 1.0, 2.1 and 3.2 but are each 1.8 tall, so every tier's tip is hidden
  // inside the one above and the top ends at 5.0.
  for (int i = 0; i < 3; ++i)
    m.cone_y({0, 1.0f + 1.1f * static_cast<float>(i), 0}, 1.5f - 0.35f * static_cast<float>(i), 1.8f, 8);
  return m.finish("kit/pine");
}

std::shared_ptr<eng::Mesh> ramp() {
  MeshBuilder m;
  m.color = kConcrete;
  // Rises towards -z: a car driving along -z climbs it.
  m.wedge({0, 0.4f, 0}, {4, 0.8f, 6}, 0.0f);
  m.color = kYellow;
  for (float x : {-1.7f, 1.7f}) m.box({x, 0.81f, -2.9f}, {0.3f, 0.02f, 0.2f});
  return m.finish("kit/ramp");
}

std::shared_ptr<eng::Mesh> lift() {
  MeshBuilder m;
  m.color = {0.3f, 0.3f, 0.32f, 1};
  m.box({0, 0.05f, 0}, {3.4f, 0.1f, 6});
  m.color = kYellow;
  for (float x : {-1.8f, 1.8f}) {
    for (float z : {-2.6f, 2.6f}) m.box({x, 1.25f, z}, {0.25f, 2.5f, 0.25f});
  }
  m.color = kSteel;
  m.box({0, 0.4f, 0}, {3.0f, 0.12f, 5.6f});  // the platform the car stands on
  return m.finish("kit/lift");
}

std::shared_ptr<eng::Mesh> spikes() {
  MeshBuilder m;
  m.color = {0.2f, 0.2f, 0.22f, 1};
  m.box({0, 0.03f, 0}, {4, 0.06f, 0.5f});
  m.color = kSteel;
  // Ten spikes 0.4 apart run from -1.8 to 1.8, centred on the 4 m base and standing on its top at
  // 0.06.
  for (int i = 0; i < 10; ++i) m.cone_y({-1.8f + 0.4f * static_cast<float>(i), 0.06f, 0}, 0.08f, 0.18f, 5);
  return m.finish("kit/spikes");
}

std::shared_ptr<eng::Mesh> ground() {
  MeshBuilder m;
  m.color = {0.36f, 0.52f, 0.28f, 1};
  // Centred half its thickness down, so that the upper face lies at y = 0, where the other pieces
  // stand.
  m.box({0, -0.05f, 0}, {200, 0.1f, 200});
  return m.finish("kit/ground");
}

}  // namespace

// Returns segments + 1 points, both ends included; segments must be at least 1, as it is a
// divisor. Angle 0 points along +x and 90 along -z: centre (-20, 0, 0) with radius 20 runs from
// the origin to (-20, 0, -20).
std::vector<Vec3> arc_points(Vec3 centre, float radius, float from, float to, int segments) {
  std::vector<Vec3> out;
  for (int i = 0; i <= segments; ++i) {
    const float a = eng::kDegToRad * eng::lerp(from, to, static_cast<float>(i) / static_cast<float>(segments));
    out.push_back({centre.x + radius * std::cos(a), centre.y, centre.z - radius * std::sin(a)});
  }
  return out;
}

std::shared_ptr<eng::Mesh> build_road(std::string name, const std::vector<Vec3>& c, const RoadStyle& s) {
  MeshBuilder m;
  // With fewer than two points there is no direction to follow, so the mesh comes back empty.
  if (c.size() < 2) return m.finish(std::move(name));
  const float half = s.width / 2;
  const auto solid = [](Color col) { return [col](int) { return col; }; };
  // A piece length of 1e9 is longer than any real road, so the whole strip is one piece in one
  // colour. The tops are stepped to keep the layers apart: asphalt 0.02, paint 0.03, kerbs 0.06.
  strip(m, c, s.across, s.closed, -half, half, -0.1f, 0.02f, 1e9f, 0, solid(kAsphalt));
  m.end_submesh();
  const auto kerb = [](int k) { return k % 2 == 0 ? kKerbRed : kPaint; };
  strip(m, c, s.across, s.closed, -half - s.kerb_width, -half, -0.1f, 0.06f, 1.5f, 0, kerb);
  strip(m, c, s.across, s.closed, half, half + s.kerb_width, -0.1f, 0.06f, 1.5f, 0, kerb);
  m.end_submesh();
  // For a width of 8 the edge lines run from 3.7 to 3.82 on each side, just inside the kerb at 4.
  const float edge = half - 0.3f;
  strip(m, c, s.across, s.closed, -edge - 0.12f, -edge, 0.0f, 0.03f, 1e9f, 0, solid(kPaint));
  strip(m, c, s.across, s.closed, edge, edge + 0.12f, 0.0f, 0.03f, 1e9f, 0, solid(kPaint));
  for (int lane = 1; lane < s.lanes; ++lane) {
    // Lines fall only between lanes: two lanes on a width of 8 give one at 0, three give -1.33 and
    // 1.33, and a single lane gives none.
    const float x = -half + s.width * static_cast<float>(lane) / static_cast<float>(s.lanes);
    strip(m, c, s.across, s.closed, x - 0.06f, x + 0.06f, 0.0f, 0.03f, s.dash, s.dash, solid(kPaint));
  }
  return m.finish(std::move(name));
}

std::vector<std::shared_ptr<eng::Mesh>> build_track_kit() {
  std::vector<std::shared_ptr<eng::Mesh>> kit;
  kit.push_back(build_road("kit/road_straight", {{0, 0, -10}, {0, 0, 10}}));
  kit.push_back(build_road("kit/road_curve", arc_points({-20, 0, 0}, 20, 0, 90, 12)));
  kit.push_back(barrier("kit/barrier", 3, 1.0f));
  kit.push_back(barrier("kit/half_barrier", 1.5f, 0.8f));
  kit.push_back(cone());
  kit.push_back(wall());
  kit.push_back(parking_bay());
  kit.push_back(flag());
  for (int v = 0; v < 3; ++v) kit.push_back(building(v));
  kit.push_back(tree());
  kit.push_back(pine());
  kit.push_back(ramp());
  kit.push_back(lift());
  kit.push_back(spikes());
  kit.push_back(ground());
  return kit;
}

}  // namespace game::art
