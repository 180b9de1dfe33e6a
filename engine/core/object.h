#pragma once
// Game objects: a name, a tag, an active flag, an ordered list of children, a
// transform and components.
//
// Activation: an object is active in the hierarchy when it and all its ancestors
// are active. Turning an object on or off walks it and then its children in
// order: each component gets awake()/on_enable() or on_disable() (component.h),
// and deactivation stops the routines of the object's components.
//
// Objects are created and destroyed through the World. destroy() marks the object
// (and its children) at once and carries the destruction out at the end of the
// frame: on_disable from the object down through its children, then on_destroy
// of the children before their parent. Refs read as empty from then on.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"

namespace eng {

class World;

// Position, rotation and scale relative to the parent. World values are computed
// from the chain of parents when read.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    mark_changed();
  }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) {
    local_rotation_ = q.normalized();
    mark_changed();
  }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    mark_changed();
  }
  Vec3 local_euler_angles() const { return local_rotation_.euler(); }
  void set_local_euler_angles(Vec3 degrees) {
    local_rotation_ = Quat::from_euler(degrees);
    mark_changed();
  }

  Vec3 position() const;
  void set_position(Vec3 world_position);
  Quat rotation() const;
  void set_rotation(Quat world_rotation);
  Vec3 euler_angles() const { return rotation().euler(); }
  void set_euler_angles(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }
  void set_position_and_rotation(Vec3 p, Quat q) {
    set_position(p);
    set_rotation(q);
  }
  // Product of the scales up the chain (exact only without rotated non-uniform scale).
  Vec3 lossy_scale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  void look_at(Vec3 world_target, Vec3 world_up = Vec3::up());
  void translate(Vec3 delta_world) { set_position(position() + delta_world); }
  void rotate(Vec3 euler_degrees_local) {
    local_rotation_ = (local_rotation_ * Quat::from_euler(euler_degrees_local)).normalized();
    mark_changed();
  }

  // Between this object's frame and the world.
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

  GameObject& game_object() const { return *owner_; }
  Transform* parent() const;

  // The change notice: every change of a local pose (and every change of
  // parent) stamps the transform from one clock shared by all transforms.
  // A world pose changed after stamp S when its transform or an ancestor's
  // was stamped after S; take S = latest_change() when looking at it.
  std::uint64_t changed_at() const { return changed_at_; }
  static std::uint64_t latest_change() { return change_clock_; }
  bool changed_since(std::uint64_t stamp) const;
  void mark_changed() { changed_at_ = ++change_clock_; }

 private:
  static inline std::uint64_t change_clock_ = 0;
  std::uint64_t changed_at_ = 0;
  GameObject* owner_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::one();
};

class GameObject : public Entity {
 public:
  GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject& root();
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world pose unless keep_world_pose is false. nullptr makes it a root.
  void set_parent(GameObject* parent, bool keep_world_pose = true);
  // Direct child by name, or a relative path "a/b/c"; inactive objects included.
  GameObject* find(std::string_view relative_path) const;
  // The same, for a part that must be there (a builder reaching what it made).
  // A missing part is an error naming its full path ("Canvas/shop/buy/price"),
  // and an empty, inactive stand-in is made in its place, so the build goes on
  // instead of crashing or quietly skipping a step later.
  GameObject& find_required(std::string_view relative_path);
  // The component T of that part; a missing part or a part without a T is the
  // same error (naming T), and the stand-in carries a T.
  template <class T>
  T& find_required(std::string_view relative_path);
  // "Canvas/menu_panel/garage_btn".
  std::string path() const;

  // Adds a component. Outside a scene build it wakes at once when the object is
  // active in the hierarchy; while the World builds a scene (World::build) it
  // wakes with the rest of the scene when the build ends.
  template <class T, class... Args>
  T& add(Args&&... args);
  // Adds a default-constructed component and runs `configure` on it before its
  // awake() and on_enable(), so those callbacks see the configured fields.
  template <class T, class Configure>
  requires std::is_invocable_v<Configure&, T&> &&(!std::is_constructible_v<T, Configure>)T& add(Configure&& configure);
  template <class T>
  T* get() const;
  template <class T>
  T* get_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_in_parent() const;
  template <class T>
  std::vector<T*> get_all() const;
  template <class T>
  std::vector<T*> get_all_in_children(bool include_inactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (roots only: a child follows its root).
  void set_persistent(bool persistent) { persistent_ = persistent; }
  bool persistent() const { return persistent_; }
  bool is_destroying() const { return destroying_; }
  World& world() const { return *world_; }

 private:
  friend class World;
  // Registers the component with its object and the World, without callbacks.
  void adopt(std::unique_ptr<Component> component, unsigned frame_hooks);
  // awake()/on_enable() when the object is active (deferred during a build).
  void wake_if_active(Component& component);
  // Logs that `relative_path` (or its `component`, when given) is missing and
  // returns a new inactive child to stand in for it.
  GameObject& stand_in_for(std::string_view relative_path, std::string_view component);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool persistent_ = false;
  bool destroying_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "add<T>: T must be a Component");
  Operations::ensure_registered<T>();
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  adopt(std::move(owned), frame_hooks_of<T>());
  wake_if_active(ref);
  return ref;
}

template <class T, class Configure>
requires std::is_invocable_v<Configure&, T&> &&
    (!std::is_constructible_v<T, Configure>)T& GameObject::add(Configure&& configure) {
  static_assert(std::is_base_of_v<Component, T>, "add<T>: T must be a Component");
  Operations::ensure_registered<T>();
  auto owned = std::make_unique<T>();
  T& ref = *owned;
  adopt(std::move(owned), frame_hooks_of<T>());
  configure(ref);
  wake_if_active(ref);
  return ref;
}

template <class T>
T* GameObject::get() const {
  for (const auto& c : components_) {
    if (c->is_destroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T& GameObject::find_required(std::string_view relative_path) {
  if (GameObject* part = find(relative_path)) {
    if (T* t = part->get<T>()) return *t;
  }
  return stand_in_for(relative_path, T::static_type_name()).template add<T>();
}

template <class T>
T* GameObject::get_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = get<T>()) return t;
  for (GameObject* child : children_) {
    if (T* t = child->get_in_children<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::get_in_parent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->get<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_all() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->is_destroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
std::vector<T*> GameObject::get_all_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy_) return out;
  for (T* t : get_all<T>()) out.push_back(t);
  for (GameObject* child : children_) {
    for (T* t : child->get_all_in_children<T>(include_inactive)) out.push_back(t);
  }
  return out;
}

}  // namespace eng
