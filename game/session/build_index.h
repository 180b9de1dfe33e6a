#pragma once
// The build index of every scene, as the scene table numbers them (the numbers
// are what saved state, the command line's --scene and the harness use). Game
// code names a scene by its BuildIndex, never by its number.
#include <memory>
#include <optional>

#include "engine/core/world.h"

namespace game {

enum class BuildIndex : int {
  splash = 0,
  loading = 1,
  main_menu = 2,  // the garage and the first-run screen
  online_lobby = 3,
  online_race = 4,
  ai_race = 5,  // a race against the computer and the career races
  ai_result = 6,
  online_result = 7,
  playground = 8,  // the free drive
  parking_1 = 11,
  parking_2 = 12,
  parking_3 = 13,
  parking_4 = 14,
  parking_5 = 15,  // the added levels (21 onwards)
};

constexpr int index_of(BuildIndex scene) { return static_cast<int>(scene); }

// The scene with this number, if the table has one.
constexpr std::optional<BuildIndex> build_index_of(int index) {
  if ((index >= 0 && index <= 8) || (index >= 11 && index <= 15)) return static_cast<BuildIndex>(index);
  return std::nullopt;
}

// Requests the scene for the end of the frame (World::load_scene); false, with
// the World's error, when the table has no builder for it.
bool load_scene(eng::World& world, BuildIndex scene);
std::shared_ptr<const eng::AsyncLoad> load_scene_async(eng::World& world, BuildIndex scene);
void set_scene(eng::World& world, BuildIndex scene, eng::SceneBuilder builder);
bool is_active_scene(const eng::World& world, BuildIndex scene);

}  // namespace game
