#pragma once
// Named operations.
//
// Every component type publishes the operations that may be called by name:
// deferred calls (Component::invoke), UI events (a button's bound operations),
// animation events and the harness's `call`. Each has a name, one argument kind
// and a callable. A type registers its table once, the first time a component of
// that type is added, by defining
//
//   static void register_operations(eng::OperationTable& ops) {
//     ops.add("invoke_load_scene", &LoadScene::invoke_load_scene);
//   }
//
// A type's table also holds the operations its base types register (a Button
// has Selectable's), provided each such base declares itself with
// KB_COMPONENT_BASE (component.h).
//
// Tables belong to the type itself (the class that declares KB_COMPONENT), not
// to its name: a component reaches its own table through operation_table(), so
// two types with one short name in different namespaces never call each other's
// member functions. The short name is the key for lookups by name (the harness's
// `call`, named bindings, data); a second type registering a name already taken
// is refused with an error naming both types, and is not reached by name.
// KB_COMPONENT registers every type as the program starts, so a clash is
// reported at start-up.
//
// Builders find an operation by its member function (OperationTable::find_method,
// used by ui::bind and add_event), so an unregistered operation is caught where
// it is bound, not when it is first called.
//
// Calling an unknown name, or with the wrong kind of argument, logs an error that
// names the component and the operation and does nothing else. Network input must
// never be turned into a call through this registry.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Component;
class GameObject;

enum class ArgKind { none, int_, float_, bool_, string, object };
std::string_view arg_kind_name(ArgKind kind);

using OpArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
ArgKind kind_of(const OpArg& arg);
std::string describe(const OpArg& arg);

struct Operation {
  std::string name;
  ArgKind kind = ArgKind::none;
  std::function<void(Component&, const OpArg&)> call;
  std::any method;  // the member function it calls, when it was added as one
};

class OperationTable {
 public:
  OperationTable(std::string type_name, std::string full_type_name)
      : type_name_(std::move(type_name)), full_type_name_(std::move(full_type_name)) {}

  template <class T>
  void add(std::string name, void (T::*method)()) {
    put_method(std::move(name), method, ArgKind::none,
               [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(int)) {
    put_method(std::move(name), method, ArgKind::int_,
               [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<int>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(float)) {
    put_method(std::move(name), method, ArgKind::float_,
               [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<float>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(bool)) {
    put_method(std::move(name), method, ArgKind::bool_,
               [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<bool>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(const std::string&)) {
    put_method(std::move(name), method, ArgKind::string,
               [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<std::string>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(Ref<GameObject>)) {
    put_method(std::move(name), method, ArgKind::object,
               [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<Ref<GameObject>>(a)); });
  }
  // For callables that are not member functions (lambdas taking the component).
  void put(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call);

  const Operation* find(std::string_view name) const;
  // The operation added with this member function, or nullptr.
  template <class Method>
  const Operation* find_method(Method method) const {
    for (const auto& [name, op] : ops_) {
      const Method* m = std::any_cast<Method>(&op.method);
      if (m && *m == method) return &op;
    }
    return nullptr;
  }
  const std::string& type_name() const { return type_name_; }
  // The type's C++ name with its namespaces ("race::Door"), for messages.
  const std::string& full_type_name() const { return full_type_name_; }
  const std::map<std::string, Operation, std::less<>>& all() const { return ops_; }

 private:
  template <class Method>
  void put_method(std::string name, Method method, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
    Operation op{name, kind, std::move(call), method};
    ops_.insert_or_assign(std::move(name), std::move(op));
  }
  std::string type_name_;
  std::string full_type_name_;
  std::map<std::string, Operation, std::less<>> ops_;
};

// The nearest proper base class of T declared with KB_COMPONENT_BASE (void when
// there is none). Each such class has a hidden friend
// kb_parent_probe, found through argument-dependent lookup on T and its bases,
// that accepts any class but its own, so the call picks the nearest proper base.
template <class T>
struct component_parent {
  using type = void;
};
template <class T>
requires requires { kb_parent_probe(static_cast<T*>(nullptr), std::type_identity<T>{}); }
struct component_parent<T> {
  using type = std::remove_pointer_t<decltype(kb_parent_probe(static_cast<T*>(nullptr), std::type_identity<T>{}))>;
};

class Operations {
 public:
  // The table of T, filled on first use with T's and its bases' operations.
  // T is the class that declares KB_COMPONENT (a subclass without it shares
  // its base's table and name).
  template <class T>
  static const OperationTable& table_of() {
    static const OperationTable& t = []() -> const OperationTable& {
      OperationTable& fresh = add_table(T::static_type_name(), typeid(T));
      register_chain<T>(fresh);
      return fresh;
    }();
    return t;
  }
  // The table reached by a short name (the first type that registered it), or nullptr.
  static const OperationTable* find_table(std::string_view type_name);
  // Every short name that two types registered, in the order found.
  struct NameClash {
    std::string name, first, second;  // "Door", "kitchen::Door", "yard::Door"
  };
  static const std::vector<NameClash>& name_clashes();

  // Calls `name` on `target`, from target's own table. An int argument is
  // accepted for a float operation; anything else that does not match is an
  // error. Returns whether it ran.
  static bool call(Component& target, std::string_view name, const OpArg& arg = {});

  template <class T>
  static void ensure_registered() {
    (void)table_of<typename T::kb_self>();
  }

 private:
  // A new, empty table for `type`, indexed under `type_name` unless another
  // type holds that name (an error naming both).
  static OperationTable& add_table(std::string_view type_name, const std::type_info& type);
  // Base types' operations first, so a type can replace one of them by name.
  template <class T>
  static void register_chain(OperationTable& t) {
    using Parent = typename component_parent<T>::type;
    if constexpr (!std::is_void_v<Parent>) register_chain<Parent>(t);
    if constexpr (requires { T::register_operations(t); }) T::register_operations(t);
  }
};

}  // namespace eng
