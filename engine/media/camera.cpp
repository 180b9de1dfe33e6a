/*
 * Builds column-major projection matrices and finds the cameras to draw. A camera's projection is
 * its override if set, otherwise a perspective made from its own fields. all() collects the usable
 * cameras of the current world in depth order, and main() searches that list, so both come back
 * empty-handed when there is no world.
 */
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

Mat4 perspective_matrix(float fov_degrees, float aspect, float near_plane, float far_plane) {
  Mat4 m{};
  // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a larger
  // scale.
  const float f = 1.0f / std::tan(fov_degrees * kDegToRad * 0.5f);
  m[0] = aspect > 0 ? f / aspect : f;
  m[5] = f;
  // With m[14], this maps -near_plane to depth -1 and -far_plane to 1 after the divide by w, which
  // m[11] sets to -z.
  m[10] = (far_plane + near_plane) / (near_plane - far_plane);
  m[11] = -1;
  m[14] = 2 * far_plane * near_plane / (near_plane - far_plane);
  return m;
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // The product applies `b` to a vector first, then `a`.
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  }
  return r;
}

Mat4 scale_matrix(Vec3 s) {
  Mat4 m{};
  m[0] = s.x;
  m[5] = s.y;
  m[10] = s.z;
  m[15] = 1;
  return m;
}

Mat4 Camera::default_projection_matrix(float aspect) const {
  return perspective_matrix(field_of_view, aspect, near_clip_plane, far_clip_plane);
}

Mat4 Camera::projection_matrix(float aspect) const {
  return projection_override ? *projection_override : default_projection_matrix(aspect);
}

std::vector<Camera*> Camera::all() {
  std::vector<Camera*> cameras;
  World* w = World::current();
  if (!w) return cameras;
  for (Camera* c : w->find_all<Camera>()) {
    if (c->is_active_and_enabled()) cameras.push_back(c);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Camera* Camera::main() {
  for (Camera* c : all()) {
    if (c->game_object().compare_tag("MainCamera")) return c;
  }
  return nullptr;
}

}  // namespace eng
