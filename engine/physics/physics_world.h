#pragma once
// The Bullet world behind one eng::World.
//
// It exists while at least one collider or body of that World is enabled (or
// until the World itself goes): the first one creates it and hooks its step into
// the World's fixed steps, the last one to go removes it. One step (Physics facade: physics.h):
//   1. colliders and bodies enabled or changed since the last step are built;
//   2. transforms moved by game code are carried into the simulation (only
//      colliders whose transform or an ancestor's was changed since the last
//      step are looked at: Transform::changed_since);
//   3. drag, then the forces of the step, then exactly one Bullet step of 0.02 s
//      (actions such as vehicles run inside it); sleeping bodies are skipped;
//   4. bodies' poses go back to their transforms;
//   5. the contacts of the step are compared with the previous step's and the
//      enter / stay / exit callbacks are delivered, in a fixed order, to every
//      component of both objects (and of the body's object when the collider
//      sits on a child) that has a trigger or collision callback
//      (Component::has_contact_callbacks). The world may be changed freely from these callbacks:
//      the step is over by then.
// With the same inputs, the same build gives the same trajectory bit for bit.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

class btActionInterface;
class btVector3;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace eng {

class Collider;
class Component;
class Rigidbody;
class World;

// Collision filter groups: who may touch whom.
namespace collision_group {
inline constexpr int static_solid = 1;
inline constexpr int dynamic = 2;
inline constexpr int kinematic = 4;
inline constexpr int trigger = 8;        // a trigger without a body
inline constexpr int body_trigger = 16;  // a trigger moving with a body
}  // namespace collision_group

class PhysicsWorld {
 public:
  // The physics of `world`, created on first use.
  static PhysicsWorld& of(World& world);
  // nullptr while `world` has no physics.
  static PhysicsWorld* find(const World& world);

  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  World& world() const { return *world_; }

  // Bodies and colliders join when enabled and leave when disabled.
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void mark_dirty(Collider& c);
  void mark_dirty(Rigidbody& b);

  // Actions (vehicles) run inside every step, after the bodies moved.
  void add_action(btActionInterface& action);
  void remove_action(btActionInterface& action);

  // Builds whatever is pending (ray casts outside a step need it).
  void prepare();
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t layer_mask,
               bool hit_triggers, const Rigidbody* ignore);

  // One fixed step of dt seconds (the World's fixed-step hook calls it).
  void step(float dt);

  // Collider of a Bullet object and child shape index (nullptr if none).
  static Collider* collider_of(const btCollisionObject* object, int child_index);

 private:
  explicit PhysicsWorld(World& world);
  struct PairKey {
    std::uint64_t a = 0, b = 0;  // slot ids of the two colliders, a < b
    auto operator<=>(const PairKey&) const = default;
  };
  struct PairState {
    Ref<Component> a, b;
    bool trigger = false;
    Vec3 point, normal;      // normal points from b to a
    Vec3 relative_velocity;  // velocity of a relative to b
    float impulse = 0;
    float depth = 0;
    std::uint64_t seen_step = 0;
    std::uint64_t entered_step = 0;
  };
  enum class Phase { enter, stay, exit };
  struct Event {
    PairState state;  // a copy: callbacks may change the pairs
    Phase phase;
  };

  void build_collider(Collider& c);
  void build_body(Rigidbody& b);
  void destroy_collider_object(Collider& c);
  void destroy_body_object(Rigidbody& b);
  void sync_in(float dt);
  void sync_out();
  void collect_contacts();
  void dispatch_contacts();
  void deliver(const PairState& p, Phase phase, std::vector<Ref<Component>>& receivers);
  void release_if_empty();
  // Wakes the sleeping bodies whose bounds overlap the box (something they may
  // rest on moved or went away).
  void wake_bodies_in(const btVector3& aabb_min, const btVector3& aabb_max);
  void wake_bodies_around(const btCollisionObject& o);

  struct Owner {
    PhysicsWorld* physics = nullptr;
    ~Owner();
  };

  World* world_;
  int hook_id_ = 0;
  Owner* owner_ = nullptr;  // held by the hook
  bool world_dying_ = false;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::vector<Collider*> colliders_;  // enabled, in enabling order
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> dirty_colliders_;
  std::vector<Rigidbody*> dirty_bodies_;
  std::map<PairKey, PairState> pairs_;
  std::vector<Event> events_;              // scratch of dispatch_contacts
  std::vector<Ref<Component>> receivers_;  // scratch of deliver
  std::uint64_t step_count_ = 0;
  bool in_step_ = false;
};

}  // namespace eng
