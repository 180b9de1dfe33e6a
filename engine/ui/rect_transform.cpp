/*
 * Computes an element's rectangle by recursion: layout_of() lays out the parent first and places
 * the child inside it, stopping at a root canvas or at the top of the hierarchy. A Layout pairs
 * the rectangle in the element's units with the mapping to screen pixels; rect() and space()
 * return one half each, and screen_rect_of() combines them. Nothing is stored, so each query
 * repeats the walk and sees the current values.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace eng {

namespace {

struct Layout {
  UiSpace space;
  Rect local;  // in the element's units, relative to its pivot
};

// A 200x100 element with pivot (0.5, 0) starts at x -100, y 0.
Rect rect_around_pivot(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

Layout whole_screen() {
  Vec2 screen = Input::instance().screen_size();
  return {UiSpace{}, Rect{0, 0, screen.x, screen.y}};
}

Layout root_canvas_layout(const Canvas& canvas, const RectTransform* rt) {
  Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  Vec2 origin = canvas.pixel_origin();
  Vec2 covered = canvas.pixel_size();
  float s = canvas.scale_factor();
  // The origin is the pivot's screen position, because local rectangles are measured from the
  // pivot.
  UiSpace space{{origin.x + pivot.x * covered.x, origin.y + pivot.y * covered.y}, {s, s}};
  return {space, rect_around_pivot(canvas.size_in_units(), pivot)};
}

Layout layout_of(const GameObject& object) {
  const RectTransform* rt = rect_of(object);
  if (const Canvas* canvas = object.get<Canvas>(); canvas && canvas->is_root_canvas()) {
    return root_canvas_layout(*canvas, rt);
  }
  Layout parent = object.parent() ? layout_of(*object.parent()) : whole_screen();
  // Without a RectTransform the object's own local position and scale are ignored too.
  if (!rt) return parent;

  const Rect& p = parent.local;
  Vec2 box_min{p.x + rt->anchor_min.x * p.width, p.y + rt->anchor_min.y * p.height};
  Vec2 box_max{p.x + rt->anchor_max.x * p.width, p.y + rt->anchor_max.y * p.height};
  Vec2 box = box_max - box_min;
  // Anchors 0 and 1 in a parent 400 wide with size_delta -20 give 380; with equal anchors the box
  // is 0 and size_delta is the whole size.
  Vec2 size = box + rt->size_delta;
  Vec3 nudge = object.transform().local_position();
  Vec2 pivot_at{box_min.x + box.x * rt->pivot.x + rt->anchored_position.x + nudge.x,
                box_min.y + box.y * rt->pivot.y + rt->anchored_position.y + nudge.y};
  Vec3 scale = object.transform().local_scale();
  // Scales multiply down the tree, and the pivot's screen point stays fixed when the element's own
  // scale changes.
  UiSpace space{parent.space.to_screen(pivot_at), {parent.space.scale.x * scale.x, parent.space.scale.y * scale.y}};
  return {space, rect_around_pivot(size, rt->pivot)};
}

}  // namespace

Vec2 UiSpace::to_local(Vec2 s) const {
  // An axis with scale 0 cannot be inverted, so it yields the pivot's coordinate, 0.
  return {scale.x != 0 ? (s.x - origin.x) / scale.x : 0.0f, scale.y != 0 ? (s.y - origin.y) / scale.y : 0.0f};
}

// The transform's local position and scale are left alone and still move or scale the result.
void RectTransform::stretch_to_parent() {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  size_delta = {0, 0};
  anchored_position = {0, 0};
}

Rect RectTransform::rect() const { return layout_of(game_object()).local; }
UiSpace RectTransform::space() const { return layout_of(game_object()).space; }
Rect RectTransform::screen_rect() const { return screen_rect_of(game_object()); }

RectTransform* rect_of(const GameObject& object) { return object.get<RectTransform>(); }

Rect screen_rect_of(const GameObject& object) {
  Layout l = layout_of(object);
  Vec2 a = l.space.to_screen(l.local.min());
  Vec2 b = l.space.to_screen(l.local.max());
  // A negative scale mirrors the element; its rectangle is still the same box.
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

GameObject& create_ui_object(World& world, std::string name, GameObject* parent) {
  GameObject& o = world.create(std::move(name), parent);
  o.add<RectTransform>();
  return o;
}

}  // namespace eng
