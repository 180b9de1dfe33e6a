#include "engine/core/world.h"
#include "game/garage/car_templates.h"
#include "game/scenes/scenes.h"

namespace game {

void register_templates(eng::World& world) { register_car_templates(world); }

void register_scenes(eng::World& world) {
  for (int i = 0; i < kSceneCount; ++i) {
    world.set_scene(i, [i](eng::World& w) { build_placeholder_scene(w, i); });
  }
  world.set_scene(0, build_splash_scene);
  world.set_scene(1, build_loading_scene);
  world.set_scene(8, build_playground_scene);
}

}  // namespace game
