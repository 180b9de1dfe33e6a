#pragma once
// The menu's camera rig: moves the showroom camera between the menu's framing
// (the car small, in the gap between the side panels) and the garage's (the
// car centred and closer), eased, as the rig's animator changes state.
//
// The animator (camera_moves(), triggers "garagein" and "garageout") has two
// resting states, "menu" and "garage", and two moves, "to_garage" and
// "to_menu", each `kCameraMoveSeconds` long; a trigger in the middle of a move
// turns it round, and the new move starts from wherever the camera is.
//
// The rig never turns the camera: the garage orbit (garagecamer) owns yaw,
// pitch and distance. Late in the frame, after the orbit has placed the
// camera, the rig puts it back on the orbit's line of sight, `closer` metres
// nearer the car and shifted by `shift` across the view (x to the right, y
// up), so the orbit keeps turning the camera round the car during a move and
// in either framing. The rig's object must be created after the camera so its
// late update follows the orbit's. It eases the camera's field of view to what
// the menu last set (55 in the garage, 47 in the menu) over the same time.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/media/animator_controller.h"
#include "engine/media/camera.h"

namespace game {

inline constexpr float kCameraMoveSeconds = 0.8f;

// Where the camera sits relative to the orbit's own placement.
struct CameraFraming {
  float closer = 0;  // metres toward the car along the line of sight
  eng::Vec2 shift;   // metres across the view: x right, y up
};

CameraFraming blend(const CameraFraming& a, const CameraFraming& b, float t);
// 0 at 0, 1 at 1, flat at both ends.
float ease_in_out(float t);

// The rig animator's states and triggers.
std::shared_ptr<const eng::AnimatorController> camera_moves();

class CameraRig : public eng::Component {
  KB_COMPONENT(CameraRig)
 public:
  eng::Ref<eng::Camera> camera;  // the camera carrying the garage orbit
  CameraFraming menu_framing;
  CameraFraming garage_framing;

  // The framing applied this frame.
  const CameraFraming& framing() const { return now_; }

 protected:
  void late_update() override;

 private:
  CameraFraming target_for(std::string_view state) const;
  void follow_state();
  void ease_field_of_view(eng::Camera& cam);
  void place(eng::Camera& cam) const;

  std::string seen_state_;
  CameraFraming from_, now_;
  float fov_from_ = 0, fov_to_ = 0, fov_written_ = -1, fov_clock_ = 0;
};

}  // namespace game
