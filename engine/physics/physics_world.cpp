/*
 * Runs a Bullet dynamics world for an engine World and keeps the two in step. Adding or changing a
 * collider or body marks it dirty, and prepare() builds the Bullet objects at the next step or ray
 * cast, colliders first because they settle which bodies need a new compound. A step carries
 * transforms and forces in, simulates, writes poses back, gathers contacts into pairs_ and only
 * then runs the callbacks, which may change the physics or end it. The object lives until nothing
 * is registered any more or the World drops its hook.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

// Which kind of engine object a Bullet object's user pointer holds.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

std::map<const World*, PhysicsWorld*>& registry() {
  static std::map<const World*, PhysicsWorld*> worlds;
  return worlds;
}

// Bullet pairs two objects only when each one's mask holds the other's group, so this table must
// stay symmetric: static_solid lists body_trigger, and body_trigger lists static_solid. Static
// solids do not meet kinematic bodies, and triggers do not meet each other.
int mask_of(int group) {
  using namespace collision_group;
  switch (group) {
    case static_solid: return dynamic | body_trigger;
    case dynamic: return static_solid | dynamic | kinematic | trigger | body_trigger;
    case kinematic: return dynamic | trigger | body_trigger;
    case trigger: return dynamic | kinematic;
    case body_trigger: return static_solid | dynamic | kinematic;
    default: return 0;
  }
}

std::uint64_t key_of(const Entity& e) { return e.slot_id().key(); }

// The collider's pose in the world: its object's pose moved by its scaled centre.
btTransform collider_pose(const Collider& c) {
  const Transform& t = c.game_object().transform();
  Quat q = t.rotation();
  Vec3 p = t.position() + q * scale(c.center, t.lossy_scale());
  return bt::to_bt(p, q);
}

}  // namespace

PhysicsWorld& PhysicsWorld::of(World& world) {
  if (PhysicsWorld* p = find(world)) return *p;
  auto* p = new PhysicsWorld(world);
  registry()[&world] = p;
  return *p;
}

PhysicsWorld* PhysicsWorld::find(const World& world) {
  auto it = registry().find(&world);
  return it == registry().end() ? nullptr : it->second;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(&world) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  // Static shapes never move on their own; the ones game code moves get their
  // bounds refreshed when they are carried in.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->setGravity(btVector3(0, 0, 0));  // per body, from Physics::gravity
  // The World tears down without disabling its components, so the hook owns
  // the physics: when the World drops its hooks, the physics goes with them.
  auto owner = std::make_shared<Owner>();
  owner->physics = this;
  owner_ = owner.get();
  hook_id_ = world.add_hook(Hook::fixed_step, [this, owner] { step(world_->time().fixed_delta_time); });
}

// When the World drops the hook first, physics is still set and is deleted here, with world_dying_
// telling its destructor to leave the hook alone. When the physics ends first, the pointer is
// already null.
PhysicsWorld::Owner::~Owner() {
  if (!physics) return;
  physics->world_dying_ = true;
  delete physics;
}

PhysicsWorld::~PhysicsWorld() {
  registry().erase(world_);
  if (!world_dying_) {
    // This must come before remove_hook(): dropping the hook destroys the Owner, which would
    // otherwise delete this object a second time.
    owner_->physics = nullptr;
    world_->remove_hook(hook_id_);
  }
}

// May delete this object, so callers must touch no member afterwards. It holds off while in_step_
// is set, and step() tries again at its end. During the callbacks in_step_ is already false, so a
// callback that removes the last collider or body ends the physics right there.
void PhysicsWorld::release_if_empty() {
  if (in_step_ || !colliders_.empty() || !bodies_.empty()) return;
  delete this;
}

// ------------------------------------------------------------ membership

void PhysicsWorld::add(Collider& c) {
  if (c.registered_) return;
  c.registered_ = true;
  colliders_.push_back(&c);
  mark_dirty(c);
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  std::erase(colliders_, &c);
  std::erase(dirty_colliders_, &c);
  destroy_collider_object(c);
  // The body's compound points at this shape, so marking the body destroys the compound before
  // shape_ is reset below.
  if (Rigidbody* b = c.body_) {
    std::erase(b->colliders_, &c);
    c.body_ = nullptr;
    if (b->registered_) mark_dirty(*b);
  }
  c.shape_.reset();
  const std::uint64_t k = key_of(c);
  std::erase_if(pairs_, [k](const auto& kv) { return kv.first.a == k || kv.first.b == k; });
  release_if_empty();
}

void PhysicsWorld::add(Rigidbody& b) {
  if (b.registered_) return;
  b.registered_ = true;
  bodies_.push_back(&b);
  mark_dirty(b);
  // Colliders already on the object (or below) now belong to it.
  for (Collider* c : colliders_) {
    if (c->game_object().get_in_parent<Rigidbody>() == &b) mark_dirty(*c);
  }
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (!b.registered_) return;
  b.registered_ = false;
  std::erase(bodies_, &b);
  std::erase(dirty_bodies_, &b);
  destroy_body_object(b);
  for (Collider* c : std::vector<Collider*>(b.colliders_)) {
    c->body_ = nullptr;
    mark_dirty(*c);  // static from now on, or part of a body further up
  }
  b.colliders_.clear();
  for (Collider* c : colliders_) {
    if (c->body_ == &b) mark_dirty(*c);  // triggers riding on it
  }
  release_if_empty();
}

void PhysicsWorld::mark_dirty(Collider& c) {
  if (std::find(dirty_colliders_.begin(), dirty_colliders_.end(), &c) == dirty_colliders_.end())
    dirty_colliders_.push_back(&c);
}

void PhysicsWorld::mark_dirty(Rigidbody& b) {
  // The body's compound refers to its colliders' shapes: take it out of the
  // simulation at once so a collider going away never leaves a dangling shape.
  destroy_body_object(b);
  if (std::find(dirty_bodies_.begin(), dirty_bodies_.end(), &b) == dirty_bodies_.end()) dirty_bodies_.push_back(&b);
}

void PhysicsWorld::add_action(btActionInterface& action) { dynamics_->addAction(&action); }
void PhysicsWorld::remove_action(btActionInterface& action) { dynamics_->removeAction(&action); }

// ------------------------------------------------------------ building

void PhysicsWorld::prepare() {
  // Colliders go first: build_collider() hands solid ones to their body and marks it dirty, so the
  // body pass sees the full list and builds one compound from it. The lists are moved out so that
  // a mark made meanwhile does not change the one being walked.
  while (!dirty_colliders_.empty()) {
    auto pending = std::move(dirty_colliders_);
    dirty_colliders_.clear();
    for (Collider* c : pending) build_collider(*c);
  }
  auto bodies = std::move(dirty_bodies_);
  dirty_bodies_.clear();
  for (Rigidbody* b : bodies) build_body(*b);
}

void PhysicsWorld::destroy_collider_object(Collider& c) {
  if (c.object_) {
    // Bodies asleep on this scenery would otherwise stay hanging once it is gone. Waking comes
    // before the removal because it needs the object's broadphase bounds. Triggers hold nothing
    // up, so they wake nobody.
    if (!c.is_trigger) wake_bodies_around(*c.object_);
    dynamics_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
}

void PhysicsWorld::destroy_body_object(Rigidbody& b) {
  if (!b.body_) return;
  b.velocity_ = bt::from_bt(b.body_->getLinearVelocity());
  b.angular_velocity_ = bt::from_bt(b.body_->getAngularVelocity());
  if (b.in_world_) {
    wake_bodies_around(*b.body_);
    dynamics_->removeRigidBody(b.body_.get());
  }
  b.in_world_ = false;
  // The body goes before the compound it points to, and both only after the dynamics world has let
  // go of the body.
  b.body_.reset();
  b.compound_.reset();
}

// Decides where a collider lives. A solid one on a body gets no Bullet object of its own: it joins
// the body's list, and build_body() makes its shape. A trigger, or a solid without a usable body,
// gets its own collision object here.
void PhysicsWorld::build_collider(Collider& c) {
  destroy_collider_object(c);
  Rigidbody* body = c.game_object().get_in_parent<Rigidbody>();
  if (body && !body->registered_) body = nullptr;
  if (c.body_ && c.body_ != body) {
    std::erase(c.body_->colliders_, &c);
    mark_dirty(*c.body_);
    c.body_ = nullptr;
  }
  if (body && c.static_only() && !c.is_trigger) {
    log::warning("{} on '{}' cannot move with a body; it stays where it is", c.type_name(), c.game_object().path());
    body = nullptr;
  }
  if (body && !c.is_trigger) {
    c.body_ = body;
    if (std::find(body->colliders_.begin(), body->colliders_.end(), &c) == body->colliders_.end())
      body->colliders_.push_back(&c);
    mark_dirty(*body);
    return;
  }
  c.shape_ = c.make_shape(c.game_object().transform().lossy_scale());
  if (!c.shape_) return;
  c.body_ = body;  // a trigger riding on a body, or nullptr
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setWorldTransform(collider_pose(c));
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  o.setUserPointer(&c);
  o.setUserIndex(kColliderObject);
  int group = collision_group::static_solid;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.is_trigger) {
    group = body ? collision_group::body_trigger : collision_group::trigger;
    flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    // Awake, so that bodies asleep inside keep their overlap (and their stay).
    o.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Scenery never moves by itself: a body asleep on it is not tested against
    // it again until one of them is touched.
    o.setActivationState(ISLAND_SLEEPING);
  }
  o.setCollisionFlags(flags);
  const Transform& t = c.game_object().transform();
  c.synced_at_ = Transform::latest_change();
  c.last_position_ = t.position();
  c.last_rotation_ = t.rotation();
  dynamics_->addCollisionObject(&o, group, mask_of(group));
  // A trigger should not report the body it rides on. build_body() sets the same exclusion from
  // its side, so it holds whichever of the two is rebuilt.
  if (body && body->body_) o.setIgnoreCollisionCheck(body->body_.get(), true);
}

// Rebuilds a body from its colliders. Their shapes are placed around the centre of mass, because
// Bullet takes a body's origin to be exactly that point.
void PhysicsWorld::build_body(Rigidbody& b) {
  destroy_body_object(b);
  const Transform& t = b.game_object().transform();
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  const Quat inv = rot.inverse();

  // Collider poses in the body object's frame.
  struct Part {
    Collider* c;
    Vec3 p;
    Quat q;
  };
  std::vector<Part> parts;
  Vec3 centre_sum;
  for (Collider* c : b.colliders_) {
    const Transform& ct = c->game_object().transform();
    Quat q = inv * ct.rotation();
    // With nothing rotated and scale 1, a body at (5, 0, 0) and a collider object at (5, 2, 0)
    // with centre (0, 1, 0) give p = (0, 3, 0).
    Vec3 p = inv * (ct.position() - pos) + q * scale(c->center, ct.lossy_scale());
    parts.push_back({c, p, q});
    centre_sum += p;
  }
  // Unless game code has set it, the centre of mass is the plain mean of the collider centres,
  // whatever their size: parts at heights 0 and 2 give 1.
  if (!b.center_of_mass_set_)
    b.center_of_mass_ = parts.empty() ? Vec3{} : centre_sum / static_cast<float>(parts.size());

  b.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
  float friction = 0, restitution = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Collider& c = *parts[i].c;
    c.shape_ = c.make_shape(c.game_object().transform().lossy_scale());
    c.child_index_ = static_cast<int>(i);
    if (!c.shape_) continue;
    b.compound_->addChildShape(bt::to_bt(parts[i].p - b.center_of_mass_, parts[i].q), c.shape_.get());
    friction += c.friction;
    restitution += c.bounciness;
  }
  const float mass = b.kinematic_ ? 0.0f : b.mass_;
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic_) {
    if (b.compound_->getNumChildShapes() > 0) {
      b.compound_->calculateLocalInertia(mass, inertia);
    } else {
      // Without a shape there is nothing to compute inertia from, and Bullet reads zero inertia as
      // a body that cannot be turned. Mass 2 gives 0.4 * 2 * 0.25 = 0.2 per axis.
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a sphere of radius 0.5
    }
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound_.get(), inertia);
  // Bullet's damping stays off because sync_in() applies drag itself; using both would slow the
  // body twice.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  if (!parts.empty()) {
    info.m_friction = friction / static_cast<float>(parts.size());
    info.m_restitution = restitution / static_cast<float>(parts.size());
  }
  b.body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body_;
  body.setUserPointer(&b);
  body.setUserIndex(kBodyObject);
  // Kinematic bodies follow game code every step; they never sleep.
  if (b.kinematic_) body.setActivationState(DISABLE_DEACTIVATION);
  body.setSleepingThresholds(Physics::sleep_velocity, Physics::sleep_angular_velocity);
  // Without this flag addRigidBody() would write the world's zero gravity over the body's own,
  // which sync_in() sets.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const btTransform pose = bt::to_bt(b.body_position_of(pos, rot), rot);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  int group = collision_group::dynamic;
  if (b.kinematic_) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    group = collision_group::kinematic;
  } else {
    body.setLinearVelocity(bt::to_bt(b.velocity_));
    body.setAngularVelocity(bt::to_bt(b.angular_velocity_));
  }
  b.apply_constraints();
  dynamics_->addRigidBody(&body, group, mask_of(group));
  b.in_world_ = true;
  b.synced_position_ = pos;
  b.synced_rotation_ = rot;
  for (Collider* c : colliders_) {
    if (c->body_ == &b && c->object_) c->object_->setIgnoreCollisionCheck(&body, true);
  }
}

namespace {

// Receives the broadphase proxies whose bounds overlap a box and wakes the sleeping dynamic bodies
// among them. Plain collision objects upcast to null and are skipped, and returning true keeps the
// search going.
struct WakeSleepers : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (rb && !rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate(true);
    return true;
  }
};

}  // namespace

void PhysicsWorld::wake_bodies_in(const btVector3& aabb_min, const btVector3& aabb_max) {
  WakeSleepers wake;
  broadphase_->aabbTest(aabb_min, aabb_max, wake);
}

void PhysicsWorld::wake_bodies_around(const btCollisionObject& o) {
  if (const btBroadphaseProxy* proxy = o.getBroadphaseHandle()) wake_bodies_in(proxy->m_aabbMin, proxy->m_aabbMax);
}

// ------------------------------------------------------------ stepping

void PhysicsWorld::sync_in(float dt) {
  const btVector3 gravity = bt::to_bt(Physics::gravity);
  for (Rigidbody* b : bodies_) {
    btRigidBody* body = b->body_.get();
    if (!body) continue;
    const Transform& t = b->game_object().transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (b->kinematic_) {
      // The target stays set here, as sync_out() still has to write it to the transform. A dynamic
      // body uses its target up at once, because its transform comes from the simulated pose.
      if (b->has_move_target_) {
        p = b->move_position_;
        q = b->move_rotation_;
      }
      // The interpolation pose is left behind on purpose: Bullet derives a kinematic body's
      // velocity from the difference between the two, and that velocity is what pushes the bodies
      // it touches.
      body->setWorldTransform(bt::to_bt(b->body_position_of(p, q), q));
      continue;
    }
    if (b->has_move_target_) {
      p = b->move_position_;
      q = b->move_rotation_;
      b->has_move_target_ = false;
    }
    // A difference from the last synced pose means that game code moved the object or set a
    // target, so the body is placed there and woken. Its velocity is kept.
    if (!(p == b->synced_position_) || !(q == b->synced_rotation_)) {
      const btTransform pose = bt::to_bt(b->body_position_of(p, q), q);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
    }
    if (!body->isActive()) {
      // Forces of the physics itself (vehicle actions) on a sleeping body.
      b->pending_force_ = {};
      b->pending_torque_ = {};
      continue;
    }
    body->setSleepingThresholds(Physics::sleep_velocity, Physics::sleep_angular_velocity);
    body->setGravity(b->use_gravity ? gravity : btVector3(0, 0, 0));
    // For drag of 0 or more this factor stays above zero, where 1 - drag * dt could reverse the
    // motion. Drag 1 at 0.02 s keeps 1 / 1.02, about 0.98 of the speed.
    body->setLinearVelocity(body->getLinearVelocity() * (1.0f / (1.0f + b->drag * dt)));
    btVector3 w = body->getAngularVelocity() * (1.0f / (1.0f + b->angular_drag * dt));
    if (w.length() > b->max_angular_velocity) w *= b->max_angular_velocity / w.length();
    body->setAngularVelocity(w);
    // Forces act as the impulse of one step: applying them as forces would add
    // up again on every Bullet substep.
    if (!(b->pending_force_ == Vec3{})) body->applyCentralImpulse(bt::to_bt(b->pending_force_ * dt));
    if (!(b->pending_torque_ == Vec3{})) body->applyTorqueImpulse(bt::to_bt(b->pending_torque_ * dt));
    // A force lasts one step unless it is added again: 100 N over 0.02 s gives an impulse of 2
    // N·s, and is then forgotten.
    b->pending_force_ = {};
    b->pending_torque_ = {};
  }
  for (Collider* c : colliders_) {
    btCollisionObject* o = c->object_.get();
    if (!o) continue;
    // Most colliders are static scenery on root objects: their world pose is
    // their local pose, read without walking a parent chain.
    const GameObject& g = c->game_object();
    const Transform& t = g.transform();
    // Only colliders whose transform (or an ancestor's) was set since the last
    // look are compared at all.
    if (!t.changed_since(c->synced_at_)) continue;
    c->synced_at_ = Transform::latest_change();
    const bool root = g.parent() == nullptr;
    const Vec3 p = root ? t.local_position() : t.position();
    const Quat q = root ? t.local_rotation() : t.rotation();
    if (p == c->last_position_ && q == c->last_rotation_) continue;
    c->last_position_ = p;
    c->last_rotation_ = q;
    // Bodies asleep on scenery that moves, where it was or where it lands, wake.
    const bool scenery = !c->is_trigger;
    if (scenery) wake_bodies_around(*o);
    o->setWorldTransform(collider_pose(*c));
    // Scenery is kept inactive and Bullet refreshes only the bounds of active objects, so without
    // this call the broadphase would go on using the old place.
    dynamics_->updateSingleAabb(o);
    if (scenery) wake_bodies_around(*o);
  }
}

void PhysicsWorld::sync_out() {
  for (Rigidbody* b : bodies_) {
    btRigidBody* body = b->body_.get();
    if (!body) continue;
    if (!b->kinematic_ && !body->isActive()) continue;  // asleep: it has not moved
    Transform& t = b->game_object().transform();
    if (b->kinematic_) {
      if (b->has_move_target_) t.set_position_and_rotation(b->move_position_, b->move_rotation_);
      b->has_move_target_ = false;
    } else {
      const btTransform& pose = body->getWorldTransform();
      const Quat q = bt::from_bt(pose.getRotation());
      // Bullet's origin is the centre of mass, so the offset is turned and taken off to find the
      // object's position. At scale 1 with no rotation, centre (0, 1, 0) and an origin at height 5
      // put the object at height 4.
      const Vec3 com = q * scale(b->center_of_mass_, t.lossy_scale());
      t.set_position_and_rotation(bt::from_bt(pose.getOrigin()) - com, q);
    }
    // Read back from the transform, not taken from the pose: a value rounded on its way through a
    // parent could otherwise look like a move by game code at the next sync_in() and keep waking
    // the body.
    b->synced_position_ = t.position();
    b->synced_rotation_ = t.rotation();
  }
}

void PhysicsWorld::step(float dt) {
  if (dt <= 0) return;
  // While this is set, raycast() skips prepare() and release_if_empty() does nothing, as both
  // could change the simulation while Bullet is running it.
  in_step_ = true;
  gDeactivationTime = std::max(0.0f, Physics::sleep_time);  // Bullet: 0 means never
  prepare();
  sync_in(dt);
  // With a substep limit of 0 Bullet takes one step of exactly dt instead of saving up time: a
  // fixed step of 0.02 s runs as a single 0.02 s step.
  dynamics_->stepSimulation(dt, 0, dt);
  ++step_count_;
  sync_out();
  collect_contacts();
  in_step_ = false;
  World* world = world_;  // callbacks may end this physics
  dispatch_contacts();
  // This object may be gone by now, so the registry is asked through the local copy before any
  // member is touched.
  if (PhysicsWorld* self = find(*world); self == this) release_if_empty();
}

// ------------------------------------------------------------ contacts

Collider* PhysicsWorld::collider_of(const btCollisionObject* object, int child_index) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<Rigidbody*>(object->getUserPointer());
  const auto& cs = b->colliders_;
  if (cs.empty()) return nullptr;
  for (Collider* c : cs) {
    if (c->child_index_ == child_index) return c;
  }
  return cs.front();
}

// Folds Bullet's contact points into one PairState for two colliders. The impulses of the step's
// points are added up, while position, normal and relative velocity come from the deepest point.
void PhysicsWorld::collect_contacts() {
  const int n = dispatcher_->getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const bool trigger_pair =
        (o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger counts only real overlap; solid contacts count while touching.
    const float limit = trigger_pair ? 0.0f : 0.005f;
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      // The distance is negative where shapes overlap, so a point 0.003 apart counts between
      // solids but not for a trigger.
      if (pt.getDistance() > limit) continue;
      Collider* c0 = collider_of(o0, pt.m_index0);
      Collider* c1 = collider_of(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Bullet may list the two objects in either order. Sorting by key gives a pair one entry, so
      // a change of order does not look like an exit and a new enter.
      const bool swap = key_of(*c1) < key_of(*c0);
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      PairKey key{key_of(*a), key_of(*b)};
      auto [it, fresh] = pairs_.try_emplace(key);
      PairState& s = it->second;
      if (fresh) {
        s.a = Ref<Component>(static_cast<Component*>(a));
        s.b = Ref<Component>(static_cast<Component*>(b));
        s.trigger = a->is_trigger || b->is_trigger;
        s.entered_step = step_count_;
      }
      // The first point of a step clears the impulse and replaces the contact data, even if the
      // depth left from an earlier step was greater.
      const bool first_point = s.seen_step != step_count_;
      if (first_point) s.impulse = 0;
      s.impulse += pt.getAppliedImpulse();
      if (!first_point && pt.getDistance() >= s.depth) continue;
      // The deepest point of the step describes the contact.
      s.depth = pt.getDistance();
      // Bullet's normal points from object 1 to object 0; turn it to point from b to a.
      s.normal = swap ? -bt::from_bt(pt.m_normalWorldOnB) : bt::from_bt(pt.m_normalWorldOnB);
      s.point = bt::from_bt(pt.getPositionWorldOnB());
      auto velocity_at = [&](const btCollisionObject* o) {
        const btRigidBody* rb = btRigidBody::upcast(o);
        return rb ? bt::from_bt(rb->getVelocityInLocalPoint(pt.getPositionWorldOnB() - rb->getCenterOfMassPosition()))
                  : Vec3{};
      };
      const Vec3 rel = velocity_at(o0) - velocity_at(o1);
      // Kept as the velocity of a against b, whichever Bullet listed first; deliver() turns the
      // sign for b.
      s.relative_velocity = swap ? -rel : rel;
      s.seen_step = step_count_;
    }
  }
}

void PhysicsWorld::dispatch_contacts() {
  // The buffers are kept from step to step; a step run from inside a callback
  // finds them taken and uses fresh ones.
  std::vector<Event> events = std::move(events_);
  std::vector<Ref<Component>> receivers = std::move(receivers_);
  events.clear();
  // Events are copied out before a callback runs, because callbacks may remove colliders and so
  // change pairs_. An exit carries the data of the pair's last contact.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    PairState& s = it->second;
    if (s.seen_step != step_count_) {
      events.push_back({s, Phase::exit});
      it = pairs_.erase(it);
      continue;
    }
    // A pair touching in steps 7 to 9 gives enter at 7, stay at 8 and 9, and exit at 10.
    events.push_back({s, s.entered_step == step_count_ ? Phase::enter : Phase::stay});
    ++it;
  }
  World* world = world_;
  for (const Event& e : events) deliver(e.state, e.phase, receivers);
  if (find(*world) != this) return;  // a callback took the last collider away
  events_ = std::move(events);
  receivers_ = std::move(receivers);
}

namespace {

// Gathers the components to call on the collider's own object and, if that is another one, on its
// body's object. They are held as Refs, which deliver() checks again before use, since one
// callback may destroy the next receiver.
void collect_receivers(Collider& c, std::vector<Ref<Component>>& out) {
  out.clear();
  auto add_all = [&out](GameObject& o) {
    for (const auto& comp : o.components()) {
      if (comp->has_contact_callbacks()) out.emplace_back(comp.get());
    }
  };
  add_all(c.game_object());
  if (Rigidbody* b = c.attached_rigidbody(); b && &b->game_object() != &c.game_object()) add_all(b->game_object());
}

// Here phase is 0 for enter, 1 for stay and 2 for exit, so the order of the values in Phase
// matters. The target is checked just before the call, as an earlier callback may have destroyed
// it or switched its object off.
void call(Component& target, bool trigger, int phase, const Contact& contact) {
  if (target.is_destroying() || !target.game_object().active_in_hierarchy()) return;
  if (trigger) {
    if (phase == 0) target.on_trigger_enter(contact);
    if (phase == 1) target.on_trigger_stay(contact);
    if (phase == 2) target.on_trigger_exit(contact);
  } else {
    if (phase == 0) target.on_collision_enter(contact);
    if (phase == 1) target.on_collision_stay(contact);
    if (phase == 2) target.on_collision_exit(contact);
  }
}

}  // namespace

// Tells both colliders in turn, with the signs turned for the second, so the normal a receiver
// gets points from the other collider towards its own.
void PhysicsWorld::deliver(const PairState& p, Phase phase, std::vector<Ref<Component>>& receivers) {
  const int ph = static_cast<int>(phase);
  for (int side = 0; side < 2; ++side) {
    auto* self = static_cast<Collider*>(side == 0 ? p.a.get() : p.b.get());
    auto* other = static_cast<Collider*>(side == 0 ? p.b.get() : p.a.get());
    // The Refs are read anew for the second side, so it is not told if the first side's callbacks
    // destroyed either collider.
    if (!self || !other) return;
    Contact contact;
    contact.other_collider = Ref<Component>(static_cast<Component*>(other));
    contact.other_object = Ref<GameObject>(other->game_object());
    contact.other_root = Ref<GameObject>(other->game_object().root());
    contact.point = p.point;
    contact.normal = side == 0 ? p.normal : -p.normal;
    contact.relative_velocity = side == 0 ? p.relative_velocity : -p.relative_velocity;
    contact.impulse = p.impulse;
    collect_receivers(*self, receivers);
    for (const Ref<Component>& r : receivers) {
      if (Component* c = r.get()) call(*c, p.trigger, ph, contact);
    }
  }
}

// ------------------------------------------------------------ ray casts

namespace {

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  std::uint32_t layer_mask = Physics::kAllLayers;
  bool hit_triggers = false;
  const btCollisionObject* ignore_body = nullptr;
  int child_index = -1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore_body) return false;
    const bool trigger = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (trigger && !hit_triggers) return false;
    const GameObject* owner = nullptr;
    if (o->getUserIndex() == kColliderObject) {
      auto* c = static_cast<Collider*>(o->getUserPointer());
      // Triggers riding on the ignored body are separate Bullet objects, so comparing with
      // ignore_body alone would miss them.
      if (ignore_body && c->attached_rigidbody() && c->attached_rigidbody()->bullet_body() == ignore_body) return false;
      owner = &c->game_object();
    } else if (o->getUserIndex() == kBodyObject) {
      // A body is filtered as a whole by its own object's layer, because at this point it is not
      // known which child the ray will meet.
      owner = &static_cast<Rigidbody*>(o->getUserPointer())->game_object();
    }
    if (owner && !(layer_mask & (1u << (owner->layer() & 31)))) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // For a child of a compound Bullet passes the child's index in m_triangleIndex. It reports
    // only hits no farther than the closest so far, so the index left at the end belongs to the
    // final hit.
    child_index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t layer_mask,
                           bool hit_triggers, const Rigidbody* ignore) {
  const Vec3 dir = direction.normalized();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (dir == Vec3{} || !(max_distance > 0)) return false;
  // Newly enabled or refreshed objects are built first, so the ray can meet them. Transforms moved
  // since the last step are not carried in here: objects already built are met where they were
  // last synced.
  if (!in_step_) prepare();
  const btVector3 from = bt::to_bt(origin);
  const btVector3 to = bt::to_bt(origin + dir * max_distance);
  RayFilter cb(from, to);
  cb.layer_mask = layer_mask;
  cb.hit_triggers = hit_triggers;
  // Taken after prepare(), which may have replaced the Bullet body.
  cb.ignore_body = ignore ? ignore->bullet_body() : nullptr;
  dynamics_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = bt::from_bt(cb.m_hitPointWorld);
    hit->normal = bt::from_bt(cb.m_hitNormalWorld).normalized();
    // The fraction runs from 0 at the origin to 1 at the far end: 0.25 with a maximum of 40 is a
    // distance of 10.
    hit->distance = cb.m_closestHitFraction * max_distance;
    hit->collider = collider_of(cb.m_collisionObject, cb.child_index);
    hit->rigidbody = hit->collider ? hit->collider->attached_rigidbody() : nullptr;
    hit->object = hit->collider ? &hit->collider->game_object() : nullptr;
  }
  return true;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t layer_mask,
                      bool hit_triggers, const Rigidbody* ignore) {
  World* w = World::current();
  // Using find() and not of() means that a ray cast does not create physics for a World that has
  // none.
  PhysicsWorld* p = w ? PhysicsWorld::find(*w) : nullptr;
  return p && p->raycast(origin, direction, max_distance, hit, layer_mask, hit_triggers, ignore);
}

}  // namespace eng
