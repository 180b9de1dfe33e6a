#include "engine/ui/canvas.h"

#include "engine/core/object.h"
#include "engine/input/input.h"

namespace eng {

float Canvas::scale_factor() const {
  float reference = reference_resolution.y > 0 ? reference_resolution.y : 1.0f;
  return Input::instance().screen_size().y / reference;
}

Vec2 Canvas::size_in_units() const {
  float s = scale_factor();
  Vec2 screen = Input::instance().screen_size();
  return s > 0 ? Vec2{screen.x / s, screen.y / s} : Vec2{};
}

bool Canvas::is_root_canvas() const {
  for (GameObject* p = game_object().parent(); p; p = p->parent()) {
    if (p->get<Canvas>()) return false;
  }
  return true;
}

Canvas* root_canvas_of(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (Canvas* c = o->get<Canvas>()) found = c;
  }
  return found;
}

}  // namespace eng
