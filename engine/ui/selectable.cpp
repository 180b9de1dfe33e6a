/*
 * Lets a control be used only while its own flag, its active and enabled state and the canvas
 * groups from its object upwards all allow it.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace eng {

void Selectable::register_operations(OperationTable& ops) {
  ops.add("set_interactable", &Selectable::set_interactable);
}

bool Selectable::is_interactable() const {
  return interactable && is_active_and_enabled() && groups_allow_interaction(game_object());
}

}  // namespace eng
