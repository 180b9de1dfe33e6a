// Build index 4 holds two things: the guided first drive, on its own short road,
// and the online race against another player. A driver who has not finished the
// guided drive ("racedemo" 0) meets the first; everyone else the second. The
// guided drive's objects switch themselves off once "racedemo" is not 0, and
// the online race's root stays inactive during the guided drive, so neither half
// reacts to the other's cars or triggers.
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/scenes.h"

namespace game {

void build_online_race_scene(eng::World& world) {
  const bool guided_drive = eng::prefs().get_int(pref_keys::racedemo) == 0;
  build_tutorial_demo(world, guided_drive);
  build_online_race(world, !guided_drive);
}

}  // namespace game
