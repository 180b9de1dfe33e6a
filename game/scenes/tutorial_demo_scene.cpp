// The guided first drive's road, hint panels and triggers in build index 4.
#include "engine/core/world.h"
#include "game/scenes/scenes.h"

namespace game {

void build_tutorial_demo(eng::World& world, bool active) {
  (void)world;
  (void)active;  // the guided drive is not laid out yet
}

}  // namespace game
