// The online race in build index 4: both players' cars on the route the room's
// creator drew.
#include "engine/core/world.h"
#include "game/scenes/build_index.h"
#include "game/scenes/scenes.h"

namespace game {

void build_online_race(eng::World& world, bool active) {
  if (active) build_placeholder_scene(world, index_of(BuildIndex::online_race));
}

}  // namespace game
