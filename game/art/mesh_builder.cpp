#include "game/art/mesh_builder.h"

#include <cmath>

namespace game::art {

using eng::Vec2;
using eng::Vec3;

namespace {
float span(float lo, float hi, float v) { return hi - lo > 1e-6f ? (v - lo) / (hi - lo) : 0; }

// Every corner turns counter-clockwise, none straight: a fan from any point
// then covers the ring with no degenerate triangle (one would leave an edge open).
bool convex(const std::vector<Vec2>& points) {
  const std::size_t k = points.size();
  for (std::size_t j = 0; j < k; ++j) {
    const Vec2 a = points[j], b = points[(j + 1) % k], c = points[(j + 2) % k];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
  }
  return true;
}
}  // namespace

// Point and normal arrive already placed, so `uv_box` has to be given in the finished mesh's
// coordinates, not in those of a rotated piece. On a tie the side projection wins, then the top
// one.
Vec2 MeshBuilder::uv_of(Vec3 p, Vec3 n) const {
  if (uv_mode == UvMode::none) return {};
  const eng::Bounds& b = uv_box;
  const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
  const float u_len = span(b.min.z, b.max.z, p.z);
  if (ax >= ay && ax >= az) {
    // Sides read front-to-back from either side, so text-like decals are not mirrored.
    const float u = n.x > 0 ? u_len : 1 - u_len;
    return {u, span(b.min.y, b.max.y, p.y)};
  }
  if (ay >= az) return {u_len, span(b.min.x, b.max.x, p.x)};
  return {span(b.min.x, b.max.x, p.x), span(b.min.y, b.max.y, p.y)};
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
  a = place(a);
  b = place(b);
  c = place(c);
  const Vec3 n = eng::cross(b - a, c - a);
  // The cross product's length is twice the area. Skipping near-zero ones also avoids normalising
  // a vector without direction.
  if (n.length() < 1e-9f) return;
  const Vec3 normal = n.normalized();
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (Vec3 p : {a, b, c}) {
    eng::Vertex v;
    v.position = p;
    v.normal = normal;
    v.uv = uv_of(p, normal);
    v.color = color;
    v.paint_zone = zone;
    mesh_.vertices.push_back(v);
  }
  // The normal follows a, b, c by the right-hand rule; in the renderer's
  // left-handed frame the side it points to sees them clockwise, so the indices
  // run a, c, b: counter-clockwise from outside, the face the renderer keeps.
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1});
}

// Split along a-c. If two neighbouring corners coincide, one half has no area and is skipped, so
// the other still closes the face.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void MeshBuilder::box(Vec3 c, Vec3 s) { wedge(c, s, s.y); }

void MeshBuilder::wedge(Vec3 c, Vec3 s, float low_height) {
  const float x0 = c.x - s.x / 2, x1 = c.x + s.x / 2;
  const float y0 = c.y - s.y / 2, y1 = c.y + s.y / 2;
  const float z0 = c.z - s.z / 2, z1 = c.z + s.z / 2;
  const float y_low = y0 + low_height;
  // At height zero the whole front ring would lie on one line and its cap would be skipped. A
  // wedge of height 1 centred at 0 with `low_height` 0.25 slopes from y = 0.5 down to -0.25.
  const float yb = low_height <= 1e-4f ? y0 + 1e-4f : y_low;  // keep the front face
  loft({Ring{z0, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, Ring{z1, {{x0, y0}, {x1, y0}, {x1, yb}, {x0, yb}}}});
}

void MeshBuilder::loft(const std::vector<Ring>& rings, const std::vector<std::uint8_t>& band_zones) {
  if (rings.size() < 2) return;
  const std::uint8_t base_zone = zone;
  const std::size_t k = rings.front().points.size();
  auto at = [](const Ring& r, std::size_t j) { return Vec3{r.points[j].x, r.points[j].y, r.z}; };
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (std::size_t j = 0; j < k; ++j) {
      const std::size_t jn = (j + 1) % k;
      zone = j < band_zones.size() ? band_zones[j] : base_zone;
      quad(at(rings[i], j), at(rings[i], jn), at(rings[i + 1], jn), at(rings[i + 1], j));
    }
  }
  zone = base_zone;
  cap(rings.front(), false);
  cap(rings.back(), true);
}

// A convex ring's cap is a fan from its first point (k - 2 triangles, a box's
// end two); any other ring's is a fan from its centre (k triangles).
void MeshBuilder::cap(const Ring& r, bool front) {
  const std::size_t k = r.points.size();
  auto at = [&](std::size_t j) { return Vec3{r.points[j].x, r.points[j].y, r.z}; };
  auto face = [&](Vec3 a, Vec3 b, Vec3 c) { front ? triangle(a, b, c) : triangle(a, c, b); };
  if (convex(r.points)) {
    for (std::size_t j = 1; j + 1 < k; ++j) face(at(0), at(j), at(j + 1));
    return;
  }
  Vec2 sum;
  for (Vec2 p : r.points) sum = sum + p;
  const Vec3 centre{sum.x / static_cast<float>(k), sum.y / static_cast<float>(k), r.z};
  for (std::size_t j = 0; j < k; ++j) face(centre, at(j), at((j + 1) % k));
}

void MeshBuilder::cylinder_x(Vec3 c, float radius, float width, int segments) {
  // A loft along x: build it along z and turn it a quarter round y.
  const eng::Quat saved_rotation = rotation;
  const Vec3 saved_offset = offset;
  const eng::Quat turn = eng::Quat::angle_axis(90, Vec3::up());
  // The centre is placed with the old rotation before the quarter turn is added; otherwise the
  // turn would swing the centre round as well. Both fields are restored at the end for the
  // caller's next piece.
  offset = saved_rotation * c + saved_offset;
  rotation = saved_rotation * turn;
  std::vector<Vec2> pts;
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  loft({Ring{-width / 2, pts}, Ring{width / 2, pts}});
  rotation = saved_rotation;
  offset = saved_offset;
}

void MeshBuilder::cylinder_y(Vec3 base, float radius, float height, int segments) {
  cone_y(base, radius, height, segments, radius);
}

// The angle runs counter-clockwise seen from above, which sets the corner orders below. A top
// radius of almost zero closes the sides in a point: 8 segments give 16 triangles, against 32 with
// a flat top.
void MeshBuilder::cone_y(Vec3 base, float radius, float height, int segments, float top_radius) {
  const Vec3 top{base.x, base.y + height, base.z};
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * eng::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 d0{std::cos(a0), 0, -std::sin(a0)}, d1{std::cos(a1), 0, -std::sin(a1)};
    const Vec3 b0 = base + d0 * radius, b1 = base + d1 * radius;
    triangle(base, b1, b0);  // bottom, facing down
    if (top_radius > 1e-4f) {
      const Vec3 t0 = top + d0 * top_radius, t1 = top + d1 * top_radius;
      quad(b0, b1, t1, t0);
      triangle(top, t0, t1);
    } else {
      triangle(b0, b1, top);
    }
  }
}

// Each round splits a triangle into four and pushes the new midpoints out to the unit sphere, so
// `detail` 2 gives 8 * 4 * 4 = 128 triangles. Radii are applied last, and triangle() takes its
// normals from the stretched shape.
void MeshBuilder::ball(Vec3 c, Vec3 r, int detail) {
  struct Tri {
    Vec3 a, b, cc;
  };
  const Vec3 px{1, 0, 0}, nx{-1, 0, 0}, py{0, 1, 0}, ny{0, -1, 0}, pz{0, 0, 1}, nz{0, 0, -1};
  std::vector<Tri> tris{{px, py, pz}, {pz, py, nx}, {nx, py, nz}, {nz, py, px},
                        {pz, ny, px}, {nx, ny, pz}, {nz, ny, nx}, {px, ny, nz}};
  for (int d = 0; d < detail; ++d) {
    std::vector<Tri> next;
    for (const Tri& t : tris) {
      const Vec3 ab = (t.a + t.b).normalized(), bc = (t.b + t.cc).normalized(), ca = (t.cc + t.a).normalized();
      next.insert(next.end(), {{t.a, ab, ca}, {ab, t.b, bc}, {ca, bc, t.cc}, {ab, bc, ca}});
    }
    tris = std::move(next);
  }
  for (const Tri& t : tris) {
    triangle(c + eng::scale(t.a, r), c + eng::scale(t.b, r), c + eng::scale(t.cc, r));
  }
}

// The name alone decides: if it is already registered, `build` is not run, so two different shapes
// must not share a name.
std::shared_ptr<eng::Mesh> library_mesh(const std::string& name, void (*build)(MeshBuilder&)) {
  if (auto mesh = eng::MeshLibrary::instance().find(name)) return mesh;
  MeshBuilder m;
  build(m);
  auto mesh = m.finish(name);
  eng::MeshLibrary::instance().add(mesh);
  return mesh;
}

// Only the mesh is reset. Colour, zone, texture mapping, offset and rotation carry over to
// whatever is built next.
std::shared_ptr<eng::Mesh> MeshBuilder::finish(std::string name) {
  mesh_.end_submesh();
  auto out = std::make_shared<eng::Mesh>(std::move(mesh_));
  out->name = std::move(name);
  ++out->revision;
  mesh_ = eng::Mesh{};
  return out;
}

}  // namespace game::art
