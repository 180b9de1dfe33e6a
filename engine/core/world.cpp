/*
 * Owns the objects and components of a game and drives them frame by frame. tick() runs queued
 * starts, fixed steps, updates, deferred calls, routines and late updates in that order, then
 * carries out destruction and any requested scene load. Work that would upset a running pass is
 * queued or marked: destroy() sets flags, load_scene() stores an index, and components made during
 * a build wait to be woken together. Slot ids tie this together, since erasing one marks its owner
 * as gone for the list clean-up that comes before the memory is freed.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

World::World() {
  if (current_) log::error("a second World was created; the first one is no longer current");
  current_ = this;
  // The newest World takes over both the current pointer and the slot table, even when the error
  // above was logged.
  SlotTable::set_current(&slots_);
}

World::~World() {
  // Tear down without callbacks into half-destroyed state: stop routines first.
  for (auto& r : routines_) {
    if (r.handle) r.handle.destroy();
  }
  // Emptied before objects are destroyed, so that stop_routines_of finds no entry whose frame was
  // already destroyed above.
  routines_.clear();
  invokes_.clear();
  // Every object gets its on_disable and on_destroy, as at a scene load, while
  // the hooks (and the engine modules they own) still exist.
  for (GameObject* root : std::vector<GameObject*>(roots_)) destroy(*root);
  carry_out_destruction();
  // A World that a later one replaced leaves the later one's pointers alone.
  if (current_ == this) {
    current_ = nullptr;
    SlotTable::set_current(nullptr);
  }
}

// ---------------------------------------------------------------- objects

GameObject& World::create(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  o.id_ = slots_.insert(&o);
  // objects_ holds the owning pointer; the parent, child and root lists hold plain ones.
  objects_.push_back(std::move(owned));
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  // Set directly rather than through refresh_activation, so creating an object runs no callbacks.
  o.active_in_hierarchy_ = !parent || parent->active_in_hierarchy_;
  return o;
}

// Enters a component in the lists that the passes and type queries walk. It needs a fully
// constructed component, because typeid must see the most derived type to choose the right bucket.
void World::register_component(Component& c, unsigned frame_hooks) {
  c.id_ = slots_.insert(&c);
  c.serial_ = next_component_serial_++;
  components_.push_back(&c);
  auto [it, made] = type_list_of_.try_emplace(std::type_index(typeid(c)), type_lists_.size());
  if (made) type_lists_.emplace_back();
  // Type lists are appended and never removed, so this index stays valid for the component's whole
  // life.
  c.type_bucket_ = static_cast<std::uint32_t>(it->second);
  type_lists_[it->second].members.push_back(&c);
  // The mask puts a component only in the passes it has a hook for; the others never visit it.
  c.frame_hooks_ = frame_hooks;
  if (frame_hooks & kFixedUpdateHook) fixed_update_list_.push_back(&c);
  if (frame_hooks & kUpdateHook) update_list_.push_back(&c);
  if (frame_hooks & kLateUpdateHook) late_update_list_.push_back(&c);
}

// Caches, per queried type, which type lists hold matching components. Members of a list share one
// dynamic type, so testing the first decides for all. An empty list has nothing to test and is
// kept in unknown for a later query. With three lists of which list 1 is empty, the first query
// settles 0 and 2, and the next retries only 1 plus any lists added since.
const std::vector<std::size_t>& World::lists_of(const std::type_info& query, IsA is_a) const {
  TypeQuery& q = type_queries_[std::type_index(query)];
  auto test = [&](std::size_t list) {
    const auto& members = type_lists_[list].members;
    if (members.empty()) return false;
    if (is_a(members.front())) q.matching.push_back(list);
    return true;
  };
  if (!q.unknown.empty()) std::erase_if(q.unknown, test);
  for (; q.lists_seen < type_lists_.size(); ++q.lists_seen) {
    if (!test(q.lists_seen)) q.unknown.push_back(q.lists_seen);
  }
  return q.matching;
}

// Flags the whole subtree at once but leaves callbacks and freeing to carry_out_destruction. If
// both a child and its parent are queued, whichever goes second copes: a Ref to an object already
// taken down resolves to null there.
void World::destroy(GameObject& object) {
  if (object.destroying_) return;
  mark_destroyed(object);
  pending_destroy_objects_.push_back(Ref<GameObject>(object));
}

void World::destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  pending_destroy_components_.push_back(Ref<Component>(component));
}

void World::mark_destroyed(GameObject& o) {
  o.destroying_ = true;
  for (auto& c : o.components_) c->destroying_ = true;
  for (GameObject* child : o.children_) mark_destroyed(*child);
}

// Matches the first path segment against the roots and hands the rest to that root:
// "UI/Panel/Button" looks for a root "UI", then for "Panel/Button" below it. When several roots
// share the name, the search moves on to the next if one lacks the rest. Inactive objects are
// found too, unlike in the tag searches.
GameObject* World::find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->destroying_ || root->name_ != head) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& World::find_required(std::string_view path) {
  if (GameObject* found = find(path)) return *found;
  log::error("\"{}\" is missing; an empty stand-in takes its place", path);
  // Named after the last segment: "UI/Panel" gives "Panel". Without a slash rfind returns npos,
  // and adding 1 wraps to 0, which keeps the whole name.
  GameObject& stand_in = create(std::string(path.substr(path.rfind('/') + 1)));
  stand_in.set_active(false);
  return stand_in;
}

GameObject* World::find_with_tag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroying_ && o->active_in_hierarchy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroying_ && o->active_in_hierarchy_ && o->tag_ == tag) out.push_back(o.get());
  }
  return out;
}

// ------------------------------------------------------------- activation

void World::refresh_activation(GameObject& o) {
  // An object is active only if its own flag and all its ancestors allow it. When the result is
  // unchanged the walk stops here, since nothing below can have changed through this object.
  bool should = o.active_self_ && (!o.parent_ || o.parent_->active_in_hierarchy_);
  if (should == o.active_in_hierarchy_) return;
  // Stored before any callback runs, so that callbacks see the new state and the loops below can
  // notice a nested call that reversed it.
  o.active_in_hierarchy_ = should;
  // Index loops: callbacks may add components or children.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (o.active_in_hierarchy_ != should) break;  // a callback flipped it back
    if (should) {
      activate_component(c);
    } else {
      deactivate_component(c);
    }
  }
  // A copy, because callbacks may add or move children while the loop runs.
  std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) {
    if (o.active_in_hierarchy_ != should) break;
    refresh_activation(*child);
  }
}

// First activation runs awake, then on_enable. While a build is open the component is only queued,
// so its callbacks do not see a half-built hierarchy. A component queued twice does no harm, as
// awakened_ and enable_notified_ stop repeated calls.
void World::activate_component(Component& c) {
  if (c.destroying_) return;
  if (build_depth_ > 0) {
    awaiting_wake_.push_back(Ref<Component>(c));
    return;
  }
  if (!c.awakened_) {
    c.awakened_ = true;
    c.awake();
  }
  enable_component(c);
}

// Checks the state afresh because awake may have disabled or destroyed the component.
// enable_notified_ records that on_enable was sent, which keeps on_enable and on_disable strictly
// paired.
void World::enable_component(Component& c) {
  if (c.enabled_ && !c.enable_notified_ && c.owner_->active_in_hierarchy_ && !c.destroying_) {
    c.enable_notified_ = true;
    c.on_enable();
    // start_queued_ prevents a second entry when the component is switched off and on before its
    // start has run.
    if (!c.started_ && !c.start_queued_) {
      c.start_queued_ = true;
      pending_start_.push_back(Ref<Component>(c));
    }
  }
}

void World::end_build() {
  // Only the outermost build wakes anything: a template instantiated inside a scene builder ends
  // at depth 2 and leaves its components for the scene's end.
  if (build_depth_ == 1) wake_built();  // still building: callbacks' additions wait for the next round
  --build_depth_;
}

// Wakes components in rounds, with every awake of a round before its first on_enable, so on_enable
// can rely on the other components of the round being awake. Components created by these callbacks
// form the next round.
void World::wake_built() {
  while (!awaiting_wake_.empty()) {
    std::vector<Ref<Component>> round = std::move(awaiting_wake_);
    awaiting_wake_.clear();
    auto ready = [](Component* c) { return c && !c->destroying_ && c->owner_->active_in_hierarchy_; };
    for (Ref<Component>& ref : round) {
      Component* c = ref.get();
      if (!ready(c) || c->awakened_) continue;
      c->awakened_ = true;
      c->awake();
    }
    for (Ref<Component>& ref : round) {
      // Looked up again, since callbacks since the first loop may have destroyed or deactivated
      // it.
      Component* c = ref.get();
      if (ready(c) && c->awakened_) enable_component(*c);
    }
  }
}

// Used when the object goes inactive, which also stops the component's routines. Disabling just
// the component, in component_enabled_changed, leaves them running. Neither cancels its deferred
// calls.
void World::deactivate_component(Component& c) {
  if (c.enable_notified_) {
    c.enable_notified_ = false;
    c.on_disable();
  }
  stop_routines_of(c);
}

void World::component_enabled_changed(Component& c) {
  // On an inactive object nothing is sent now; enable_component reads enabled_ when the object
  // becomes active.
  if (!c.owner_->active_in_hierarchy_ || c.destroying_) return;
  if (c.enabled_) {
    activate_component(c);
  } else if (c.enable_notified_) {
    c.enable_notified_ = false;
    c.on_disable();
  }
}

// ------------------------------------------------------------ destruction

void World::detach_from_parent(GameObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), &o), list.end());
}

// Within a subtree on_disable runs from parent to child and on_destroy from child to parent. This
// ends the objects' lives as far as callbacks and Refs go, but their memory stays until
// carry_out_destruction drops them from objects_.
void World::destroy_object_now(GameObject& o) {
  // Children go first so that a parent's on_destroy still finds nothing half-gone
  // below it that it did not already see being disabled.
  for (auto& c : o.components_) {
    if (c->enable_notified_) {
      c->enable_notified_ = false;
      c->on_disable();
    }
  }
  // Iterates over a copy because each child removes itself from o.children_ in detach_from_parent.
  for (GameObject* child : std::vector<GameObject*>(o.children_)) destroy_object_now(*child);
  for (auto& c : o.components_) {
    stop_routines_of(*c);
    cancel_invoke(*c, {});
    // A component that was never awakened gets no on_destroy, so on_destroy can count on awake
    // having run.
    if (c->awakened_) c->on_destroy();
    slots_.erase(c->id_);
    type_lists_[c->type_bucket_].dirty = true;
    if (c->frame_hooks_ != 0) hook_lists_dirty_ = true;
  }
  detach_from_parent(o);
  slots_.erase(o.id_);
  components_dirty_ = true;
}

void World::carry_out_destruction() {
  std::vector<std::unique_ptr<Component>> freed;  // components destroyed alone
  // Callbacks may destroy more; loop until nothing is left.
  while (!pending_destroy_objects_.empty() || !pending_destroy_components_.empty()) {
    auto comps = std::move(pending_destroy_components_);
    pending_destroy_components_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      // Already taken down, for instance with its object in an earlier round.
      if (!c) continue;
      if (c->enable_notified_) {
        c->enable_notified_ = false;
        c->on_disable();
      }
      stop_routines_of(*c);
      cancel_invoke(*c, {});
      if (c->awakened_) c->on_destroy();
      slots_.erase(c->id_);
      components_dirty_ = true;
      type_lists_[c->type_bucket_].dirty = true;
      if (c->frame_hooks_ != 0) hook_lists_dirty_ = true;
      // Freed once the World's lists no longer hold it.
      auto& list = c->owner_->components_;
      auto owned = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      freed.push_back(std::move(*owned));
      list.erase(owned);
    }
    auto objs = std::move(pending_destroy_objects_);
    pending_destroy_objects_.clear();
    for (auto& ref : objs) {
      if (GameObject* o = ref.get()) destroy_object_now(*o);
    }
  }
  if (!components_dirty_) return;
  components_dirty_ = false;
  // Must come before objects_ is trimmed: the check for gone components reads their id_, and
  // trimming frees the objects together with the components they own.
  drop_destroyed_from_lists();
  std::erase_if(objects_, [this](const std::unique_ptr<GameObject>& o) { return slots_.get(o->id_) != o.get(); });
}

// Only the lists that lost a member are walked.
void World::drop_destroyed_from_lists() {
  // A component is gone when its slot no longer leads back to it.
  auto gone = [this](Component* c) { return slots_.get(c->id_) != c; };
  std::erase_if(components_, gone);
  for (TypeList& list : type_lists_) {
    if (!list.dirty) continue;
    list.dirty = false;
    std::erase_if(list.members, gone);
  }
  if (!hook_lists_dirty_) return;
  hook_lists_dirty_ = false;
  std::erase_if(fixed_update_list_, gone);
  std::erase_if(update_list_, gone);
  std::erase_if(late_update_list_, gone);
}

// -------------------------------------------------------------- templates

void World::add_template(std::string name, TemplateBuilder builder) {
  templates_.insert_or_assign(std::move(name), std::move(builder));
}

bool World::has_template(std::string_view name) const { return templates_.find(name) != templates_.end(); }

// Builds a template and places it under the given parent and pose before any of its callbacks run.
// Returns null when the name is unknown.
GameObject* World::instantiate(std::string_view name, Vec3 position, Quat rotation, GameObject* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    log::error("no template named \"{}\"", name);
    return nullptr;
  }
  BuildScope scope(*this);  // the callbacks see the final pose and parent
  GameObject& root = it->second(*this);
  if (parent) root.set_parent(parent, false);
  root.transform().set_position(position);
  root.transform().set_rotation(rotation);
  return &root;
}

// Keeps the pose and parent that the builder itself gave the root.
GameObject* World::instantiate(std::string_view name) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    log::error("no template named \"{}\"", name);
    return nullptr;
  }
  return &build([&]() -> GameObject& { return it->second(*this); });
}

// ----------------------------------------------------------------- scenes

void World::set_scene(int build_index, SceneBuilder builder) { scenes_[build_index] = std::move(builder); }
bool World::has_scene(int build_index) const { return scenes_.count(build_index) > 0; }

// Only records the request; tick carries it out after the frame's passes, and a later request in
// the same frame replaces it. Since tick looks for pending_scene_ >= 0, build indices must not be
// negative.
bool World::load_scene(int build_index) {
  if (!has_scene(build_index)) {
    log::error("cannot load scene {}: no scene has that build index", build_index);
    return false;
  }
  pending_scene_ = build_index;
  return true;
}

// The load itself is not done in the background: progress stands at 0.9 until perform_scene_load
// has built the scene. An unknown index gives an operation that is done at once, so done alone
// does not prove that a scene was loaded.
std::shared_ptr<const AsyncLoad> World::load_scene_async(int build_index) {
  auto op = std::make_shared<AsyncLoad>();
  op->build_index = build_index;
  if (!load_scene(build_index)) {
    op->done = true;
    return op;
  }
  op->progress = 0.9f;
  pending_async_ = op;
  return op;
}

// Destroys and builds before returning, so call it between ticks. Inside a pass it would shrink
// the lists being walked.
void World::load_scene_now(int build_index) {
  if (!load_scene(build_index)) return;
  perform_scene_load();
}

void World::perform_scene_load() {
  int index = pending_scene_;
  // Cleared before any callback runs, so a load requested by on_destroy or by the new scene is
  // kept for the next tick.
  pending_scene_ = -1;
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    // Only a root's own flag counts; a persistent child of an ordinary root goes with that root.
    if (!root->persistent_) destroy(*root);
  }
  // Finished before the new scene is built, so searches made while building cannot meet old
  // objects. active_scene_ still holds the old index during these callbacks.
  carry_out_destruction();
  active_scene_ = index;
  run_hooks(Hook::scene_building);
  build([&] { scenes_.at(index)(*this); });
  if (pending_async_) {
    pending_async_->done = true;
    pending_async_->progress = 1;
    pending_async_.reset();
  }
  run_hooks(Hook::scene_loaded);
}

// ------------------------------------------------------------------ hooks

int World::add_hook(Hook when, std::function<void()> fn) {
  int id = next_hook_id_++;
  hooks_.push_back({id, when, std::move(fn)});
  return id;
}

void World::remove_hook(int id) {
  std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void World::run_hooks(Hook when) {
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].when == when) hooks_[i].fn();
  }
}

void World::set_application_focus(bool has_focus) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // Inactive or disabled components are told as well, provided they have been awakened.
    if (c->awakened_ && !c->destroying_) c->on_application_focus(has_focus);
  }
  run_hooks(Hook::focus);
}

// ------------------------------------------------------------------ frame

// Components live in separate allocations, so with many of them a pass waits
// on memory: fetching a few components ahead keeps the cost per component the
// same from a thousand to a hundred thousand.
constexpr std::size_t kPrefetchAhead = 32;

// Calls f on components that have started and are enabled. Destruction waits until the passes are
// over, so the list can only grow meanwhile and the first n indices stay valid. Entries are read
// through the vector each time because growth may move its storage.
template <class F>
void World::for_each_running(std::vector<Component*>& hook_list, F&& f) {
  std::size_t n = hook_list.size();  // components added this phase wait for the next
  for (std::size_t i = 0; i < n; ++i) {
    // With 40 entries, the first 8 turns fetch entries 32 to 39 and the remaining turns fetch
    // nothing.
    if (i + kPrefetchAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(hook_list[i + kPrefetchAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);  // a component's own fields follow the engine's
    }
    Component* c = hook_list[i];
    if (c->started_ && c->enable_notified_ && !c->destroying_) f(*c);
  }
}

void World::run_starts() {
  // Taken out first, so components enabled by a start() queue up for the next call instead of
  // changing the list being walked.
  auto pending = std::move(pending_start_);
  pending_start_.clear();
  for (auto& ref : pending) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared even when the start is skipped below, so that a component disabled in the meantime
    // is queued again when it is next enabled.
    c->start_queued_ = false;
    if (c->started_ || !c->enable_notified_ || c->destroying_) continue;
    c->started_ = true;
    c->start();
  }
}

// Spends the frame's scaled time in fixed steps and carries the rest over: 0.05 s at a step of
// 0.02 s gives two steps and leaves 0.01 s.
void World::run_fixed_steps() {
  fixed_accumulator_ += time_.delta_time;
  int steps = 0;
  // The small tolerance keeps rounding error from pushing a step that is just due into the next
  // frame.
  while (fixed_accumulator_ + 1e-9 >= time_.fixed_delta_time && steps < time_.max_fixed_steps) {
    fixed_accumulator_ -= time_.fixed_delta_time;
    ++steps;
    time_.fixed_time += time_.fixed_delta_time;
    // Components enabled by the last step (a trigger that opened a barrier)
    // start before this one, in whichever frame it falls: a run steps the same
    // at every frame rate.
    if (steps > 1) run_starts();
    // Makes Time::delta() return the fixed step for the callbacks and hooks below.
    time_.in_fixed_step = true;
    run_hooks(Hook::fixed_step_begin);
    for_each_running(fixed_update_list_, [](Component& c) { c.fixed_update(); });
    run_hooks(Hook::fixed_step);
    time_.in_fixed_step = false;
  }
  // A 0.5 s stall runs 8 steps, using 0.16 s; the 0.34 s left is cut to one step, so the next
  // frame does not inherit the backlog.
  if (steps == time_.max_fixed_steps) fixed_accumulator_ = std::min<double>(fixed_accumulator_, time_.fixed_delta_time);
}

void World::tick(double unscaled_delta) {
  // The frame covers [time, time + delta): callbacks see the time at its start.
  time_.unscaled_delta_time = static_cast<float>(unscaled_delta);
  time_.delta_time = static_cast<float>(unscaled_delta * time_.time_scale);

  // Comes before the passes so that a component's start precedes its first fixed_update and
  // update.
  run_starts();
  run_fixed_steps();
  for_each_running(update_list_, [](Component& c) { c.update(); });
  run_invokes();
  run_routines();
  for_each_running(late_update_list_, [](Component& c) { c.late_update(); });
  run_hooks(Hook::late);
  // Runs once the passes are over, because it removes entries from the lists they walk.
  carry_out_destruction();
  if (pending_scene_ >= 0) perform_scene_load();
  run_hooks(Hook::end_of_frame);
  // Advanced last, which lets wait_satisfied recognise a wait that was asked for earlier in the
  // same frame.
  ++time_.frame_count;
  time_.unscaled_time += unscaled_delta;
  time_.time += time_.delta_time;
}

// ---------------------------------------------------------- deferred calls

void World::invoke(Component& c, std::string_view op, float delay, float rate) {
  // A negative delay counts as zero, and a negative rate means a single call. With no delay, a
  // call made from update() still runs this frame, as run_invokes comes later in the tick. The
  // sequence number settles ties in the order of asking.
  invokes_.push_back({Ref<Component>(c), std::string(op), time_.time + std::max(0.0f, delay), rate, ++invoke_seq_});
}

// An empty op matches all of the component's calls, which is how destruction clears them.
void World::cancel_invoke(Component& c, std::string_view op) {
  SlotId id = c.slot_id();
  std::erase_if(invokes_, [&](const Invoke& inv) { return inv.target.id() == id && (op.empty() || inv.op == op); });
}

bool World::is_invoking(const Component& c, std::string_view op) const {
  SlotId id = c.slot_id();
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const Invoke& inv) { return inv.target.id() == id && (op.empty() || inv.op == op); });
}

void World::run_invokes() {
  // Take the due calls out first: a call may schedule or cancel others.
  double now = time_.time + 1e-9;
  // Moves the due calls to the back and keeps the others in order: at time 1.0, calls due at 0.9,
  // 1.2 and 1.0 leave 1.2 in front.
  auto split = std::stable_partition(invokes_.begin(), invokes_.end(), [now](const Invoke& i) { return i.due > now; });
  if (split == invokes_.end()) return;
  std::vector<Invoke> due(std::make_move_iterator(split), std::make_move_iterator(invokes_.end()));
  invokes_.erase(split, invokes_.end());
  std::sort(due.begin(), due.end(),
            [](const Invoke& a, const Invoke& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Invoke& inv : due) {
    Component* c = inv.target.get();
    // Only destruction silences a call here; an inactive or disabled target still receives it.
    if (!c || c->destroying_) continue;
    // Queued again before the call, so the operation can cancel its own repetition. The next time
    // counts from the due time, not the current one, so late frames cause no drift: due at 1.0
    // with rate 0.1 and run at 1.03, it is next due at 1.1.
    if (inv.rate >= 0) {
      invokes_.push_back({inv.target, inv.op, inv.due + std::max(inv.rate, 0.0001f), inv.rate, ++invoke_seq_});
    }
    Operations::call(*c, inv.op);
  }
}

// --------------------------------------------------------------- routines

RoutineHandle World::start_routine(Component& c, Routine routine) {
  if (!routine.valid()) return {};
  if (!c.owner_->active_in_hierarchy_ || c.destroying_) {
    log::warning("routine not started: \"{}\" is inactive", c.owner_->name());
    return {};
  }
  // From here the entry in routines_ owns the frame, and finish_routine_slot destroys it.
  Routine::Handle h = routine.release();
  std::uint64_t id = next_routine_id_++;
  ++c.routine_count_;
  routines_.push_back({Ref<Component>(c), h, id, false});
  Routine::Handle outer = running_routine_;
  running_routine_ = h;
  h.resume();
  // Restored before the slot can be finished, because finish_routine_slot does not destroy the
  // frame of the running routine.
  running_routine_ = outer;
  settle_wait(h.promise());
  // The entry may have moved (routines started from inside); find it again.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // The routine ended or was stopped during its first run. Its entry was appended, so removing
    // it does not shift the entries that an ongoing run_routines pass still has to visit.
    if (routines_[i].id == id && (routines_[i].stopped || h.done())) {
      // Read before the slot goes: finishing it destroys the routine's frame.
      const bool done = h.done();
      finish_routine_slot(i);
      return done ? RoutineHandle{} : RoutineHandle{id};
    }
  }
  return {id};
}

void World::finish_routine_slot(std::size_t i) {
  RoutineEntry e = routines_[i];
  routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(i));
  if (Component* c = e.owner.get()) --c->routine_count_;
  // A frame must not be destroyed while its code is executing.
  if (e.handle && e.handle != running_routine_) e.handle.destroy();
}

// While routines are being resumed, stopping one only marks it; the pass
// removes marked entries when it ends, so indices stay valid during it.
void World::stop_entry(std::size_t i) {
  // A routine that stops itself therefore runs on to its next wait; its entry is then removed by
  // start_routine or at the end of the pass.
  if (in_routine_pass_ || routines_[i].handle == running_routine_) {
    routines_[i].stopped = true;
  } else {
    finish_routine_slot(i);
  }
}

void World::stop_routine(RoutineHandle h) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].id == h.id) {
      if (!routines_[i].stopped) stop_entry(i);
      return;
    }
  }
}

void World::stop_routines_of(Component& c) {
  if (c.routine_count_ == 0) return;
  SlotId id = c.slot_id();
  // Walks backwards because stop_entry may erase the entry at i.
  for (std::size_t i = routines_.size(); i-- > 0;) {
    if (routines_[i].owner.id() == id && !routines_[i].stopped) stop_entry(i);
  }
}

// Turns a newly asked wait into a deadline, once per wait: wait_seconds(1) in a frame that began
// at 2.5 gives 3.5. It follows the child chain because a nested routine first runs inside
// Awaiter::await_suspend, which has no clock to set a deadline from.
void World::settle_wait(Routine::promise_type& p) {
  if (!p.deadline_set) {
    p.deadline_set = true;
    p.asked_on_frame = time_.frame_count;
    if (p.wait == Routine::promise_type::Wait::scaled) p.deadline = time_.time + p.amount;
    if (p.wait == Routine::promise_type::Wait::unscaled) p.deadline = time_.unscaled_time + p.amount;
  }
  if (p.child) settle_wait(p.child.promise());
}

bool World::wait_satisfied(const Routine::promise_type& p) const {
  using W = Routine::promise_type::Wait;
  // Without this, a routine started in update() could be resumed by run_routines later in the same
  // tick.
  if (p.asked_on_frame >= time_.frame_count && p.wait != W::none) return false;  // never in the same frame
  switch (p.wait) {
    case W::none:
    case W::frame: return true;
    case W::scaled: return time_.time + 1e-9 >= p.deadline;
    case W::unscaled: return time_.unscaled_time + 1e-9 >= p.deadline;
    // A missing predicate counts as true, so such a wait ends on the next frame.
    case W::until: return !p.predicate || p.predicate();
  }
  return true;
}

// Advances one routine (or the nested routine it waits on) if its wait is over.
// Returns whether the routine has finished.
bool World::step_routine(Routine::Handle h) {
  auto& p = h.promise();
  if (p.child) {
    // The innermost routine advances first. When it finishes, the one awaiting it resumes in the
    // same frame, so nesting costs no extra frame.
    if (!step_routine(p.child)) return false;
    // Cleared before resuming, since the parent may then destroy the finished child or await a new
    // one, and settle_wait follows this handle.
    p.child = {};
  } else if (!wait_satisfied(p)) {
    return false;
  }
  h.resume();
  // p is still readable if the routine just finished, because final_suspend keeps the frame alive
  // until it is destroyed explicitly.
  settle_wait(p);
  return h.done();
}

void World::run_routines() {
  in_routine_pass_ = true;
  std::size_t n = routines_.size();  // routines started during the pass wait for the next
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    // Copied out because resuming may start routines, and the growth can move the entries.
    Routine::Handle h = routines_[i].handle;
    running_routine_ = h;
    bool finished = step_routine(h);
    // Reset so that the clean-up below is free to destroy this frame.
    running_routine_ = {};
    if (finished) routines_[i].stopped = true;
  }
  in_routine_pass_ = false;
  for (std::size_t i = routines_.size(); i-- > 0;) {
    if (routines_[i].stopped) finish_routine_slot(i);
  }
}

}  // namespace eng
