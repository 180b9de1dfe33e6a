/*
 * Shows and hides effects through timed routines, and turns a sign towards its target late in the
 * frame. start launches one show_after per timed index, and each show_after launches the matching
 * hide_after once its effect is on. The off time therefore counts from the showing: on 2 and off 3
 * hides the effect about 5 seconds after start.
 */
#include "game/effects/timed_effects.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"

namespace game {

void vfxcall::start() {
  // With 4 effects, 3 on times and 2 off times this is 2, so neither routine indexes past an
  // array.
  const std::size_t timed = std::min({vfxs.size(), timeron.size(), timeroff.size()});
  if (timed < vfxs.size()) {
    eng::log::warning("vfxcall on {}: {} effects but timings for {}", game_object().path(), vfxs.size(), timed);
  }
  for (std::size_t i = 0; i < timed; ++i) start_routine(show_after(i));
}

eng::Routine vfxcall::show_after(std::size_t i) {
  // The index is used again after the wait, so the arrays must not shrink while routines are
  // pending.
  co_await eng::wait_seconds(timeron[i]);
  if (isfirst) eng::set_active(lightpoint, true);
  eng::set_active(vfxs[i], true);
  start_routine(hide_after(i));
}

eng::Routine vfxcall::hide_after(std::size_t i) {
  co_await eng::wait_seconds(timeroff[i]);
  eng::set_active(vfxs[i], false);
}

void AlertOFF::register_operations(eng::OperationTable& ops) { ops.add("Destruct", &AlertOFF::Destruct); }

void AlertOFF::Destruct() { world().destroy(game_object()); }

void AlertOFF::awake() {
  if (isDestructable) invoke(&AlertOFF::Destruct, DestroyAfter);
  if (!target) {
    if (eng::Camera* camera = eng::Camera::main()) target = eng::Ref<eng::GameObject>(camera->game_object());
  }
}

void AlertOFF::late_update() {
  if (eng::GameObject* t = target.get()) transform().look_at(t->transform().position());
}

}  // namespace game
