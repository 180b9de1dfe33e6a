/*
 * Works out which pixels a canvas covers, how large its units are, and where its pixels lie in the
 * world. drawing_camera() decides the mode for the other geometry methods: null means the whole
 * screen, otherwise the camera's clamped viewport. Scale and unit size derive from that covered
 * area, so they follow screen and viewport changes without cached state.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"

namespace eng {

float Canvas::scale_factor() const {
  const Vec2 covered = pixel_size();
  // Covering 1280x1024 with a 1920x1080 reference gives 0.948 by height and 0.667 by width; the
  // smaller makes the canvas 1920x1536 units. A reference side of zero or less counts as 1 to
  // avoid dividing by zero.
  const float by_height = covered.y / (reference_resolution.y > 0 ? reference_resolution.y : 1.0f);
  const float by_width = covered.x / (reference_resolution.x > 0 ? reference_resolution.x : 1.0f);
  return std::min(by_height, by_width);
}

Vec2 Canvas::size_in_units() const {
  float s = scale_factor();
  Vec2 covered = pixel_size();
  return s > 0 ? Vec2{covered.x / s, covered.y / s} : Vec2{};
}

bool Canvas::is_root_canvas() const {
  for (GameObject* p = game_object().parent(); p; p = p->parent()) {
    if (p->get<Canvas>()) return false;
  }
  return true;
}

Camera* Canvas::drawing_camera() const {
  return render_mode == CanvasRenderMode::screen_space_camera ? world_camera.get() : nullptr;
}

bool Canvas::is_drawn() const {
  const Camera* camera = drawing_camera();
  return !camera || camera->is_active_and_enabled();
}

namespace {

// The camera's viewport in screen pixels, clamped to the screen as the renderer clamps it.
void viewport_pixels(const Camera& camera, Vec2& origin, Vec2& size) {
  const Vec2 screen = Input::instance().screen_size();
  auto clamp01 = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
  const ViewportRect& r = camera.rect;
  origin = {clamp01(r.x) * screen.x, clamp01(r.y) * screen.y};
  // Both edges are clamped before subtracting: x -0.25 with w 0.75 on a 1000 pixel screen covers 0
  // to 500, not 750 pixels.
  size = {clamp01(r.x + r.w) * screen.x - origin.x, clamp01(r.y + r.h) * screen.y - origin.y};
}

}  // namespace

Vec2 Canvas::pixel_origin() const {
  const Camera* camera = drawing_camera();
  if (!camera) return {};
  Vec2 origin, size;
  viewport_pixels(*camera, origin, size);
  return origin;
}

Vec2 Canvas::pixel_size() const {
  const Camera* camera = drawing_camera();
  if (!camera) return Input::instance().screen_size();
  Vec2 origin, size;
  viewport_pixels(*camera, origin, size);
  return size;
}

Vec3 Canvas::world_point(Vec2 p) const {
  const Camera* camera = drawing_camera();
  if (!camera) return world_camera ? world_camera->transform().position() : Vec3{};
  Vec2 origin, size;
  viewport_pixels(*camera, origin, size);
  // An empty viewport would divide by zero below.
  if (size.x <= 0 || size.y <= 0) return camera->transform().position();
  // -1..1 across the viewport, then out to the plane's half extents.
  const float nx = (p.x - origin.x) / size.x * 2 - 1;
  const float ny = (p.y - origin.y) / size.y * 2 - 1;
  // The field of view is vertical: 90 degrees at distance 100 gives a half height of 100, and a
  // 1600x900 viewport a half width of about 178. The result stays affine in p, which the
  // renderer's canvas_plane needs to build its matrix from three points.
  const float half_height = plane_distance * std::tan(camera->field_of_view * 0.5f * kDegToRad);
  const float half_width = half_height * size.x / size.y;
  const Transform& t = camera->transform();
  const Quat q = t.rotation();
  return t.position() + q * Vec3{0, 0, 1} * plane_distance + q * Vec3{1, 0, 0} * (nx * half_width) +
         q * Vec3{0, 1, 0} * (ny * half_height);
}

Canvas* root_canvas_of(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // The walk goes on to the top, so the outermost canvas wins over nested ones.
    if (Canvas* c = o->get<Canvas>()) found = c;
  }
  return found;
}

}  // namespace eng
