#include "game/garage/camera_support.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "game/profile/session_state.h"

namespace game {

void hidecamera::on_enable() {
  if (SessionState::dohide) game_object().set_active(false);
  if (auto* listener = game_object().get<eng::AudioListener>()) listener->set_enabled(false);
}

void setcam::start() {
  eng::Camera* c = cam.get();
  if (!c) {
    eng::log::warning("{}", kNoCameraWarning);
    return;
  }
  world_camera_ = cam;
  c->near_clip_plane = 0.015f;
  plane_distance_ = 0.1f;
}

}  // namespace game
