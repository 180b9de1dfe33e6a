/*
 * Registers set_text as a named operation of the Text label.
 */
#include "engine/ui/text.h"

#include "engine/core/operations.h"

namespace eng {

void Text::register_operations(OperationTable& ops) { ops.add("set_text", &Text::set_text); }

}  // namespace eng
