/*
 * Places a camera beside the player's car on start, then eases it after the car each frame and
 * turns it to face the car. Without a target it stays where it is.
 */
#include "game/online/side_camera.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "game/online/online_seat.h"
#include "game/profile/session_state.h"

namespace game {

eng::Vec3 Look_At::spot() const {
  const eng::GameObject* t = target.get();
  return t ? t->transform().position() + eng::Vec3{distance, kHeight, 0} : transform().position();
}

void Look_At::start() {
  const bool against_computer = SessionState::isaimode || SessionState::isofflinemode;
  if (eng::GameObject* car = world().find_with_tag(against_computer ? std::string(kPlayerTag) : OnlineSeat::car_tag()))
    target = eng::Ref<eng::GameObject>(*car);
  if (target) {
    transform().set_position(spot());
    transform().look_at(target->transform().position());
  }
  if (auto* camera = game_object().get<eng::Camera>()) camera->set_enabled(true);
  if (!ins) ins = eng::Ref<Look_At>(*this);
}

void Look_At::late_update() {
  if (!target) return;
  // The step is a fraction of the remaining gap: with a 0.02 s frame and 10 units to go, it moves
  // 0.2 units.
  transform().set_position(eng::lerp(transform().position(), spot(), world().time().delta_time));
  transform().look_at(target->transform().position());
}

void Look_At::on_destroy() {
  // A later camera does not take over ins in start(), so only the holder may clear it.
  if (ins.get() == this) ins.reset();
}

}  // namespace game
