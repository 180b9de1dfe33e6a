#pragma once
// Support components for cameras in the driving scenes.
//
// hidecamera: when enabled, hides its object when the scene before asked the
// driving scene to hide it (SessionState::dohide, set by the level run), and
// always silences an audio listener on the object so the driving camera's
// listener is the one the player hears.
// setcam: when started, binds the canvas on its object to its camera: the
// canvas is drawn by that camera (eng::CanvasRenderMode::screen_space_camera),
// 0.1 in front of it, and the camera's near clip plane becomes 0.015, so the
// canvas goes wherever the camera goes and away when the camera is off. Without
// a camera it only logs a warning.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Camera;
}

namespace game {

class hidecamera : public eng::Component {
  KB_COMPONENT(hidecamera)
 protected:
  void on_enable() override;
};

class setcam : public eng::Component {
  KB_COMPONENT(setcam)
 public:
  eng::Ref<eng::Camera> cam;
  static constexpr float kNearPlane = 0.015f;
  static constexpr float kPlaneDistance = 0.1f;
  static constexpr const char* kNoCameraWarning = "Not to have found a camera to configure,please assign this.";

  // Read back: the camera the canvas draws for and its plane distance.
  eng::Camera* world_camera() const { return world_camera_.get(); }
  float plane_distance() const { return plane_distance_; }

 protected:
  void start() override;

 private:
  eng::Ref<eng::Camera> world_camera_;
  float plane_distance_ = 100;
};

}  // namespace game
