/*
 * Turns a laid-out element into coloured vertices and decides whether the pointer hits it. Both
 * work on the same screen rectangle, and both consult the canvas groups from the object upwards.
 * Mesh effects are taken from the object alone, raycast filters from its ancestors as well.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

namespace {
bool filters_accept(const GameObject& object, Vec2 p) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->enabled() || c->is_destroying()) continue;
      // The filter interface does not derive from Component, so it has to be found by a cast at
      // run time.
      auto* filter = dynamic_cast<const UiRaycastFilter*>(c.get());
      if (filter && !filter->is_raycast_location_valid(p)) return false;
    }
  }
  return true;
}
}  // namespace

Color Graphic::draw_color() const {
  Color c = color;
  c.a *= group_alpha(game_object());
  return c;
}

std::vector<UiVertex> Graphic::build_vertices() const {
  Rect r = screen_rect();
  Color c = draw_color();
  std::vector<UiVertex> v{
      {{r.x, r.y}, {0, 0}, c},
      {{r.x + r.width, r.y}, {1, 0}, c},
      {{r.x + r.width, r.y + r.height}, {1, 1}, c},
      {{r.x, r.y + r.height}, {0, 1}, c},
  };
  for (const auto& comp : game_object().components()) {
    if (!comp->enabled() || comp->is_destroying()) continue;
    // Effects share one vector, so each sees the colours left by the one before it.
    if (auto* effect = dynamic_cast<UiMeshEffect*>(comp.get())) effect->modify_vertex_colors(v);
  }
  return v;
}

bool Graphic::is_raycast_hit(Vec2 p) const {
  if (!raycast_target || !is_active_and_enabled()) return false;
  if (!screen_rect().contains(p)) return false;
  return groups_block_raycasts(game_object()) && filters_accept(game_object(), p);
}

}  // namespace eng
