#pragma once
// Effects on screen elements that follow another element or rebuild colours.
//
//   border                   every frame: img is enabled exactly while the fill
//                            of fillImage is not 0, and the element turns to
//                            (0, 0, -360 x fill) degrees, so a marker rides the
//                            rim of a radial gauge (0.25 -> -90 degrees).
//   settransparency          every frame: the image on its own object is blue
//                            with the opacity of myimage's colour (a text fading
//                            in and out takes its backing with it).
//   myGradient               a vertical gradient over its element: each vertex
//                            gets bottomColor at the lowest vertex, topColor at
//                            the highest, and in between by height. An element
//                            with no height to spread over is all topColor.
//                            The opacity of the canvas groups above still applies.
//   IgnoreUiRaycastWhenInactive  the pointer hits its element exactly while the
//                            element's object is active in the hierarchy.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// Registers the animator properties that fade things (floats, 0 to 1):
// "graphic_alpha", the opacity of the first graphic (image or text) on the
// track's object, and "group_alpha", the opacity of its canvas group (the
// whole panel under it). Safe to call again.
void register_alpha_properties();

class border : public eng::Component {
  KB_COMPONENT(border)
 public:
  eng::Ref<eng::Image> fillImage;
  eng::Ref<eng::Image> img;

 protected:
  void update() override;
};

// The colour settransparency gives its image: pure blue, the opacity copied.
inline constexpr eng::Color kTransparencyTint{0, 0, 1, 1};

class settransparency : public eng::Component {
  KB_COMPONENT(settransparency)
 public:
  eng::Ref<eng::Text> myimage;

 protected:
  // After the frame's animations, so it follows the opacity they set the same frame.
  void late_update() override;
};

class myGradient : public eng::Component, public eng::UiMeshEffect {
  KB_COMPONENT(myGradient)
 public:
  eng::Color topColor = eng::Color::white();
  eng::Color bottomColor = eng::Color::black();

  void modify_vertex_colors(std::vector<eng::UiVertex>& vertices) override;
};

class IgnoreUiRaycastWhenInactive : public eng::Component, public eng::UiRaycastFilter {
  KB_COMPONENT(IgnoreUiRaycastWhenInactive)
 public:
  bool is_raycast_location_valid(eng::Vec2) const override;
};

}  // namespace game
