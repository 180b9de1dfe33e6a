/*
 * Works out world poses by walking up the chain of parents at each read, and carries out changes
 * to the object tree. World values are not cached: the world setters convert into the parent's
 * frame, store the local value and stamp the transform, and changed_since() looks for such stamps
 * up the chain. GameObject holds the links and owns the components, while activation, registration
 * and creation are handed to the World.
 */
#include "engine/core/object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

// --- Transform ---

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return local_position_;
  return p->transform_point(local_position_);
}

void Transform::set_position(Vec3 world_position) {
  const Transform* p = parent();
  local_position_ = p ? p->inverse_transform_point(world_position) : world_position;
  mark_changed();
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * local_rotation_).normalized() : local_rotation_;
}

// World is parent * local, so local is inverse(parent) * world; the order matters because
// rotations do not commute.
void Transform::set_rotation(Quat world_rotation) {
  const Transform* p = parent();
  local_rotation_ = (p ? p->rotation().inverse() * world_rotation : world_rotation).normalized();
  mark_changed();
}

// Ancestors count because moving a parent moves this world pose too. With stamp 7, a parent
// stamped 8 gives true and one stamped 7 gives false.
bool Transform::changed_since(std::uint64_t stamp) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t->changed_at_ > stamp) return true;
  }
  return false;
}

Vec3 Transform::lossy_scale() const {
  const Transform* p = parent();
  return p ? scale(p->lossy_scale(), local_scale_) : local_scale_;
}

// Scales, rotates, then translates; inverse_transform_point() undoes these steps in reverse order.
Vec3 Transform::transform_point(Vec3 local) const { return rotation() * scale(lossy_scale(), local) + position(); }

// With position (10, 0, 0), no rotation and scale 2, world (14, 0, 0) gives local (2, 0, 0). An
// axis with zero scale gives 0 instead of dividing by it.
Vec3 Transform::inverse_transform_point(Vec3 world) const {
  Vec3 s = lossy_scale();
  Vec3 v = rotation().inverse() * (world - position());
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
  Vec3 dir = world_target - position();
  // A target at this very position gives no direction, so the rotation is kept.
  if (dir.length_squared() < 1e-12f) return;
  set_rotation(Quat::look_rotation(dir, world_up));
}

// --- GameObject ---

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world_->refresh_activation(*this);
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void GameObject::set_parent(GameObject* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so an object cannot become its own parent either. A loop
  // would keep root() and the pose walks from ending, so this runs before anything is changed.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      log::error("cannot make \"{}\" a child of its own descendant \"{}\"", name_, parent->name());
      return;
    }
  }
  // Read before parent_ changes, since world values are computed through it.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  world_->detach_from_parent(*this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    world_->roots_.push_back(this);
  }
  // Scale is not compensated: the local scale stays, so lossy_scale() may differ under the new
  // parent.
  if (keep_world_pose) {
    transform_.set_position(pos);
    transform_.set_rotation(rot);
  }
  transform_.mark_changed();  // a new parent moves the world pose even when the local one stays
  world_->refresh_activation(*this);
}

// An empty path returns this object. Each step takes the first matching child and does not go back
// to try a later one of the same name.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* child : at->children_) {
      if (!child->destroying_ && child->name_ == part) {
        next = child;
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

GameObject& GameObject::find_required(std::string_view relative_path) {
  if (GameObject* part = find(relative_path)) return *part;
  return stand_in_for(relative_path, {});
}

GameObject& GameObject::stand_in_for(std::string_view relative_path, std::string_view component) {
  const std::string full = fmt::format("{}/{}", path(), relative_path);
  if (component.empty() || !find(relative_path)) {
    log::error("\"{}\" is missing; an empty stand-in takes its place", full);
  } else {
    log::error("\"{}\" has no {}; an empty stand-in takes its place", full, component);
  }
  const std::size_t slash = relative_path.rfind('/');
  // Named after the last part of the path but placed directly under this object: "shop/buy/price"
  // makes a child "price". Without a slash, npos + 1 wraps to 0 and the whole name is used.
  GameObject& stand_in = world_->create(std::string(relative_path.substr(slash + 1)), this);
  stand_in.set_active(false);
  return stand_in;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// Kept apart from wake_if_active() so that add() can run its configure step between the two.
void GameObject::adopt(std::unique_ptr<Component> component, unsigned frame_hooks) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  world_->register_component(c, frame_hooks);
}

void GameObject::wake_if_active(Component& c) {
  if (active_in_hierarchy_) world_->activate_component(c);
}

}  // namespace eng
