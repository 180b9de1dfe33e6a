#pragma once
// The builders of the main menu's parts (build index 2), each laying out one
// panel or area and wiring it to the menu's controllers. Like every scene
// build, each component is configured before any wakes, so the menu's
// creation step sees the online button it unlocks.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/menu/helper.h"
#include "game/menu/menu_manager.h"
#include "game/menu/setting.h"

namespace game::main_menu {

struct Parts {
  eng::World& world;
  eng::GameObject& canvas;
  MenuManager& menu;
  Helper& helper;
  Setting& setting;
};

eng::GameObject& build_top_bar(Parts& p);
eng::GameObject& build_main_panel(Parts& p);
eng::GameObject& build_garage_panel(Parts& p);
eng::GameObject& build_mode_panel(Parts& p);
eng::GameObject& build_level_list(Parts& p);
eng::GameObject& build_settings(Parts& p);
eng::GameObject& build_licence(Parts& p);
eng::GameObject& build_loading_panel(Parts& p);
void build_dialogs(Parts& p);  // quit, fuel notice, not-owned notice
// The games service: sign-in, the player's service name, leaderboard, achievements.
eng::GameObject& build_games_panel(Parts& p);
eng::GameObject& build_first_run(Parts& p);
// The lit stand with the car on display and the garage camera turning round it.
eng::GameObject& build_backdrop(eng::World& world);
void build_menu_sound(Parts& p);
// The promotion card of the studio's other games (main panel and level list).
void build_promotion(Parts& p);
// The DRIVE button's breathing and the loading panel's tips.
void build_menu_decorations(Parts& p);

// Per-level time limits of the career's solo drives, as the race sets its clock (the races show "1 vs 1").
const std::vector<float>& career_level_times();

}  // namespace game::main_menu
