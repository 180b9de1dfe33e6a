/*
 * Drops repeated hold states, so the bindings run only on changes.
 */
#include "game/garage/hold_button.h"

namespace game {

void HoldButton::set_held(bool held) {
  if (held == held_) return;
  held_ = held;
  eng::run_bound_operations(on_hold, *this, "on_hold", eng::OpArg{held});
}

}  // namespace game
