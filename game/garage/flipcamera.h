#pragma once
// The mirror camera: its picture is flipped left to right (a rear-view
// mirror). Each frame, before drawing, the camera's projection goes back to
// its default and, while `mirrorModeEnabled`, becomes the default times a
// scale of (-1, 1, 1) with triangle culling inverted, since a mirrored
// projection reverses the winding. Switched off (or disabled), the camera
// draws normally again.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Camera;
}

namespace game {

class flipcamera : public eng::Component {
  KB_COMPONENT(flipcamera)
 public:
  eng::Ref<eng::Camera> cam;  // this object's camera when unset
  bool mirrorModeEnabled = true;

  // Sets the camera up for the coming frame (the frame loop calls it late).
  void apply();

 protected:
  void late_update() override { apply(); }
  void on_disable() override;
};

}  // namespace game
