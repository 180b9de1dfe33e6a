#pragma once
// Operations bound to a UI event (a button's click, a slider's value change,
// an input field's end of editing), as a scene builder wires them.
//
// Running a binding finds the first live component on `target` whose
// type_name() is `component_type` and calls `operation` on it through
// eng::Operations::call. Events that carry a value (a slider's float, an input
// field's string) pass it to operations taking that kind of argument; every
// other binding is called with its own `arg`.
//
// A binding that cannot run is logged as an error naming the control, the event
// and the binding ("Button on \"Canvas/menu/play\" on_click #0
// (Helper.store_text): ...") and skipped; the rest of the list still runs:
//   - the target object was destroyed or never set;
//   - the target has no component of that type;
//   - the component type has no such operation.
// A wrong argument kind is reported by Operations::call.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/operations.h"

namespace eng {

class Component;
class GameObject;

struct BoundOperation {
  Ref<GameObject> target;
  std::string component_type;
  std::string operation;
  OpArg arg;
};

using BoundOperations = std::vector<BoundOperation>;

// Runs every binding in order; returns how many ran. `source` is the control
// raising the event and `event` its name, both for error messages. The list is
// copied first, so a binding may change the control's bindings safely.
int run_bound_operations(const BoundOperations& bindings, const Component& source, std::string_view event,
                         const OpArg& event_value = {});

}  // namespace eng
