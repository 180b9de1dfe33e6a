#pragma once
// Layout of UI elements.
//
// Every UI object carries a RectTransform. Its rectangle is placed inside the
// parent's rectangle:
//   - anchor_min / anchor_max (0..1 of the parent's rectangle) give the anchor
//     box; equal anchors pin the element to a point, different anchors stretch it;
//   - size = anchor box size + size_delta;
//   - the pivot (0..1 of the element's own rectangle) sits at the point of the
//     anchor box interpolated by the pivot, plus anchored_position, plus the x/y
//     of the object's Transform local position (so code that nudges the
//     transform moves the element);
//   - the object's local scale (x, y) scales the element and everything under it
//     about its pivot. Rotation is ignored by the UI.
// Sizes and offsets are in canvas units (reference pixels); the canvas turns them
// into screen pixels by its scale factor (canvas.h). screen_rect() is in screen
// pixels with the origin at the bottom-left.
//
// The object of a root Canvas covers what the canvas covers (the whole screen,
// or its camera's viewport) whatever its own values.
// An ancestor without a RectTransform is passed through; an element with no
// canvas above it is laid out in the whole screen at scale 1.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
class World;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two elements hits the upper one.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// How an element's own units map to screen pixels: screen = origin + scale * p,
// with p measured from the element's pivot.
struct UiSpace {
  Vec2 origin;
  Vec2 scale{1, 1};
  Vec2 to_screen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  Vec2 to_local(Vec2 s) const;
};

class RectTransform : public Component {
  KB_COMPONENT(RectTransform)
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position;
  Vec2 size_delta{100, 100};

  // Fills the parent (anchors 0..1, no size delta).
  void stretch_to_parent();

  // The element's rectangle in its own units, relative to its pivot.
  Rect rect() const;
  UiSpace space() const;
  Rect screen_rect() const;
  Vec2 screen_to_local(Vec2 screen_point) const { return space().to_local(screen_point); }
};

// The RectTransform of an object, or nullptr.
RectTransform* rect_of(const GameObject& object);
// Screen rectangle of any object under a canvas (one without a RectTransform
// fills its parent).
Rect screen_rect_of(const GameObject& object);
// Creates an object with a RectTransform; UI builders use this.
GameObject& create_ui_object(World& world, std::string name, GameObject* parent);

}  // namespace eng
