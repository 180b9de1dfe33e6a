#pragma once
// The scene table: one builder per build index (build_index.h names them; 9
// and 10 are unused). Indices whose screens are not built yet hold an empty
// scene with a caption.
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
void build_main_menu_scene(eng::World& world);
void build_placeholder_scene(eng::World& world, int build_index);
void build_online_lobby_scene(eng::World& world);
void build_playground_scene(eng::World& world);
// Build indices 11 to 14 (the four settings) and 15 (the added levels).
void build_parking_scene(eng::World& world, int build_index);
void build_ai_race_scene(eng::World& world);
void build_ai_result_scene(eng::World& world);
// Build index 4: the guided first drive while "racedemo" is 0, else the online
// race. Each half builds its objects in the scene and keeps them inactive when
// `active` is false.
void build_online_race_scene(eng::World& world);
void build_tutorial_demo(eng::World& world, bool active);
void build_online_race(eng::World& world, bool active);
// The race track an online route ("path", 0 to 4) is laid on.
int track_of_route(int route);
// Build index 7: the result of an online race.
void build_online_result_scene(eng::World& world);

}  // namespace game
