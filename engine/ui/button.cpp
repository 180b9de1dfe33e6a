/*
 * The "press" operation and a pointer click both end in press(), whose interactable check
 * therefore covers them alike.
 */
#include "engine/ui/button.h"

#include "engine/core/operations.h"

namespace eng {

void Button::register_operations(OperationTable& ops) { ops.add("press", &Button::press_op); }

bool Button::press() {
  if (!is_interactable()) return false;
  run_bound_operations(on_click, *this, "on_click");
  return true;
}

}  // namespace eng
