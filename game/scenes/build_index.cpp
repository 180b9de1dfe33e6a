/*
 * Forwards scene requests to the World, turning each BuildIndex into its number with index_of(),
 * so callers need not handle raw scene numbers; results come back unchanged.
 */
#include "game/scenes/build_index.h"

namespace game {

bool load_scene(eng::World& world, BuildIndex scene) { return world.load_scene(index_of(scene)); }

std::shared_ptr<const eng::AsyncLoad> load_scene_async(eng::World& world, BuildIndex scene) {
  return world.load_scene_async(index_of(scene));
}

void set_scene(eng::World& world, BuildIndex scene, eng::SceneBuilder builder) {
  world.set_scene(index_of(scene), std::move(builder));
}

bool is_active_scene(const eng::World& world, BuildIndex scene) {
  return world.active_scene_build_index() == index_of(scene);
}

}  // namespace game
