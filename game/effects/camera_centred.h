#pragma once
// Keeps its object where the main camera is (eng::Camera::main()), so scenery
// drawn round it (the background bands) stays at the same distance however far
// the camera drives, as the sky does. It follows after every camera has moved.
#include "engine/core/component.h"

namespace game {

class CameraCentred : public eng::Component {
  KB_COMPONENT(CameraCentred)
 protected:
  void late_update() override;
};

}  // namespace game
