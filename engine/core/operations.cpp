/*
 * Keeps one table of named operations per component type and runs them on request.
 * Operations::call looks up the table by the target's type name, finds the operation, matches the
 * argument's kind to the declared one and only then invokes it. Tables live in one process-wide
 * map and are added to it on first request.
 */
#include "engine/core/operations.h"

#include <memory>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

std::string_view arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::none: return "none";
    case ArgKind::int_: return "int";
    case ArgKind::float_: return "float";
    case ArgKind::bool_: return "bool";
    case ArgKind::string: return "string";
    case ArgKind::object: return "object";
  }
  return "?";
}

ArgKind kind_of(const OpArg& arg) {
  // Indexed by the variant's active alternative, so the order here must match the alternatives of
  // OpArg.
  static constexpr ArgKind kinds[] = {ArgKind::none,  ArgKind::int_,   ArgKind::float_,
                                      ArgKind::bool_, ArgKind::string, ArgKind::object};
  return kinds[arg.index()];
}

std::string describe(const OpArg& arg) {
  struct V {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(int v) const { return fmt::format("{}", v); }
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return fmt::format("\"{}\"", v); }
    std::string operator()(const Ref<GameObject>& v) const { return v ? v->name() : "(empty object)"; }
  };
  return std::visit(V{}, arg);
}

// Leaves the operation's method field empty, so find_method() can't find it, only find() by name.
// An existing entry of the same name is replaced.
void OperationTable::put(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
  Operation op{name, kind, std::move(call)};
  ops_.insert_or_assign(std::move(name), std::move(op));
}

const Operation* OperationTable::find(std::string_view name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

namespace {
// Built on first use, so it doesn't depend on the order of static initialisation. The transparent
// comparator allows lookup by string_view without building a string.
std::map<std::string, std::unique_ptr<OperationTable>, std::less<>>& tables() {
  static std::map<std::string, std::unique_ptr<OperationTable>, std::less<>> t;
  return t;
}
}  // namespace

OperationTable& Operations::table(std::string_view type_name) {
  auto& all = tables();
  auto it = all.find(type_name);
  if (it == all.end()) {
    it = all.emplace(std::string(type_name), std::make_unique<OperationTable>(std::string(type_name))).first;
  }
  return *it->second;
}

const OperationTable* Operations::find_table(std::string_view type_name) {
  auto it = tables().find(type_name);
  return it == tables().end() ? nullptr : it->second.get();
}

bool Operations::call(Component& target, std::string_view name, const OpArg& arg) {
  // Uses find_table() so that a call on an unregistered type doesn't leave an empty table behind.
  const OperationTable* t = find_table(target.type_name());
  const Operation* op = t ? t->find(name) : nullptr;
  std::string where = fmt::format("{} on \"{}\"", target.type_name(), target.game_object().name());
  if (!op) {
    log::error("no operation \"{}\" on component {}", name, where);
    return false;
  }
  OpArg actual = arg;
  // Int to float is the one conversion made: 3 reaches a float operation as 3.0f, while a float
  // given to an int operation is refused below.
  if (op->kind == ArgKind::float_ && kind_of(arg) == ArgKind::int_) actual = static_cast<float>(std::get<int>(arg));
  // Callables added through OperationTable::add read the argument with std::get, which throws on
  // the wrong alternative, so a mismatch has to stop here. The message names the kind the caller
  // passed.
  if (kind_of(actual) != op->kind) {
    log::error("operation \"{}\" of component {} takes {} but was given {}", name, where, arg_kind_name(op->kind),
               arg_kind_name(kind_of(arg)));
    return false;
  }
  op->call(target, actual);
  return true;
}

}  // namespace eng
