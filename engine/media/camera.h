#pragma once
// Cameras. Each active, enabled camera draws the scene into its viewport, in
// order of depth (lowest first, so a higher depth draws over a lower one); cameras
// of equal depth draw in the order they were created.
//
// The camera looks along its object's forward (+z) axis. Its projection is a
// perspective of field_of_view (vertical, degrees) between the near and far
// planes, unless projection_override holds a matrix, which is then used as is
// (a mirror view multiplies the default by a scale of (-1, 1, 1) and sets
// invert_culling, because a mirrored projection reverses triangle winding).
// Matrices are 4x4 floats in column-major order (element [col * 4 + row]).
#include <array>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

using Mat4 = std::array<float, 16>;

// Right-handed view space looking down -z onto a [-1, 1] depth range (OpenGL).
Mat4 perspective_matrix(float fov_degrees, float aspect, float near_plane, float far_plane);
Mat4 multiply(const Mat4& a, const Mat4& b);
Mat4 scale_matrix(Vec3 s);

struct ViewportRect {
  float x = 0, y = 0, w = 1, h = 1;  // fractions of the screen, origin bottom-left
  constexpr bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
  KB_COMPONENT(Camera)
 public:
  float field_of_view = 60;
  float near_clip_plane = 0.3f;
  float far_clip_plane = 1000;
  float depth = 0;
  Color clear_color{0.19f, 0.3f, 0.47f, 1};
  std::optional<Mat4> projection_override;
  bool invert_culling = false;
  ViewportRect rect;

  // projection_override when set, else the perspective for this aspect ratio.
  Mat4 projection_matrix(float aspect) const;
  Mat4 default_projection_matrix(float aspect) const;

  // Active and enabled cameras of the current world, by depth (stable).
  static std::vector<Camera*> all();
  // The first camera of all() whose object is tagged "MainCamera", or nullptr.
  static Camera* main();
};

}  // namespace eng
