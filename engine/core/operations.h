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
// Calling an unknown name, or with the wrong kind of argument, logs an error that
// names the component and the operation and does nothing else. Network input must
// never be turned into a call through this registry.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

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
};

class OperationTable {
 public:
  explicit OperationTable(std::string type_name) : type_name_(std::move(type_name)) {}

  template <class T>
  void add(std::string name, void (T::*method)()) {
    put(std::move(name), ArgKind::none, [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(int)) {
    put(std::move(name), ArgKind::int_,
        [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<int>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(float)) {
    put(std::move(name), ArgKind::float_,
        [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<float>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(bool)) {
    put(std::move(name), ArgKind::bool_,
        [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<bool>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(const std::string&)) {
    put(std::move(name), ArgKind::string,
        [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<std::string>(a)); });
  }
  template <class T>
  void add(std::string name, void (T::*method)(Ref<GameObject>)) {
    put(std::move(name), ArgKind::object,
        [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(std::get<Ref<GameObject>>(a)); });
  }
  // For callables that are not member functions (lambdas taking the component).
  void put(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call);

  const Operation* find(std::string_view name) const;
  const std::string& type_name() const { return type_name_; }
  const std::map<std::string, Operation, std::less<>>& all() const { return ops_; }

 private:
  std::string type_name_;
  std::map<std::string, Operation, std::less<>> ops_;
};

class Operations {
 public:
  // The table of a type, created empty on first use.
  static OperationTable& table(std::string_view type_name);
  static const OperationTable* find_table(std::string_view type_name);

  // Calls `name` on `target`. An int argument is accepted for a float operation;
  // anything else that does not match is an error. Returns whether it ran.
  static bool call(Component& target, std::string_view name, const OpArg& arg = {});

  template <class T>
  static void ensure_registered() {
    static const bool done = [] {
      OperationTable& t = table(T::static_type_name());
      if constexpr (requires { T::register_operations(t); }) T::register_operations(t);
      return true;
    }();
    (void)done;
  }
};

}  // namespace eng
