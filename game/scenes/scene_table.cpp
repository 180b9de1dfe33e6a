#include "engine/core/world.h"
#include "game/garage/car_templates.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace game {

void register_templates(eng::World& world) { register_car_templates(world); }

eng::SceneBuilder builder_of(BuildIndex scene) {
  switch (scene) {
    case BuildIndex::splash: return build_splash_scene;
    case BuildIndex::loading: return build_loading_scene;
    case BuildIndex::main_menu: return build_main_menu_scene;
    case BuildIndex::online_lobby: return build_online_lobby_scene;
    case BuildIndex::online_race: return build_online_race_scene;
    case BuildIndex::ai_race: return build_ai_race_scene;
    case BuildIndex::ai_result: return build_ai_result_scene;
    case BuildIndex::online_result: return build_online_result_scene;
    case BuildIndex::playground: return build_playground_scene;
    case BuildIndex::parking_1:
    case BuildIndex::parking_2:
    case BuildIndex::parking_3:
    case BuildIndex::parking_4:
    // One builder serves all five rows and tells them apart by index; `scene` is captured by value
    // because the lambda runs after this function has returned.
    case BuildIndex::parking_5: return [scene](eng::World& w) { build_parking_scene(w, index_of(scene)); };
  }
  // A value without a case ends here with no builder, so a new table row needs its own case above.
  return nullptr;
}

void register_scenes(eng::World& world) {
  for (int i = 0; i < kSceneCount; ++i) {
    world.set_scene(i, [i](eng::World& w) { build_placeholder_scene(w, i); });
  }
  for (const SceneRow& row : kSceneTable) set_scene(world, row.scene, builder_of(row.scene));
}

}  // namespace game
