#pragma once
// Building low-poly meshes from closed solids. Every face gets its own vertices
// and a flat normal (the faceted look), triangles wind counter-clockwise seen
// from outside, and each solid is closed, so meshes built from whole solids
// are watertight (shadow volumes and tests rely on it). Degenerate triangles
// are skipped. The builder's current colour, paint zone and uv mapping apply to
// the faces added after they are set.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace game::art {

// A cross-section of a loft: points in the x-y plane, counter-clockwise seen
// from +z (bottom, right side, top, left side), placed at depth z.
struct Ring {
  float z = 0;
  std::vector<eng::Vec2> points;
};

// How faces get their texture coordinates: none (0, 0), or a planar projection
// onto the box `uv_box` along each face's main axis (decals on car bodies).
enum class UvMode { none, box_projection };

class MeshBuilder {
 public:
  eng::Color color = eng::Color::white();
  std::uint8_t zone = 0;
  UvMode uv_mode = UvMode::none;
  eng::Bounds uv_box{{-1, -1, -1}, {1, 1, 1}};
  // Applied to every point added from now on (pieces placed inside a mesh).
  eng::Vec3 offset{};
  eng::Quat rotation{};

  void triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c);
  // Corners in counter-clockwise order seen from outside.
  void quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d);
  void box(eng::Vec3 center, eng::Vec3 size);
  // A wedge: a box whose top falls from full height at -z to `low_height` at +z.
  void wedge(eng::Vec3 center, eng::Vec3 size, float low_height);
  // Rings of equal point counts, in increasing z, joined and capped at both ends.
  // `face_zone(j)` (when given) picks the zone of the band from point j to j+1.
  void loft(const std::vector<Ring>& rings, const std::vector<std::uint8_t>& band_zones = {});
  // Axis-aligned cylinders and cones with `segments` sides.
  void cylinder_x(eng::Vec3 center, float radius, float width, int segments);
  void cylinder_y(eng::Vec3 base, float radius, float height, int segments);
  void cone_y(eng::Vec3 base, float radius, float height, int segments, float top_radius = 0);
  // A faceted ball (an octahedron split `detail` times), for tree crowns.
  void ball(eng::Vec3 center, eng::Vec3 radii, int detail);

  // Closes the faces added since the last call as a submesh.
  void end_submesh() { mesh_.end_submesh(); }
  std::shared_ptr<eng::Mesh> finish(std::string name);
  const eng::Mesh& mesh() const { return mesh_; }

 private:
  eng::Vec2 uv_of(eng::Vec3 p, eng::Vec3 normal) const;
  void cap(const Ring& ring, bool front);
  eng::Vec3 place(eng::Vec3 p) const { return rotation * p + offset; }
  eng::Mesh mesh_;
};

// The mesh registered under `name` in eng::MeshLibrary, built by `build` and
// registered the first time it is asked for.
std::shared_ptr<eng::Mesh> library_mesh(const std::string& name, void (*build)(MeshBuilder&));

}  // namespace game::art
