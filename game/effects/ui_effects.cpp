/*
 * Drives the look of screen elements from values held elsewhere. Animator tracks write opacity
 * through two registered setters, while the components copy a gauge's fill or a text's opacity, or
 * recolour the vertices they are handed. The components read their sources afresh on each call and
 * store nothing between calls.
 */
#include "game/effects/ui_effects.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/media/animator.h"
#include "engine/ui/canvas_group.h"

namespace game {

namespace {

// A float track applied to the first C on the track's object.
template <class C, class Apply>
eng::PropertySetter alpha_of(const char* missing, Apply apply) {
  // The setter is kept after this call returns, so it captures by value; missing is only a pointer
  // and must name lasting text, as the literals below do.
  return [missing, apply](eng::GameObject& target, const eng::PropertyValue& value, std::string& error) {
    auto* c = target.get<C>();
    const float* alpha = std::get_if<float>(&value);
    if (!c || !alpha) {
      error = !c ? missing : "not a float";
      return false;
    }
    apply(*c, *alpha);
    return true;
  };
}

}  // namespace

void register_alpha_properties() {
  // The initialiser of a function-local static runs on the first call only, so later calls don't
  // register the names again.
  static const bool done = [] {
    eng::Animator::register_property(
        "graphic_alpha", alpha_of<eng::Graphic>("no graphic", [](eng::Graphic& g, float a) { g.color.a = a; }));
    eng::Animator::register_property(
        "group_alpha",
        alpha_of<eng::CanvasGroup>("no canvas group", [](eng::CanvasGroup& g, float a) { g.set_alpha(a); }));
    return true;
  }();
  (void)done;
}

void border::update() {
  const eng::Image* gauge = fillImage.get();
  // With the gauge gone, the marker and the rotation stay as last set.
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
  // The empty check above matters here: both iterators are dereferenced below.
  auto [low, high] =
      std::minmax_element(vertices.begin(), vertices.end(),
                          [](const eng::UiVertex& a, const eng::UiVertex& b) { return a.position.y < b.position.y; });
  const float bottom = low->position.y, span = high->position.y - bottom;
  // What the canvas groups above took off the element's own opacity.
  const auto* graphic = game_object().get<eng::Graphic>();
  const float own_alpha = graphic ? graphic->color.a : 1;
  for (eng::UiVertex& v : vertices) {
    const float t = span > 0 ? (v.position.y - bottom) / span : 1;
    // Dividing out the element's own opacity leaves the groups' share: vertex alpha 0.4 over own
    // alpha 0.8 gives 0.5, which then scales the gradient's alpha. An own alpha of 0 gives 0
    // instead of a division by zero.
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
