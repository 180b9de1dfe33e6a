#pragma once
// The World: every live object, the scene table, time, deferred calls, routines
// and the frame loop. One World exists at a time; World::current() reaches it.
//
// One frame (tick):
//   1. time advances by the frame's unscaled delta (times the time scale);
//   2. start() of components enabled since the last frame;
//   3. fixed steps: (from the second step of the frame on, start() of components
//      enabled by the step before), the step-begin hooks, fixed_update() of
//      every component, then the fixed-step hooks (physics steps and delivers
//      its contacts there);
//   4. update();
//   5. due deferred calls, in order of their due time;
//   6. routines resume;
//   7. late_update();
//   8. the late hooks (UI layout, animation, audio);
//   9. destruction of objects marked this frame (on_disable, on_destroy);
//  10. a requested scene load: every non-persistent object is destroyed, the
//      scene-building hooks run (active_scene_build_index() is the new one), the new
//      scene is built (see build(): configured, then woken, then enabled; start()
//      comes next frame);
//  11. the end-of-frame hooks (the profile store commits here).
// The passes of steps 3, 4 and 7 walk a list per callback of the components
// whose type overrides it (see KB_COMPONENT), so a component without update()
// adds nothing to the update pass.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace eng {

using SceneBuilder = std::function<void(World&)>;
using TemplateBuilder = std::function<GameObject&(World&)>;

struct AsyncLoad {
  int build_index = -1;
  bool done = false;
  float progress = 0;
};

enum class Hook { fixed_step, late, end_of_frame, scene_loaded, focus, fixed_step_begin, scene_building };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  static World* current() { return current_; }
  // Unique per World made in this process (an address may be reused).
  std::uint64_t serial() const { return serial_; }

  // --- objects ---
  GameObject& create(std::string name, GameObject* parent = nullptr);
  void destroy(GameObject& object);
  void destroy(Component& component);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // "Canvas/menu_panel/garage_btn": a root by name, then children; inactive included.
  GameObject* find(std::string_view path) const;
  // The same, for an object that must be there: a missing one is an error
  // naming the path, and an empty, inactive root stands in for it
  // (GameObject::find_required).
  GameObject& find_required(std::string_view path);
  // First object active in the hierarchy with this tag.
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  // Components of type T (or derived from it), in creation order. The World
  // keeps a list per exact type, so a query reads only the lists of the types
  // that are a T and costs what it returns, not the number of live components.
  template <class T>
  std::vector<T*> find_all(bool include_inactive = false) const;
  template <class T>
  T* find_first(bool include_inactive = false) const;
  // Live components in creation order (not yet destroyed).
  const std::vector<Component*>& components() const { return components_; }

  // --- building ---
  // Builds objects the way a scene is built. While a build runs, add<T>() and
  // activation only configure: no awake() or on_enable() is called. When the
  // outermost build ends, every component it made or activated is woken
  // (awake() on all, in the order they were added), then enabled (on_enable() on
  // all), so no callback sees a neighbour that is not yet configured; start()
  // comes on the next frame. Components added by those callbacks follow in a
  // second round the same way. Scene loads and instantiate() build this way.
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { ++world_.build_depth_; }
    ~BuildScope() { world_.end_build(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };
  template <class F>
  decltype(auto) build(F&& f) {
    BuildScope scope(*this);
    return std::forward<F>(f)();
  }
  bool building() const { return build_depth_ > 0; }

  // --- templates ---
  void add_template(std::string name, TemplateBuilder builder);
  bool has_template(std::string_view name) const;
  GameObject* instantiate(std::string_view name, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // At the pose the template's builder gave its root.
  GameObject* instantiate(std::string_view name);

  // --- scenes ---
  void set_scene(int build_index, SceneBuilder builder);
  bool has_scene(int build_index) const;
  // Takes effect at the end of the current frame. An index with no scene is
  // refused with an error.
  bool load_scene(int build_index);
  std::shared_ptr<const AsyncLoad> load_scene_async(int build_index);
  int active_scene_build_index() const { return active_scene_; }
  bool scene_load_pending() const { return pending_scene_ >= 0; }
  // Builds a scene at once, outside a frame (start-up and tests).
  void load_scene_now(int build_index);

  // --- time and frames ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void tick(double unscaled_delta);

  // --- hooks for engine modules ---
  int add_hook(Hook when, std::function<void()> fn);
  void remove_hook(int id);

  // --- application focus, delivered to every awake component ---
  void set_application_focus(bool has_focus);

  // --- used by Component ---
  void invoke(Component& c, std::string_view op, float delay, float rate);
  void cancel_invoke(Component& c, std::string_view op);  // empty op: all
  bool is_invoking(const Component& c, std::string_view op) const;
  RoutineHandle start_routine(Component& c, Routine routine);
  void stop_routine(RoutineHandle h);
  void stop_routines_of(Component& c);
  void component_enabled_changed(Component& c);
  std::size_t pending_invoke_count() const { return invokes_.size(); }
  std::size_t routine_count() const { return routines_.size(); }

 private:
  friend class GameObject;
  struct Invoke {
    Ref<Component> target;
    std::string op;
    double due = 0;
    float rate = -1;  // < 0: once
    std::uint64_t seq = 0;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    std::uint64_t id = 0;
    bool stopped = false;
  };
  struct HookEntry {
    int id;
    Hook when;
    std::function<void()> fn;
  };

  // The components of one exact type, in creation order.
  struct TypeList {
    std::vector<Component*> members;
    bool dirty = false;  // holds destroyed members until the end of the frame
  };
  // Which type lists hold components that are a T: worked out once per query
  // type, then only for type lists made since.
  struct TypeQuery {
    std::size_t lists_seen = 0;
    std::vector<std::size_t> matching;
    std::vector<std::size_t> unknown;  // seen while empty: nothing to test yet
  };
  using IsA = bool (*)(const Component*);
  const std::vector<std::size_t>& lists_of(const std::type_info& query, IsA is_a) const;
  bool listed(const Component* c, bool include_inactive) const {
    return !c->destroying_ && (include_inactive || c->owner_->active_in_hierarchy_);
  }

  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  void register_component(Component& c, unsigned frame_hooks);
  void drop_destroyed_from_lists();
  void refresh_activation(GameObject& o);
  void activate_component(Component& c);
  void enable_component(Component& c);
  void end_build();
  void wake_built();
  void deactivate_component(Component& c);
  void mark_destroyed(GameObject& o);
  void carry_out_destruction();
  void destroy_object_now(GameObject& o);
  void detach_from_parent(GameObject& o);
  void run_starts();
  void run_fixed_steps();
  void run_invokes();
  void run_routines();
  bool step_routine(Routine::Handle h);
  void settle_wait(Routine::promise_type& p);
  bool wait_satisfied(const Routine::promise_type& p) const;
  void finish_routine_slot(std::size_t i);
  void stop_entry(std::size_t i);
  void run_hooks(Hook when);
  void perform_scene_load();
  template <class F>
  void for_each_running(std::vector<Component*>& hook_list, F&& f);

  static inline World* current_ = nullptr;
  static inline std::uint64_t next_serial_ = 1;
  std::uint64_t serial_ = next_serial_++;
  SlotTable slots_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;
  std::uint64_t next_component_serial_ = 1;
  std::vector<TypeList> type_lists_;
  std::map<std::type_index, std::size_t> type_list_of_;
  mutable std::map<std::type_index, TypeQuery> type_queries_;
  // Components whose type overrides fixed_update(), update(), late_update().
  std::vector<Component*> fixed_update_list_, update_list_, late_update_list_;
  bool hook_lists_dirty_ = false;
  std::vector<Ref<Component>> pending_start_;
  std::vector<Ref<GameObject>> pending_destroy_objects_;
  std::vector<Ref<Component>> pending_destroy_components_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::map<int, SceneBuilder> scenes_;
  int active_scene_ = -1;
  int pending_scene_ = -1;
  std::shared_ptr<AsyncLoad> pending_async_;
  Time time_;
  double fixed_accumulator_ = 0;
  std::vector<Invoke> invokes_;
  std::uint64_t invoke_seq_ = 0;
  std::vector<RoutineEntry> routines_;
  std::uint64_t next_routine_id_ = 1;
  Routine::Handle running_routine_;
  bool in_routine_pass_ = false;
  std::vector<HookEntry> hooks_;
  int next_hook_id_ = 1;
  bool components_dirty_ = false;
  int build_depth_ = 0;
  std::vector<Ref<Component>> awaiting_wake_;  // activated during a build
};

template <class T>
std::vector<T*> World::find_all(bool include_inactive) const {
  std::vector<T*> out;
  const std::vector<std::size_t>& lists =
      lists_of(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  for (std::size_t list : lists) {
    for (Component* c : type_lists_[list].members) {
      if (listed(c, include_inactive)) out.push_back(as<T>(c));
    }
  }
  if (lists.size() > 1) {
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) {
      return static_cast<const Component*>(a)->serial_ < static_cast<const Component*>(b)->serial_;
    });
  }
  return out;
}

template <class T>
T* World::find_first(bool include_inactive) const {
  Component* first = nullptr;
  for (std::size_t list :
       lists_of(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; })) {
    for (Component* c : type_lists_[list].members) {
      if (!listed(c, include_inactive)) continue;
      if (!first || c->serial_ < first->serial_) first = c;
      break;
    }
  }
  return first ? as<T>(first) : nullptr;
}

// Shorthands for game code.
inline World& world() { return *World::current(); }
inline int active_scene_build_index() { return World::current() ? World::current()->active_scene_build_index() : -1; }

}  // namespace eng
