/*
 * Copies the main camera's position in the late update; with no main camera, nothing moves.
 */
#include "game/effects/camera_centred.h"

#include "engine/core/object.h"
#include "engine/media/camera.h"

namespace game {

void CameraCentred::late_update() {
  if (const eng::Camera* cam = eng::Camera::main()) transform().set_position(cam->transform().position());
}

}  // namespace game
