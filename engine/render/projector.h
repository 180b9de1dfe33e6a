#pragma once
// Light thrown onto the scene in a cone from an object: the cars' headlights.
// The cone points along the object's forward (+z) axis with a full opening of
// spot_angle degrees and fades out at `range` metres and towards its edge; a
// surface turned towards it takes at least about a third of its light however
// glancing the angle (the road ahead of a car).
// The renderer lights every surface in the cone (up to kMaxProjectors of them,
// the nearest to the camera first).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Projector : public Component {
  KB_COMPONENT(Projector)
 public:
  static constexpr int kMaxProjectors = 8;
  Color color{1, 0.95f, 0.8f, 1};
  float intensity = 1.5f;
  float range = 25;
  float spot_angle = 50;
};

}  // namespace eng
