/*
 * Turns the stored XP total into level and rank marks, then uses the returned level to decide
 * whether the online button is unlocked.
 */
#include "game/progression/main_menu_ladder.h"

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "game/progression/xp_levels.h"

namespace game {

int main_menu_ladder_step(eng::Selectable* online_button) {
  const int level = store_main_menu_marks();
  if (level >= kOnlinePlayLevel && online_button) {
    online_button->set_interactable(true);
    const auto& children = online_button->game_object().children();
    // A button with fewer than four children is still made interactable; the size check only
    // guards this index.
    if (children.size() >= 4) children[3]->set_active(false);
  }
  return level;
}

}  // namespace game
