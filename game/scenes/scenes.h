#pragma once
// The scene table: one builder per build index.
//   0 splash, 1 loading, 2 main menu (garage, first-run screen), 3 online lobby,
//   4 online race, 5 race against the computer and the career levels, 6 result
//   of a race against the computer, 7 result of an online race, 8 free-drive
//   playground, 9 and 10 unused, 11 to 15 parking levels.
// Indices whose screens are not built yet hold an empty scene with a caption.
namespace eng {
class World;
}

namespace game {

constexpr int kSceneCount = 16;

void register_scenes(eng::World& world);
// Game-wide set-up that must exist before the first scene: templates, the
// named operations of every component type, persistent controllers.
void register_templates(eng::World& world);

void build_splash_scene(eng::World& world);
void build_loading_scene(eng::World& world);
void build_placeholder_scene(eng::World& world, int build_index);
void build_playground_scene(eng::World& world);

}  // namespace game
