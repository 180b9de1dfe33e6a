#pragma once
// Matrices the renderer builds from transforms (column-major, as camera.h).
//
// The world is left-handed (y up, +z forward); OpenGL's view space is
// right-handed looking down -z. view_matrix() mirrors z as it goes from one to
// the other, which keeps +x right and +y up on screen, so a triangle that is
// counter-clockwise seen from outside in the world is counter-clockwise on
// screen too.
#include "engine/core/math.h"
#include "engine/media/camera.h"

namespace eng {

Mat4 identity_matrix();
Mat4 rotation_matrix(Quat q);
// Translate * rotate * scale.
Mat4 model_matrix(Vec3 position, Quat rotation, Vec3 scale);
// From world space to the camera's right-handed view space.
Mat4 view_matrix(Vec3 eye, Quat rotation);
Mat4 orthographic_matrix(float left, float right, float bottom, float top, float near_plane, float far_plane);
// General inverse; the identity when the matrix is singular.
Mat4 inverse(const Mat4& m);
Vec3 transform_point(const Mat4& m, Vec3 p);  // with the perspective divide

// Upper 3x3 of the inverse transpose of rotate * scale: how normals move.
struct Mat3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
Mat3 normal_matrix(Quat rotation, Vec3 scale);

}  // namespace eng
