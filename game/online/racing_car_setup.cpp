/*
 * Sets up one racing car in two independent steps. start() goes by the scene: it silences and
 * hides things outside the race, or schedules the engine sound. setchild(), registered as a named
 * operation, copies the car's tag to its parts and then goes by who controls the car.
 */
#include "game/online/racing_car_setup.h"

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_network_sync.h"
#include "game/online/online_seat.h"
#include "game/session/build_index.h"

namespace game {

namespace {

bool display_scene(const eng::World& world) {
  return is_active_scene(world, BuildIndex::online_lobby) || is_active_scene(world, BuildIndex::online_result);
}

}  // namespace

void setchildcollidertag::register_operations(eng::OperationTable& ops) {
  ops.add("setchild", &setchildcollidertag::setchild);
  ops.add("engine_sound_on", &setchildcollidertag::engine_sound_on);
}

void setchildcollidertag::set_engine_volumes(float idle, float min, float max) {
  if (auto* car = game_object().get<eng::CarController>()) {
    car->idle_engine_sound_volume = idle;
    car->min_engine_sound_volume = min;
    car->max_engine_sound_volume = max;
  }
}

void setchildcollidertag::start() {
  if (display_scene(world())) {
    if (auto* sync = game_object().get<eng::CarNetworkSync>()) sync->set_enabled(false);
    set_engine_volumes(0, 0, 0);
  }
  // Tested apart from the display check, so a display scene gets both treatments.
  if (!is_active_scene(world(), BuildIndex::online_race)) {
    eng::set_active(sphere, false);
    eng::set_active(minimapcam, false);
  }
  // Never scheduled in a display scene, where it would undo the zero volumes set above.
  if (!display_scene(world())) invoke(&setchildcollidertag::engine_sound_on, kEngineSoundDelay);
}

void setchildcollidertag::engine_sound_on() { set_engine_volumes(1, 0, 1); }

void setchildcollidertag::setchild() {
  // Read at call time, so the car must carry its final tag before this runs.
  const std::string& tag = game_object().tag();
  for (const auto& o : {colliders, triggertag})
    if (eng::GameObject* g = o.get()) g->set_tag(tag);
  if (!controlled_here(game_object())) {
    eng::set_active(minimapcam, false);
    return;
  }
  if (eng::GameObject* marker = sphere.get(); marker && enemymat) {
    // Fills every slot but keeps the slot count: three materials become three times enemymat.
    for (eng::MeshRenderer* r : marker->get_all<eng::MeshRenderer>())
      r->materials.assign(r->materials.size(), enemymat);
  }
}

}  // namespace game
