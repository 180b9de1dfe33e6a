#pragma once
// Operations bound to a UI event (a button's click, a slider's value change,
// an input field's end of editing), as a scene builder wires them.
//
// Running a binding calls `operation` through eng::Operations::call on the
// component it was bound to (a typed binding keeps it by handle, so the second
// of two components of one type on an object is the one called), or, for a
// binding by name, on the first live component on `target` of the type
// registered as `component_type`. Events that carry a value (a slider's float, an input
// field's string) pass it to operations taking that kind of argument; every
// other binding is called with its own `arg`.
//
// A binding that cannot run is logged as an error naming the control, the event
// and the binding ("Button on \"Canvas/menu/play\" on_click #0
// (Helper.store_text): ...") and skipped; the rest of the list still runs:
//   - the target object was destroyed or never set;
//   - the bound component was destroyed;
//   - the target has no component of that type;
//   - the component type has no such operation.
// A wrong argument kind is reported by Operations::call.
//
// Scene builders bind by member function rather than by name:
//
//   bind_operation(button.on_click, button, "on_click", ArgKind::none, orbit, &camera_orbit::changecameraangle);
//
// (ui_builder.h has the short forms per control). The name is looked up in the
// registry, so a member function that is not a registered operation of the
// component's type, or a fixed argument the operation does not take, is an
// error logged while the scene is built, naming the control, and the binding is
// not added; the name form stays for the harness and for data.
#include <concepts>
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
  Ref<Component> component;  // the component a typed binding is bound to; null for a binding by name
};

using BoundOperations = std::vector<BoundOperation>;

// Runs every binding in order; returns how many ran. `source` is the control
// raising the event and `event` its name, both for error messages. The list is
// copied first, so a binding may change the control's bindings safely.
// Adds the binding of `op` (found on `target`'s type) to `list`, after checking
// that it exists and that `arg`, or the event's value of kind `event_kind`, is
// what it takes. Logs the error and adds nothing otherwise.
bool add_bound_operation(BoundOperations& list, const Component& source, std::string_view event, ArgKind event_kind,
                         const Component& target, const Operation* op, OpArg arg);

template <class C, class Method>
requires std::derived_from<C, Component> && std::is_member_function_pointer_v<Method>
bool bind_operation(BoundOperations& list, const Component& source, std::string_view event, ArgKind event_kind,
                    C& target, Method method, OpArg arg = {}) {
  return add_bound_operation(list, source, event, event_kind, target, target.operation_table().find_method(method),
                             std::move(arg));
}

int run_bound_operations(const BoundOperations& bindings, const Component& source, std::string_view event,
                         const OpArg& event_value = {});

}  // namespace eng
