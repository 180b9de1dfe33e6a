#pragma once
// Components: the behaviour attached to game objects.
//
// Callbacks, in the order a component meets them:
//   (configuration) the builder sets its fields: in a scene build (scene
//                   builders, templates; World::build) every component of the
//                   scene is configured before any of them wakes; elsewhere
//                   add<T>([&](T& c) { ... }) configures before awake();
//   awake()         once, the first time its object is active in the hierarchy:
//                   in a build, when the build ends, after every component of
//                   it is configured; elsewhere at once when added to an
//                   active object (after the configure function, if given);
//   on_enable()     each time it becomes enabled while its object is active; in
//                   a build, after every component of it has woken;
//   start()         once, at the beginning of the first frame (or the next fixed
//                   step of this frame) after it was first enabled, before its
//                   first fixed_update() or update();
//   fixed_update()  once per fixed physics step (0.02 s of scaled time);
//   update()        once per frame;
//   late_update()   once per frame, after every update(), deferred call and routine;
//   on_disable()    when disabled, when its object is deactivated, and before
//                   on_destroy() if it was enabled;
//   on_destroy()    once, when its object (or it) is destroyed, if awake() ran.
// Trigger and collision callbacks come from the physics step, after the step has
// run; on_application_focus() when the window gains or loses focus. Per-frame
// callbacks run only while the component is enabled and its object is active in
// the hierarchy. Components of one phase are called in the order they were added.
//
// Deferred calls: invoke(&Type::operation, delay) calls one of the component's
// registered operations (see operations.h) after `delay` seconds of scaled time;
// they keep running while the object is inactive and are dropped when the
// component is destroyed. The member function is checked by the compiler, and
// that it is a registered operation of this component's type when the call is
// asked for (an error then, naming both, and nothing is scheduled). The form
// taking a name, invoke("name", delay), is for names that come from data; its
// name is checked only when the call falls due.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/contact.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class World;

// Declares the type name a component is known by to the operation registry and
// the harness (`call LoadScene.invoke_load_scene`), and registers the type's
// operations as the program starts, so that a second type under a name already
// taken is reported then (Operations::name_clashes), not when a scene is built.
// (Hence a component class is declared at namespace scope, not in a function.)
// It also tells the frame loop which per-frame callbacks the type overrides,
// so that only those are called (a component without update() costs nothing
// in the update pass), and the physics whether the type (or a base below
// Component) declares any trigger or collision callback, so that contacts go
// only to those.
#define KB_COMPONENT(Type)                                                                                      \
 public:                                                                                                        \
  static constexpr std::string_view static_type_name() { return #Type; }                                        \
  std::string_view type_name() const override { return static_type_name(); }                                    \
  const ::eng::OperationTable& operation_table() const override { return ::eng::Operations::table_of<Type>(); } \
  static inline const bool kb_operations_registered = (::eng::Operations::table_of<Type>(), true);              \
  using kb_self [[maybe_unused]] = Type;                                                                        \
  static constexpr unsigned kb_frame_hooks() {                                                                  \
    using Base = ::eng::Component;                                                                              \
    return (std::is_same_v<decltype(&Type::fixed_update), void (Base::*)()> ? 0u : ::eng::kFixedUpdateHook) |   \
           (std::is_same_v<decltype(&Type::update), void (Base::*)()> ? 0u : ::eng::kUpdateHook) |              \
           (std::is_same_v<decltype(&Type::late_update), void (Base::*)()> ? 0u : ::eng::kLateUpdateHook);      \
  }                                                                                                             \
  bool has_contact_callbacks() const override {                                                                 \
    using Inherited = void (::eng::Component::*)(const ::eng::Contact&);                                        \
    return !(std::is_same_v<decltype(&Type::on_trigger_enter), Inherited> &&                                    \
             std::is_same_v<decltype(&Type::on_trigger_stay), Inherited> &&                                     \
             std::is_same_v<decltype(&Type::on_trigger_exit), Inherited> &&                                     \
             std::is_same_v<decltype(&Type::on_collision_enter), Inherited> &&                                  \
             std::is_same_v<decltype(&Type::on_collision_stay), Inherited> &&                                   \
             std::is_same_v<decltype(&Type::on_collision_exit), Inherited>);                                    \
  }

// Declares a class that other components derive from (Selectable, Graphic), so
// that the components below it get the operations it registers (operations.h).
// A leaf component needs only KB_COMPONENT.
#define KB_COMPONENT_BASE(Type)                                                                               \
 public:                                                                                                      \
  template <class Derived>                                                                                    \
  requires(!std::is_same_v<Derived, Type>) friend Type* kb_parent_probe(Type*, std::type_identity<Derived>) { \
    return nullptr;                                                                                           \
  }

// The per-frame callbacks, as bits of a type's frame hooks.
enum FrameHook : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };

// The frame hooks T overrides; every hook for a type that does not declare
// itself with KB_COMPONENT (it inherits its base's name and is called for all).
template <class T>
constexpr unsigned frame_hooks_of() {
  if constexpr (requires { typename T::kb_self; }) {
    if constexpr (std::is_same_v<typename T::kb_self, T>) return T::kb_frame_hooks();
  }
  return kAllFrameHooks;
}

class Component : public Entity {
 public:
  ~Component() override = default;
  virtual std::string_view type_name() const = 0;
  // The operations of this component's own type (KB_COMPONENT answers).
  virtual const OperationTable& operation_table() const = 0;
  // Whether any trigger or collision callback is overridden (KB_COMPONENT
  // answers for its type; a type without it is assumed to have one).
  virtual bool has_contact_callbacks() const { return true; }

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, awake and on an object active in the hierarchy.
  bool is_active_and_enabled() const;
  bool is_destroying() const { return destroying_; }

  // Deferred calls of this component's operations, in scaled seconds.
  template <class C>
  requires std::is_base_of_v<Component, C>
  void invoke(void (C::*operation)(), float delay) {
    if (const Operation* op = registered(operation, "invoke")) invoke(op->name, delay);
  }
  template <class C>
  requires std::is_base_of_v<Component, C>
  void invoke_repeating(void (C::*operation)(), float delay, float rate) {
    if (const Operation* op = registered(operation, "invoke_repeating")) invoke_repeating(op->name, delay, rate);
  }
  template <class C>
  requires std::is_base_of_v<Component, C>
  void cancel_invoke(void (C::*operation)()) {
    if (const Operation* op = registered(operation, "cancel_invoke")) cancel_invoke(op->name);
  }
  template <class C>
  requires std::is_base_of_v<Component, C>
  bool is_invoking(void (C::*operation)()) const {
    const Operation* op = registered(operation, "is_invoking");
    return op && is_invoking(op->name);
  }
  // Every deferred call of this component.
  void cancel_invoke();
  bool is_invoking() const;

  // The same by operation name, for names that come from data.
  void invoke(std::string_view operation, float delay);
  void invoke_repeating(std::string_view operation, float delay, float rate);
  void cancel_invoke(std::string_view operation);
  bool is_invoking(std::string_view operation) const;

  // Routines (see routine.h).
  RoutineHandle start_routine(Routine routine);
  void stop_routine(RoutineHandle handle);
  void stop_all_routines();

 protected:
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 public:
  // Physics and application events; the engine calls these.
  virtual void on_trigger_enter(const Contact&) {}
  virtual void on_trigger_stay(const Contact&) {}
  virtual void on_trigger_exit(const Contact&) {}
  virtual void on_collision_enter(const Contact&) {}
  virtual void on_collision_stay(const Contact&) {}
  virtual void on_collision_exit(const Contact&) {}
  virtual void on_application_focus(bool /*has_focus*/) {}

 private:
  // The operation of this component's type that calls `method`; else logs an
  // error naming the component and `what` was asked, and returns nullptr.
  template <class Method>
  const Operation* registered(Method method, std::string_view what) const {
    const Operation* op = operation_table().find_method(method);
    if (!op) report_unregistered(what);
    return op;
  }
  void report_unregistered(std::string_view what) const;

  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool destroying_ = false;
  bool enable_notified_ = false;  // on_enable ran without a matching on_disable
  int routine_count_ = 0;
  int invoke_count_ = 0;
  unsigned frame_hooks_ = kAllFrameHooks;
  std::uint32_t type_bucket_ = 0;  // its World's list of components of its exact type
  std::uint64_t serial_ = 0;       // creation order across the World
};

}  // namespace eng
