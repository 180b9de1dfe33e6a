#pragma once
// The main menu's ladder step, for the menu controller to run when it is
// created: store_main_menu_marks() (xp_levels.h), then, from driver level 3
// on, online play opens: the button becomes interactable and its fourth child
// (the lock) is hidden. Below level 3 the button keeps the state the screen was
// built with. `online_button` may be null. Returns the stored level.
//
// show_online_gate sets the button for a level either way: open (interactable,
// lock hidden) from level 3, closed (not interactable, lock shown) below, for a
// level that changed while the menu runs (the tutorial's hand-over lowers it).
namespace eng {
class Selectable;
}

namespace game {

int main_menu_ladder_step(eng::Selectable* online_button);
void show_online_gate(eng::Selectable* online_button, int level);

}  // namespace game
