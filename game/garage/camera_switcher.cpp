/*
 * Keeps one camera component of a list enabled; stepping and starting up both end in show(), which
 * does the switching.
 */
#include "game/garage/camera_switcher.h"

#include "engine/core/log.h"
#include "game/garage/camera_orbit.h"

namespace game {

void CameraSwitcher::register_operations(eng::OperationTable& ops) {
  ops.add("next_camera", &CameraSwitcher::next_camera);
  ops.add("show", &CameraSwitcher::show);
}

void CameraSwitcher::next_camera() {
  if (views.empty()) return;
  // With three views, index 2 gives (2 + 1) % 3 = 0.
  show((current_ + 1) % static_cast<int>(views.size()));
}

void CameraSwitcher::show(int i) {
  if (i < 0 || i >= static_cast<int>(views.size())) {
    eng::log::error("CameraSwitcher: no camera view {} (it has {})", i, views.size());
    return;
  }
  // Stored before the handle is checked, so an empty slot still becomes current and the next step
  // moves past it.
  current_ = i;
  // Off first, then on: the view switched on is the last to take the camera.
  for (int k = 0; k < static_cast<int>(views.size()); ++k) {
    if (k != i && views[static_cast<std::size_t>(k)]) views[static_cast<std::size_t>(k)]->set_enabled(false);
  }
  eng::Component* on = views[static_cast<std::size_t>(i)].get();
  if (!on) return;
  on->set_enabled(true);
  if (auto* orbit = dynamic_cast<camera_orbit*>(on)) orbit->starttouch = true;
}

}  // namespace game
