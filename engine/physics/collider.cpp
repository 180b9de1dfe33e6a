/*
 * Turns collider fields and a scale into Bullet shapes, and tells the World's physics when a
 * collider is enabled, disabled or changed. Enabling creates that physics if there is none yet,
 * while disabling and refreshing only look for one. A mesh that cannot be used gives nullptr
 * instead of a shape.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

// Bullet adds a collision margin around convex shapes; boxes and hulls keep it
// inside their extents, so the shape is not bigger than asked for.
float abs_max(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void Collider::on_enable() { PhysicsWorld::of(world()).add(*this); }

void Collider::on_disable() {
  if (PhysicsWorld* p = PhysicsWorld::find(world())) p->remove(*this);
}

void Collider::refresh() {
  if (!registered_) return;
  if (PhysicsWorld* p = PhysicsWorld::find(world())) p->mark_dirty(*this);
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(Vec3 s) const {
  // Bullet takes half extents, and a mirrored scale must not make them negative: size 2 at scale
  // -3 gives 3.
  Vec3 half = scale(abs3(size), abs3(s)) * 0.5f;
  return std::make_unique<btBoxShape>(bt::to_bt(half));
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(Vec3 s) const {
  // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
  // gives 1.5.
  return std::make_unique<btSphereShape>(std::fabs(radius) * abs_max(s));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(Vec3 s) const {
  Vec3 a = abs3(s);
  float along = direction == 0 ? a.x : (direction == 2 ? a.z : a.y);
  float across = direction == 0 ? std::max(a.y, a.z) : (direction == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z));
  float r = std::fabs(radius) * across;
  // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 at scale 1 give a
  // cylinder of 1. When the caps alone reach the full height it is 0, which leaves a sphere.
  float cylinder = std::max(0.0f, std::fabs(height) * along - 2 * r);
  if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(Vec3 s) const {
  if (!mesh || mesh->vertices.empty()) {
    log::error("MeshCollider on '{}' has no mesh; it collides with nothing", game_object().path());
    return nullptr;
  }
  const int nv = static_cast<int>(mesh->vertices.size());
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which recalcLocalAabb() then does once for all
    // points.
    for (Vec3 v : mesh->vertices) hull->addPoint(bt::to_bt(scale(v, s)), false);
    hull->recalcLocalAabb();
    return hull;
  }
  const bool whole = mesh->indices.size() % 3 == 0 && !mesh->indices.empty();
  const bool inside = std::all_of(mesh->indices.begin(), mesh->indices.end(), [nv](int i) { return i >= 0 && i < nv; });
  if (!whole || !inside) {
    log::error("MeshCollider on '{}': {} indices for {} vertices do not make whole triangles; it collides with nothing",
               game_object().path(), mesh->indices.size(), nv);
    return nullptr;
  }
  // Bullet keeps pointers to the vertices and indices, not copies, so scaled_, arrays_ and the
  // mesh's index list must stay in place while the shape is in use.
  scaled_.clear();
  scaled_.reserve(mesh->vertices.size() * 3);
  for (Vec3 v : mesh->vertices) {
    Vec3 w = scale(v, s);
    scaled_.insert(scaled_.end(), {w.x, w.y, w.z});
  }
  btIndexedMesh part;
  part.m_numTriangles = mesh->triangle_count();
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = nv;
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaled_.data());
  part.m_vertexStride = 3 * sizeof(float);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  arrays_ = std::make_unique<btTriangleIndexVertexArray>();
  arrays_->addIndexedMesh(part, PHY_INTEGER);
  return std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

std::unique_ptr<btCollisionShape> PlaneCollider::make_shape(Vec3) const {
  return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}

}  // namespace eng
