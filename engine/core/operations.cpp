/*
 * Lets operations on components be found by name and called with an argument whose type is known
 * only at run time. Each add_table() call puts a new OperationTable in a process-wide registry,
 * which find_table() searches by type name. call() instead starts from a component, takes that
 * component's own table, finds the operation, matches the argument's kind and runs it. An unknown
 * operation or a wrong kind is logged and returns false.
 */
#include "engine/core/operations.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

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

// The list must follow the order of the alternatives in OpArg, as the variant's index picks the
// entry.
ArgKind kind_of(const OpArg& arg) {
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
    // A Ref tests false once its object is gone, so a stale handle is described without being
    // dereferenced.
    std::string operator()(const Ref<GameObject>& v) const { return v ? v->name() : "(empty object)"; }
  };
  return std::visit(V{}, arg);
}

void OperationTable::put(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
  // Copies the name, because the next line still needs it for the key. A second put() under the
  // same name replaces the first.
  Operation op{name, kind, std::move(call)};
  ops_.insert_or_assign(std::move(name), std::move(op));
}

const Operation* OperationTable::find(std::string_view name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

namespace {

struct Registry {
  // Held by pointer so that a table's address survives growth of the vector; by_name and the
  // callers of add_table() rely on that.
  std::vector<std::unique_ptr<OperationTable>> tables;                // one per type, never removed
  // std::less<> allows lookup by string_view without building a string.
  std::map<std::string, const OperationTable*, std::less<>> by_name;  // the first type under each name
  std::vector<Operations::NameClash> clashes;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string readable_type_name(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free. "N3eng9ComponentE" becomes
  // "eng::Component"; on failure the raw name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

OperationTable& Operations::add_table(std::string_view type_name, const std::type_info& type) {
  Registry& r = registry();
  auto& table =
      *r.tables.emplace_back(std::make_unique<OperationTable>(std::string(type_name), readable_type_name(type)));
  // emplace leaves an existing entry alone, so on a clash `at` is the first type's entry. The new
  // table is still stored and returned.
  auto [at, added] = r.by_name.emplace(std::string(type_name), &table);
  if (!added) {
    r.clashes.push_back({std::string(type_name), at->second->full_type_name(), table.full_type_name()});
    log::error("two component types are named \"{}\": {} and {}; only {} is reached by that name (rename one)",
               type_name, at->second->full_type_name(), table.full_type_name(), at->second->full_type_name());
  }
  return table;
}

const std::vector<Operations::NameClash>& Operations::name_clashes() { return registry().clashes; }

const OperationTable* Operations::find_table(std::string_view type_name) {
  const auto& by_name = registry().by_name;
  auto it = by_name.find(type_name);
  return it == by_name.end() ? nullptr : it->second;
}

bool Operations::call(Component& target, std::string_view name, const OpArg& arg) {
  const Operation* op = target.operation_table().find(name);
  std::string where = fmt::format("{} on \"{}\"", target.type_name(), target.game_object().name());
  if (!op) {
    log::error("no operation \"{}\" on component {}", name, where);
    return false;
  }
  OpArg actual = arg;
  // The one conversion made: an int 3 given to a float operation arrives as 3.0f, while a float
  // given to an int operation is refused.
  if (op->kind == ArgKind::float_ && kind_of(arg) == ArgKind::int_) actual = static_cast<float>(std::get<int>(arg));
  // An operation of kind none also refuses a surplus argument.
  if (kind_of(actual) != op->kind) {
    log::error("operation \"{}\" of component {} takes {} but was given {}", name, where, arg_kind_name(op->kind),
               arg_kind_name(kind_of(arg)));
    return false;
  }
  op->call(target, actual);
  return true;
}

}  // namespace eng
