/*
 * Turns the stored driver level into the state of the online-play button, storing the menu's marks
 * first because the level comes from them.
 */
#include "game/progression/main_menu_ladder.h"

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "game/progression/xp_levels.h"

namespace game {

int main_menu_ladder_step(eng::Selectable* online_button) {
  const int level = store_main_menu_marks();
  if (level >= kOnlinePlayLevel) show_online_gate(online_button, level);
  return level;
}

void show_online_gate(eng::Selectable* online_button, int level) {
  if (!online_button) return;
  const bool open = level >= kOnlinePlayLevel;
  online_button->set_interactable(open);
  const auto& children = online_button->game_object().children();
  // The lock is found by position, so three children must stay ahead of it. A button with fewer
  // than four children only has its interactable state changed.
  if (children.size() >= 4) children[3]->set_active(!open);
}

}  // namespace game
