/*
 * Builds and applies the matrices that take points from object space to world, view and clip
 * space. The element at (row, column) is stored at column * 4 + row, so a translation sits in 12
 * to 14. model_matrix() extends rotation_matrix(), while view_matrix() writes the inverse of a
 * camera's pose directly, without calling inverse(). normal_matrix() gives the matching 3x3 for
 * surface normals.
 */
#include "engine/render/render_math.h"

#include <cmath>

namespace eng {

Mat4 identity_matrix() { return scale_matrix(Vec3::one()); }

Mat4 rotation_matrix(Quat q) {
  // The columns of a rotation are the places where the three unit axes land.
  Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
}

Mat4 model_matrix(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = rotation_matrix(rotation);
  // Scaling whole columns applies the scale before the rotation, along the object's own axes.
  for (int row = 0; row < 3; ++row) {
    m[0 * 4 + row] *= scale.x;
    m[1 * 4 + row] *= scale.y;
    m[2 * 4 + row] *= scale.z;
  }
  m[12] = position.x;
  m[13] = position.y;
  m[14] = position.z;
  return m;
}

Mat4 view_matrix(Vec3 eye, Quat rotation) {
  // Rows of the inverse rotation are the camera's axes; z is mirrored.
  Vec3 x = rotation * Vec3::right(), y = rotation * Vec3::up(), z = rotation * Vec3::forward();
  Mat4 m{};
  m[0] = x.x, m[4] = x.y, m[8] = x.z, m[12] = -dot(x, eye);
  m[1] = y.x, m[5] = y.y, m[9] = y.z, m[13] = -dot(y, eye);
  // The negated row puts what lies ahead at negative z: with the eye at (0, 0, -10) and no
  // rotation, m[14] is -10, so the world origin lands at z = -10.
  m[2] = -z.x, m[6] = -z.y, m[10] = -z.z, m[14] = dot(z, eye);
  m[15] = 1;
  return m;
}

Mat4 orthographic_matrix(float l, float r, float b, float t, float n, float f) {
  Mat4 m{};
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  // View z runs from -n to -f and maps to -1 to 1. For n = 1 and f = 11, m[10] is -0.2 and m[14]
  // is -1.2, so z = -1 gives -1 and z = -11 gives 1. The two bounds of each pair must differ.
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1;
  return m;
}

Mat4 inverse(const Mat4& a) {
  // Fills in the adjugate (the transposed cofactors) first; dividing it by the determinant at the
  // end makes it the inverse.
  Mat4 inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute, so a very small scale counts as singular too: a uniform scale of 1e-7
  // has a determinant of about 1e-21 and gives the identity.
  if (std::fabs(det) < 1e-20f) return identity_matrix();
  for (float& v : inv) v /= det;
  return inv;
}

Vec3 transform_point(const Mat4& m, Vec3 p) {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Avoids a division by almost zero for points in the plane of the eye; such a point comes back
  // undivided.
  if (std::fabs(w) < 1e-20f) w = 1;
  return {x / w, y / w, z / w};
}

Mat3 normal_matrix(Quat rotation, Vec3 scale) {
  // The inverse transpose of rotate * scale is rotate * (1 / scale). With scale (2, 1, 1) the
  // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched tangent (2, -1,
  // 0). A flattened axis contributes zero instead of infinity. The results are not of unit length.
  auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1 / s : 0.0f; };
  Vec3 x = rotation * Vec3::right() * inv(scale.x);
  Vec3 y = rotation * Vec3::up() * inv(scale.y);
  Vec3 z = rotation * Vec3::forward() * inv(scale.z);
  return {{x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z}};
}

}  // namespace eng
