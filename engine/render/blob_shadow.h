#pragma once
// A soft dark patch on the ground under an object (the cars), drawn when the
// quality setting turns real shadows off. The patch lies flat `height` metres
// below the object's origin, size.x wide and size.y long, turned with the
// object's heading.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class BlobShadow : public Component {
  KB_COMPONENT(BlobShadow)
 public:
  Vec2 size{2.2f, 4.6f};
  float height = 0;
  float opacity = 0.6f;
};

}  // namespace eng
