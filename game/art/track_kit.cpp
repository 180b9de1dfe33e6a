#include "game/art/track_kit.h"

#include <algorithm>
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

// A cross-section of a strip along a road: points (metres right of the centre
// line, metres above it), counter-clockwise seen along the direction of travel.
using Profile = std::vector<eng::Vec2>;

Profile box_profile(float from, float to, float bottom, float top) {
  return {{from, bottom}, {to, bottom}, {to, top}, {from, top}};
}

// A kerb block: standing `top` high at the asphalt's edge and sloping down to
// `outer_top` at the verge, three faces round (the slope, the face towards the
// asphalt and the underside); `inner_right` when the asphalt lies to its right.
Profile kerb_profile(float from, float to, float bottom, float top, float outer_top, bool inner_right) {
  if (inner_right) return {{to, bottom}, {to, top}, {from, outer_top}};
  return {{from, bottom}, {to, outer_top}, {from, top}};
}

// A solid between two placings `a` and `b` (a to b running forward) of one
// profile: its sides as a two-ring loft; the end faces only where asked, since
// between two pieces of one unbroken strip they touch and nobody sees them.
void slab(MeshBuilder& m, const std::vector<Vec3>& a, const std::vector<Vec3>& b, bool cap_a, bool cap_b) {
  const std::size_t k = a.size();
  for (std::size_t j = 0; j < k; ++j) {
    const std::size_t n = (j + 1) % k;
    m.quad(a[j], a[n], b[n], b[j]);
  }
  for (std::size_t j = 1; j + 1 < k; ++j) {
    if (cap_a) m.triangle(a[0], a[j + 1], a[j]);
    if (cap_b) m.triangle(b[0], b[j], b[j + 1]);
  }
}

// Unit vector to the right of travel at point i (mitred between segments).
Vec3 right_at(const std::vector<Vec3>& c, std::size_t i, bool closed) {
  const std::size_t n = c.size();
  auto dir = [&](std::size_t a, std::size_t b) { return Vec3{c[b].x - c[a].x, 0, c[b].z - c[a].z}.normalized(); };
  Vec3 d;
  if (closed) {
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

// A road's centre line with the direction across it at each point.
struct RoadLine {
  std::vector<Vec3> centre, right;
  bool closed = false;
  std::size_t segments() const { return closed ? centre.size() : centre.size() - 1; }
  // Across segment i (to the next point), `u` of the way along, `lateral`
  // metres right and `height` up.
  Vec3 point(std::size_t i, double u, float lateral, float height) const {
    const std::size_t j = (i + 1) % centre.size();
    const auto f = static_cast<float>(u);
    return eng::lerp(centre[i], centre[j], f) + eng::lerp(right[i], right[j], f).normalized() * lateral +
           Vec3{0, height, 0};
  }
  std::vector<Vec3> section(std::size_t i, double u, const Profile& profile) const {
    std::vector<Vec3> out;
    for (eng::Vec2 p : profile) out.push_back(point(i, u, p.x, p.y));
    return out;
  }
};

// Whether the road from point `from` to point `to` runs so straight and even
// that every point between lies within `tolerance` metres of where the one
// segment from `from` to `to` would put it, at the centre and at both edges
// `reach` metres out.
bool passes_straight(const RoadLine& l, std::size_t from, std::size_t to, float reach, float tolerance) {
  const std::size_t n = l.centre.size();
  const Vec3 a = l.centre[from], b = l.centre[to % n];
  const double length = distance(a, b);
  if (length < 1e-6) return false;
  for (std::size_t i = from + 1; i < to; ++i) {
    const Vec3 p = l.centre[i % n];
    const auto u = static_cast<float>(distance(a, p) / length);
    for (float side : {-reach, 0.0f, reach}) {
      const Vec3 want = p + l.right[i % n] * side;
      const Vec3 got = eng::lerp(a, b, u) + eng::lerp(l.right[from], l.right[to % n], u).normalized() * side;
      if (distance(want, got) > tolerance) return false;
    }
  }
  return true;
}

// The centre line without the points that a straight, even run of road passes
// through: a loop sampled every few metres draws its straights in one piece.
RoadLine road_line(const std::vector<Vec3>& c, const RoadStyle& s) {
  RoadLine all;
  all.closed = s.closed;
  all.centre = c;
  for (std::size_t i = 0; i < c.size(); ++i)
    all.right.push_back(i < s.across.size() ? s.across[i] : right_at(c, i, s.closed));
  constexpr float kTolerance = 0.01f;
  const float reach = s.width / 2 + s.kerb_width;
  const std::size_t n = c.size(), last = s.closed ? n : n - 1;
  RoadLine kept;
  kept.closed = s.closed;
  std::size_t at = 0;
  while (true) {
    kept.centre.push_back(all.centre[at]);
    kept.right.push_back(all.right[at]);
    std::size_t next = at + 1;
    while (next < last && passes_straight(all, at, next + 1, reach, kTolerance)) ++next;
    if (next >= last) break;
    at = next;
  }
  if (!s.closed) {
    kept.centre.push_back(all.centre[last]);
    kept.right.push_back(all.right[last]);
  }
  return kept;
}

// An unbroken strip along the road, one closed tube of `profile`: in blocks
// `block` metres long or as near as a whole number of them fits each
// segment, block k painted `paint(k)`; end faces only where an open road
// starts and stops.
template <class Paint>
void strip(MeshBuilder& m, const RoadLine& l, const Profile& profile, float block, Paint paint) {
  const std::size_t segments = l.segments();
  int painted = 0;
  for (std::size_t i = 0; i < segments; ++i) {
    const double len = distance(l.centre[i], l.centre[(i + 1) % l.centre.size()]);
    const long blocks = std::max(1L, std::lround(len / block));
    for (long b = 0; b < blocks; ++b) {
      const bool starts = !l.closed && i == 0 && b == 0;
      const bool stops = !l.closed && i + 1 == segments && b + 1 == blocks;
      m.color = paint(painted++);
      slab(m, l.section(i, static_cast<double>(b) / blocks, profile),
           l.section(i, static_cast<double>(b + 1) / blocks, profile), starts, stops);
    }
  }
}

// A dashed line along the road: `on` metres drawn, `off` metres skipped, each
// dash a closed solid of `profile`, cut where the road turns.
void dashes(MeshBuilder& m, const RoadLine& l, const Profile& profile, float on, float off) {
  const std::size_t segments = l.segments();
  const double period = static_cast<double>(on) + off;
  double walked = 0;
  for (std::size_t i = 0; i < segments; ++i) {
    const double len = distance(l.centre[i], l.centre[(i + 1) % l.centre.size()]);
    double t = 0;
    while (t < len - 1e-6) {
      const double phase = std::fmod(walked, period);
      const bool drawing = phase < on;
      const double to_switch = drawing ? on - phase : period - phase;
      const double step = std::min(len - t, std::max(to_switch, 1e-4));
      if (drawing) slab(m, l.section(i, t / len, profile), l.section(i, (t + step) / len, profile), true, true);
      t += step;
      walked += step;
    }
  }
}

std::shared_ptr<eng::Mesh> barrier(std::string name, float length, float height) {
  MeshBuilder m;
  m.color = kSteel;
  for (float x : {-length / 2 + 0.1f, 0.0f, length / 2 - 0.1f})
    m.box({x, height * 0.45f, 0}, {0.12f, height * 0.9f, 0.12f});
  // The rail: one closed bar in six red and white panels.
  constexpr int kPanels = 6;
  const float y0 = height * 0.6f, y1 = height * 0.9f, z0 = 0.05f, z1 = 0.11f;
  auto ring = [&](float x) { return std::vector<Vec3>{{x, y0, z1}, {x, y0, z0}, {x, y1, z0}, {x, y1, z1}}; };
  for (int i = 0; i < kPanels; ++i) {
    m.color = i % 2 == 0 ? kKerbRed : kPaint;
    const float x = -length / 2 + length * static_cast<float>(i) / kPanels;
    slab(m, ring(x), ring(x + length / kPanels), i == 0, i + 1 == kPanels);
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

// A window set into the wall whose outside faces +z at `face`: its pane
// stands proud of the wall and tapers to a point inside it, a closed solid of
// six triangles of which only the pane and a thin bevel show.
void window(MeshBuilder& m, Vec3 face, float width, float height) {
  constexpr float kProud = 0.06f, kSunk = 0.3f;
  const float x0 = face.x - width / 2, x1 = face.x + width / 2, y0 = face.y - height / 2, y1 = face.y + height / 2;
  const float z = face.z + kProud;
  const Vec3 pane[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  const Vec3 point{face.x, face.y, face.z - kSunk};
  m.quad(pane[0], pane[1], pane[2], pane[3]);
  for (int i = 0; i < 4; ++i) m.triangle(pane[(i + 1) % 4], pane[i], point);
}

std::shared_ptr<eng::Mesh> building(int variant) {
  MeshBuilder m;
  const float w = 8 + 3 * static_cast<float>(variant), d = 8, h = 9 + 5 * static_cast<float>(variant);
  const Color walls[3] = {{0.82f, 0.76f, 0.66f, 1}, {0.62f, 0.68f, 0.74f, 1}, {0.74f, 0.52f, 0.44f, 1}};
  m.color = walls[variant % 3];
  m.box({0, h / 2, 0}, {w, h, d});
  m.color = {0.35f, 0.35f, 0.37f, 1};
  m.box({0, h + 0.15f, 0}, {w + 0.3f, 0.3f, d + 0.3f});
  m.color = {0.16f, 0.22f, 0.32f, 1};
  const int floors = static_cast<int>(h / 3);
  const int columns = static_cast<int>(w / 2.5f);
  for (float side : {0.0f, 180.0f}) {  // the front, then the back turned round
    m.rotation = eng::Quat::angle_axis(side, Vec3::up());
    for (int f = 0; f < floors; ++f) {
      for (int c = 0; c < columns; ++c) {
        const float x = -w / 2 + (static_cast<float>(c) + 0.5f) * w / static_cast<float>(columns);
        window(m, {x, 1.8f + 3 * static_cast<float>(f), d / 2}, 1.2f, 1.4f);
      }
    }
  }
  m.rotation = {};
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
  if (c.size() < 2) return m.finish(std::move(name));
  const RoadLine line = road_line(c, s);
  const float half = s.width / 2;
  constexpr float kWhole = 1e9f;  // a block longer than any segment: one per segment
  const auto solid = [](Color col) { return [col](int) { return col; }; };
  strip(m, line, box_profile(-half, half, -0.1f, 0.02f), kWhole, solid(kAsphalt));
  m.end_submesh();
  const auto kerb = [](int k) { return k % 2 == 0 ? kKerbRed : kPaint; };
  constexpr float kKerbBlock = 1.5f, kKerbTop = 0.06f, kKerbOuterTop = -0.01f;
  strip(m, line, kerb_profile(-half - s.kerb_width, -half, -0.1f, kKerbTop, kKerbOuterTop, true), kKerbBlock, kerb);
  strip(m, line, kerb_profile(half, half + s.kerb_width, -0.1f, kKerbTop, kKerbOuterTop, false), kKerbBlock, kerb);
  m.end_submesh();
  const float edge = half - 0.3f;
  strip(m, line, box_profile(-edge - 0.12f, -edge, 0.0f, 0.03f), kWhole, solid(kPaint));
  strip(m, line, box_profile(edge, edge + 0.12f, 0.0f, 0.03f), kWhole, solid(kPaint));
  for (int lane = 1; lane < s.lanes; ++lane) {
    const float x = -half + s.width * static_cast<float>(lane) / static_cast<float>(s.lanes);
    m.color = kPaint;
    dashes(m, line, box_profile(x - 0.06f, x + 0.06f, 0.0f, 0.03f), s.dash, s.dash);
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
