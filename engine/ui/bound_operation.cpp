/*
 * Checks UI event bindings when they are added and resolves them again each time the event fires.
 * Adding compares the operation's argument kind with the fixed argument and the event's value,
 * then stores handles and names. Running finds a live component for each binding, looks the
 * operation up by name in that component's table and picks the argument to pass. Both paths log
 * failures and return normally, so one bad binding does not stop the others.
 */
#include "engine/ui/bound_operation.h"

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

namespace {

Component* find_component(const GameObject& target, std::string_view type) {
  // Types are matched by the address of their operation table. If the lookup yields null, no
  // component matches, since a table's address is never null.
  const OperationTable* table = Operations::find_table(type);
  for (const auto& c : target.components()) {
    if (!c->is_destroying() && &c->operation_table() == table) return c.get();
  }
  return nullptr;
}

// The component a binding calls, or nullptr after logging why there is none.
Component* bound_component(const BoundOperation& b, const std::string& where) {
  GameObject* target = b.target.get();
  if (!target || target->is_destroying()) {
    log::error("{}: the target object is gone; skipped", where);
    return nullptr;
  }
  // The id is tested rather than the pointer: a set id whose component has gone means a typed
  // binding, which must not fall through to the search by type and call a sibling component
  // instead.
  if (!b.component.id().is_null()) {
    Component* bound = b.component.get();
    if (bound && !bound->is_destroying()) return bound;
    log::error("{}: the bound component is gone; skipped", where);
    return nullptr;
  }
  Component* found = find_component(*target, b.component_type);
  if (!found) log::error("{}: \"{}\" has no component {}; skipped", where, target->path(), b.component_type);
  return found;
}

bool run_one(const BoundOperation& b, const std::string& where, const OpArg& event_value) {
  Component* component = bound_component(b, where);
  if (!component) return false;
  const Operation* op = component->operation_table().find(b.operation);
  if (!op) {
    log::error("{}: component {} has no operation \"{}\"; skipped", where, b.component_type, b.operation);
    return false;
  }
  // The kinds must be equal here: a float event of 0.5 reaches a float operation as 0.5, while a
  // string operation gets the binding's own arg.
  bool pass_value = kind_of(event_value) != ArgKind::none && op->kind == kind_of(event_value);
  return Operations::call(*component, b.operation, pass_value ? event_value : b.arg);
}

}  // namespace

bool add_bound_operation(BoundOperations& list, const Component& source, std::string_view event, ArgKind event_kind,
                         const Component& target, const Operation* op, OpArg arg) {
  std::string where = fmt::format("{} on \"{}\" {}", source.type_name(), source.game_object().path(), event);
  if (!op) {
    log::error("{}: the bound member function is not a registered operation of {} (on \"{}\"); not bound", where,
               target.type_name(), target.game_object().path());
    return false;
  }
  const ArgKind given = kind_of(arg);
  // An int 3 is accepted for a float operation. An empty arg also passes when the operation takes
  // the event's kind, because run_one then supplies the event's value.
  const bool fits = op->kind == given || (op->kind == ArgKind::float_ && given == ArgKind::int_) ||
                    (event_kind != ArgKind::none && op->kind == event_kind);
  if (!fits) {
    log::error("{}: operation {}.{} takes {} but is bound with {}; not bound", where, target.type_name(), op->name,
               arg_kind_name(op->kind), arg_kind_name(given));
    return false;
  }
  list.push_back({Ref<GameObject>(&target.game_object()), std::string(target.type_name()), op->name, std::move(arg),
                  Ref<Component>(target)});
  return true;
}

int run_bound_operations(const BoundOperations& bindings, const Component& source, std::string_view event,
                         const OpArg& event_value) {
  const BoundOperations copy =
      bindings;  // NOLINT(performance-unnecessary-copy-initialization): a binding may change the list
  int ran = 0;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    std::string where = fmt::format("{} on \"{}\" {} #{} ({}.{})", source.type_name(), source.game_object().path(),
                                    event, i, copy[i].component_type, copy[i].operation);
    // Handles are resolved at each binding's turn, so a target destroyed by an earlier one is
    // logged and skipped.
    ran += run_one(copy[i], where, event_value) ? 1 : 0;
  }
  return ran;
}

}  // namespace eng
