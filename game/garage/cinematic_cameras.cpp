/*
 * Three small camera movers, each driven by its own component callbacks. cameraanimalgo turns on
 * one camera view when it starts, and again whenever its "playanim" operation runs; the other two
 * ease their own object towards a goal each frame. The easing covers a share of the remaining
 * distance, so a move starts fast and slows down near its goal.
 */
#include "game/garage/cinematic_cameras.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"

namespace game {

void cameraanimalgo::register_operations(eng::OperationTable& ops) { ops.add("playanim", &cameraanimalgo::playanim); }

void cameraanimalgo::start() {
  instance = eng::Ref<cameraanimalgo>(*this);
  if (eng::GameObject* fade = fadepanel.get()) fade->set_active(true);
  playanim(randomgenerator());
}

int cameraanimalgo::randomgenerator() {
  // The upper bound is exclusive: 0 or 1 while nothing has been counted, 3 or 4 afterwards, so
  // index 2 is never drawn here.
  return totalanim == 0 ? eng::default_random().range_int(0, 2) : eng::default_random().range_int(3, 5);
}

void cameraanimalgo::playanim(int k) {
  if (k >= 0 && static_cast<std::size_t>(k) < cameras.size()) {
    if (eng::GameObject* view = cameras[static_cast<std::size_t>(k)].get()) view->set_active(true);
  }
  ++totalanim;
}

void cameraanimations::start() {
  if (!positions.empty() && positions[0]) transform().set_position(positions[0]->transform().position());
}

void cameraanimations::update() {
  if (eng::CarController* car = eng::PlayerCarRegistry::current())
    lookat = eng::Ref<eng::GameObject>(car->game_object());
  const float dt = world().time().delta_time;
  if (positions.size() >= 2 && positions[1]) {
    // At speed 1 and a 0.02 s frame this covers 2% of what is left; the clamp keeps a long frame
    // from overshooting.
    transform().set_position(
        eng::lerp(transform().position(), positions[1]->transform().position(), eng::clamp01(dt * speed)));
  }
  if (eng::GameObject* watched = lookat.get()) transform().look_at(watched->transform().position());
}

void cameraanimscript::update() {
  if (eng::GameObject* goal = positions.get()) {
    const eng::Vec3 to = goal->transform().position();
    if (eng::distance(transform().position(), to) < 2) {
      stop = true;
    } else if (!stop) {
      transform().set_position(eng::lerp(transform().position(), to, eng::clamp01(world().time().delta_time * speed)));
    }
  }
  if (!nolook && rootobj) transform().look_at(rootobj->transform().position());
}

}  // namespace game
