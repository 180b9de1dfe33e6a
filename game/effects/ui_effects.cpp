#include "game/effects/ui_effects.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/media/animator.h"

namespace game {

void register_graphic_alpha_property() {
  static const bool done = [] {
    eng::Animator::register_property("graphic_alpha",
                                     [](eng::GameObject& target, const eng::PropertyValue& value, std::string& error) {
                                       auto* graphic = target.get<eng::Graphic>();
                                       const float* alpha = std::get_if<float>(&value);
                                       if (!graphic || !alpha) {
                                         error = !graphic ? "no graphic" : "not a float";
                                         return false;
                                       }
                                       graphic->color.a = *alpha;
                                       return true;
                                     });
    return true;
  }();
  (void)done;
}

void border::update() {
  const eng::Image* gauge = fillImage.get();
  if (!gauge) return;
  const float fill = gauge->fill_amount();
  if (eng::Image* marker = img.get()) marker->set_enabled(fill != 0);
  transform().set_local_euler_angles({0, 0, -360 * fill});
}

void settransparency::late_update() {
  const eng::Text* source = myimage.get();
  auto* image = game_object().get<eng::Image>();
  if (!source || !image) return;
  eng::Color c = kTransparencyTint;
  c.a = source->color.a;
  image->color = c;
}

void myGradient::modify_vertex_colors(std::vector<eng::UiVertex>& vertices) {
  if (!is_active_and_enabled() || vertices.empty()) return;
  auto [low, high] =
      std::minmax_element(vertices.begin(), vertices.end(),
                          [](const eng::UiVertex& a, const eng::UiVertex& b) { return a.position.y < b.position.y; });
  const float bottom = low->position.y, span = high->position.y - bottom;
  // What the canvas groups above took off the element's own opacity.
  const auto* graphic = game_object().get<eng::Graphic>();
  const float own_alpha = graphic ? graphic->color.a : 1;
  for (eng::UiVertex& v : vertices) {
    const float t = span > 0 ? (v.position.y - bottom) / span : 1;
    const float group_alpha = own_alpha > 0 ? v.color.a / own_alpha : 0;
    eng::Color c = eng::lerp(bottomColor, topColor, t);
    c.a *= group_alpha;
    v.color = c;
  }
}

bool IgnoreUiRaycastWhenInactive::is_raycast_location_valid(eng::Vec2) const {
  return game_object().active_in_hierarchy();
}

}  // namespace game
