#pragma once
// What a pass can skip: bounding spheres of meshes in the world, and the
// planes of a view's volume to test them against.
#include "engine/media/camera.h"
#include "engine/render/mesh.h"

namespace eng {

struct Sphere {
  Vec3 center;
  float radius = 0;
};

// The sphere around `local` (a mesh's bounds) once moved by `model`; the
// radius grows by the largest axis scale, so it always encloses the box.
Sphere world_sphere(const Bounds& local, const Mat4& model);
// The height of the world box around `local` once moved by `model`.
float world_height(const Bounds& local, const Mat4& model);

// The six planes of a view-projection matrix (OpenGL clip space), pointing in.
class Frustum {
 public:
  explicit Frustum(const Mat4& view_proj);
  // False only when the sphere lies wholly outside one plane.
  bool overlaps(const Sphere& s) const;

 private:
  struct Plane {
    Vec3 normal;
    float offset;
  };
  Plane planes_[6];
};

}  // namespace eng
