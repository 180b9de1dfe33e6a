#pragma once
// The scene table's builders: one per row of the table in
// session/build_index.h. Numbers without a row hold a stand-in scene with a
// caption.
#include "engine/core/world.h"
#include "game/session/build_index.h"

namespace game {

// Gives the World every row's builder, and a stand-in to every number below
// kSceneCount without a row.
void register_scenes(eng::World& world);
// The builder of a row of the scene table.
eng::SceneBuilder builder_of(BuildIndex scene);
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
