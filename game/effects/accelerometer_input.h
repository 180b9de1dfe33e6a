#pragma once
// Tilts its object with the device: pitch 10 × (−acceleration y) and yaw
// 10 × (acceleration x) degrees, each eased a little towards its limit when
// the device is held past it (see the frame step).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class AccelerometerInput : public eng::Component {
  KB_COMPONENT(AccelerometerInput)
 public:
  // The Euler angles (degrees) for a device acceleration and frame time.
  static eng::Vec3 tilt_for(eng::Vec3 acceleration, float dt);

 protected:
  void update() override;
};

}  // namespace game
