/*
 * Sets up a camera's surroundings as its components come up: unwanted objects and listeners go
 * off, and a canvas is tied to its camera.
 */
#include "game/garage/camera_support.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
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
  // The near plane has to lie closer than the canvas, 0.015 against 0.1, or the camera would clip
  // the canvas away.
  c->near_clip_plane = kNearPlane;
  plane_distance_ = kPlaneDistance;
  if (eng::Canvas* canvas = game_object().get<eng::Canvas>()) {
    canvas->render_mode = eng::CanvasRenderMode::screen_space_camera;
    canvas->world_camera = cam;
    canvas->plane_distance = kPlaneDistance;
  }
}

}  // namespace game
