#include "engine/core/world.h"
#include "game/garage/car_templates.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace game {

void register_templates(eng::World& world) { register_car_templates(world); }

void register_scenes(eng::World& world) {
  for (int i = 0; i < kSceneCount; ++i) {
    world.set_scene(i, [i](eng::World& w) { build_placeholder_scene(w, i); });
  }
  set_scene(world, BuildIndex::splash, build_splash_scene);
  set_scene(world, BuildIndex::loading, build_loading_scene);
  set_scene(world, BuildIndex::main_menu, build_main_menu_scene);
  set_scene(world, BuildIndex::online_lobby, build_online_lobby_scene);
  set_scene(world, BuildIndex::online_race, build_online_race_scene);
  set_scene(world, BuildIndex::ai_race, build_ai_race_scene);
  set_scene(world, BuildIndex::ai_result, build_ai_result_scene);
  set_scene(world, BuildIndex::online_result, build_online_result_scene);
  set_scene(world, BuildIndex::playground, build_playground_scene);
  for (BuildIndex i : {BuildIndex::parking_1, BuildIndex::parking_2, BuildIndex::parking_3, BuildIndex::parking_4,
                       BuildIndex::parking_5}) {
    set_scene(world, i, [i](eng::World& w) { build_parking_scene(w, static_cast<int>(i)); });
  }
}

}  // namespace game
