/*
 * Computes world-space bounds and tests them against the planes of a view. Matrices are
 * column-major: element r of column c is m[c * 4 + r], with the translation in 12 to 14. A sphere
 * from world_sphere() goes to Frustum::overlaps().
 */
#include "engine/render/culling.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

Vec3 column(const Mat4& m, int c) { return {m[c * 4 + 0], m[c * 4 + 1], m[c * 4 + 2]}; }

}  // namespace

Sphere world_sphere(const Bounds& local, const Mat4& model) {
  const Vec3 c = local.center();
  const float scale = std::max({column(model, 0).length(), column(model, 1).length(), column(model, 2).length()});
  const Vec3 centre{model[0] * c.x + model[4] * c.y + model[8] * c.z + model[12],
                    model[1] * c.x + model[5] * c.y + model[9] * c.z + model[13],
                    model[2] * c.x + model[6] * c.y + model[10] * c.z + model[14]};
  // Half the box diagonal, scaled: a 2 x 2 x 1 box has diagonal 3, so at scale 3 the radius is
  // 4.5.
  return {centre, local.size().length() * 0.5f * scale};
}

float world_height(const Bounds& local, const Mat4& model) {
  const Vec3 s = local.size();
  // Absolute values add up the vertical reach of each box axis, so opposite tilts cannot cancel
  // out.
  return std::abs(model[1]) * s.x + std::abs(model[5]) * s.y + std::abs(model[9]) * s.z;
}

Frustum::Frustum(const Mat4& m) {
  auto row = [&m](int r) { return std::array<float, 4>{m[0 * 4 + r], m[1 * 4 + r], m[2 * 4 + r], m[3 * 4 + r]}; };
  const auto w = row(3);
  for (int i = 0; i < 3; ++i) {
    const auto r = row(i);
    for (int sign = 0; sign < 2; ++sign) {
      const float k = sign == 0 ? 1.0f : -1.0f;
      // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are two planes; y and z work
      // alike.
      Vec3 n{w[0] + k * r[0], w[1] + k * r[1], w[2] + k * r[2]};
      float d = w[3] + k * r[3];
      const float len = n.length();
      // Unit normals make offsets true distances, comparable with a sphere's radius.
      if (len > 0) {
        n = n * (1 / len);
        d /= len;
      }
      planes_[i * 2 + sign] = {n, d};
    }
  }
}

bool Frustum::overlaps(const Sphere& s) const {
  for (const Plane& p : planes_) {
    if (dot(p.normal, s.center) + p.offset < -s.radius) return false;
  }
  return true;
}

}  // namespace eng
