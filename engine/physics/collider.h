#pragma once
// Colliders: the shapes bodies collide with.
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it
// and moves with that body; without one it is static (it may still be moved by
// its transform: the physics picks the new pose up at the next step). A trigger
// collider never pushes anything; it reports trigger enter / stay / exit for the
// bodies that overlap it. Static triggers report dynamic and kinematic bodies;
// triggers on a body also report static colliders.
//
// Shape fields are read when the physics builds the collider, which happens at
// the next physics step (or ray cast) after it is enabled, so fields set right
// after add() count. Change them later and call refresh(). Sizes are multiplied
// by the object's lossy scale.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/surface.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  bool is_trigger = false;
  Vec3 center;  // shape offset in the object's frame
  float friction = 0.6f;
  Surface surface = Surface::asphalt;  // what a tyre on it feels (surface.h)
  float bounciness = 0;

  // The body this collider moves with (nullptr: static).
  Rigidbody* attached_rigidbody() const { return body_; }
  // Rebuilds the shape from the current fields at the next step.
  void refresh();

  // The shape with the object's scale applied (owned by the caller).
  virtual std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const = 0;
  // Only static colliders may use shapes Bullet cannot move (triangle meshes, planes).
  virtual bool static_only() const { return false; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  Rigidbody* body_ = nullptr;                  // set while it is part of a body
  std::unique_ptr<btCollisionShape> shape_;    // the built shape
  std::unique_ptr<btCollisionObject> object_;  // own object: static or trigger colliders
  int child_index_ = -1;                       // index in the body's compound shape
  bool registered_ = false;
  Vec3 last_position_;
  Quat last_rotation_;
  std::uint64_t synced_at_ = 0;  // Transform::latest_change() when the pose was last carried in
};

class BoxCollider : public Collider {
  KB_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
};

class SphereCollider : public Collider {
  KB_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
};

// A cylinder with hemispherical ends along the object's x (0), y (1) or z (2) axis;
// height is end to end, including the caps.
class CapsuleCollider : public Collider {
  KB_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
};

// Triangles in the object's frame; indices come three per triangle.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  int triangle_count() const { return static_cast<int>(indices.size() / 3); }
};

// A triangle mesh (static only) or, with `convex`, the convex hull of its
// vertices (usable on bodies). A mesh collider without a mesh, or with indices
// that do not make whole triangles inside the vertex list, is refused with an
// error and collides with nothing.
class MeshCollider : public Collider {
  KB_COMPONENT(MeshCollider)
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::shared_ptr<const TriangleMesh> mesh;
  bool convex = false;
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
  bool static_only() const override { return !convex; }

 private:
  mutable std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  mutable std::vector<float> scaled_;
};

// An endless plane through the object's position, facing its up axis: the
// ground of test tracks (rays against it are exact, unlike a huge box).
class PlaneCollider : public Collider {
  KB_COMPONENT(PlaneCollider)
 public:
  std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
  bool static_only() const override { return true; }
};

}  // namespace eng
