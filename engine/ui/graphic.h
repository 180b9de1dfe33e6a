#pragma once
// Graphics: the UI elements that are drawn and that the pointer can hit.
//
// A Graphic is drawn as one quad over its RectTransform's screen rectangle (an
// Image may cover only part of it, see image.h). build_vertices() gives the quad
// as a renderer uses it: corners in screen pixels, counter-clockwise from the
// bottom-left, coloured with color() whose alpha is multiplied by the canvas
// groups above (draw_color()); every enabled UiMeshEffect component on the same
// object then gets to change the vertices' colours, in component order.
//
// Hits (is_raycast_hit): the graphic is enabled, its object is active in the
// hierarchy, raycast_target is set, the point is inside its screen rectangle,
// every enabled UiRaycastFilter on its object and above accepts the point, and
// no canvas group above has blocks_raycasts off. The pointer hits the
// rectangle even where a fill leaves it empty.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/ui/rect_transform.h"

namespace eng {

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0..1 across the element
  Color color;
};

// A component that changes the colours of the vertices of the graphics on its
// object (a gradient over a text, for example).
class UiMeshEffect {
 public:
  virtual ~UiMeshEffect() = default;
  virtual void modify_vertex_colors(std::vector<UiVertex>& vertices) = 0;
};

// A component that can refuse a pointer hit on its element (and on the
// elements under it) at a given screen point.
class UiRaycastFilter {
 public:
  virtual ~UiRaycastFilter() = default;
  virtual bool is_raycast_location_valid(Vec2 screen_point) const = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycast_target = true;

  void set_color(Color c) { color = c; }
  // color with its alpha multiplied by the canvas groups above.
  Color draw_color() const;
  Rect screen_rect() const { return screen_rect_of(game_object()); }
  std::vector<UiVertex> build_vertices() const;
  bool is_raycast_hit(Vec2 screen_point) const;

 protected:
  explicit Graphic(bool raycast_by_default) : raycast_target(raycast_by_default) {}
};

}  // namespace eng
