#pragma once
// A canvas: the root of a tree of UI elements, drawn over the 3D view.
//
// A root canvas (one with no Canvas above it) covers the whole screen
// (eng::Input::screen_size()). Its elements are laid out in canvas units:
// scale_factor() = screen height / reference height ("match height"), so a
// 1920x1080 layout keeps its proportions vertically on any screen and wider
// screens simply show more room at the sides. The canvas is
// screen_size / scale_factor units large.
//
// Draw and hit order: root canvases by sort_order (higher on top; equal orders
// keep hierarchy order), then inside a canvas in hierarchy order: children over
// their parent, later siblings over earlier ones. A Canvas under another canvas
// is an ordinary element of the outer one.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;

class Canvas : public Component {
  KB_COMPONENT(Canvas)
 public:
  Vec2 reference_resolution{1920, 1080};
  int sort_order = 0;

  float scale_factor() const;
  // Canvas size in units (screen size / scale factor).
  Vec2 size_in_units() const;
  bool is_root_canvas() const;
};

// The root canvas an object is drawn on (nullptr when there is none).
Canvas* root_canvas_of(const GameObject& object);

}  // namespace eng
