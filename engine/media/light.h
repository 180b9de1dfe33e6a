#pragma once
// Lights. A directional light shines along its object's forward (+z) axis from
// infinitely far away (the sun); a point light shines from its object's position
// out to `range`. The renderer reads every active, enabled light each frame.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

enum class LightType { directional, point };

class Light : public Component {
  KB_COMPONENT(Light)
 public:
  LightType type = LightType::directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;           // point lights only
  bool casts_shadows = true;  // still off everywhere while QualitySettings::shadows is false
};

}  // namespace eng
