/*
 * Mirrors a camera by overriding its projection, rebuilt from the default on each call so that
 * flips never pile up and a changed screen size is picked up.
 */
#include "game/garage/flipcamera.h"

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"

namespace game {
namespace {

float viewport_aspect(const eng::Camera& c) {
  const eng::Vec2 screen = eng::Input::instance().screen_size();
  const float w = screen.x * c.rect.w;
  const float h = screen.y * c.rect.h;
  // A viewport without height yields 1 instead of a division by zero.
  return h > 0 ? w / h : 1;
}

}  // namespace

void flipcamera::apply() {
  if (!cam) cam = eng::Ref<eng::Camera>(game_object().get<eng::Camera>());
  eng::Camera* c = cam.get();
  if (!c) return;
  c->projection_override.reset();
  c->invert_culling = mirrorModeEnabled;
  if (mirrorModeEnabled) {
    c->projection_override =
        eng::multiply(c->default_projection_matrix(viewport_aspect(*c)), eng::scale_matrix({-1, 1, 1}));
  }
}

// Works only on a camera already set or found by apply(); with none there is nothing to undo.
void flipcamera::on_disable() {
  if (eng::Camera* c = cam.get()) {
    c->projection_override.reset();
    c->invert_culling = false;
  }
}

}  // namespace game
