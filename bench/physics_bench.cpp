// One physics step of a race-sized world: two cars with four wheels each, a
// 20k-triangle track, 200 static obstacles, 20 dynamic boxes and 50 triggers.
// Ours (a full World frame with one fixed step, callbacks included) against the
// same world in bare Bullet with two btRaycastVehicles.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"

namespace {

constexpr int kGrid = 100;  // 100 x 100 cells, two triangles each: 20k
constexpr float kCell = 4;

std::shared_ptr<eng::TriangleMesh> track_mesh() {
  auto m = std::make_shared<eng::TriangleMesh>();
  for (int z = 0; z <= kGrid; ++z)
    for (int x = 0; x <= kGrid; ++x)
      m->vertices.push_back({(static_cast<float>(x) - kGrid / 2) * kCell, 0, (static_cast<float>(z) - kGrid / 2) * kCell});
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x) {
      int a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
      m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

eng::Vec3 obstacle_at(int i) { return {-150.0f + static_cast<float>(i % 20) * 15, 1, -150.0f + static_cast<float>(i / 20) * 30}; }
eng::Vec3 crate_at(int i) { return {-20.0f + static_cast<float>(i % 5) * 3, 0.5f, 20.0f + static_cast<float>(i / 5) * 3}; }
eng::Vec3 trigger_at(int i) { return {-100.0f + static_cast<float>(i % 10) * 20, 2, -40.0f + static_cast<float>(i / 10) * 20}; }

void BM_OurStep(benchmark::State& state) {
  eng::World world;
  auto mesh = track_mesh();
  world.create("track").add<eng::MeshCollider>().mesh = mesh;
  for (int i = 0; i < 200; ++i) {
    auto& o = world.create("obstacle");
    o.transform().set_position(obstacle_at(i));
    o.add<eng::BoxCollider>().size = {2, 2, 2};
  }
  for (int i = 0; i < 20; ++i) {
    auto& o = world.create("crate");
    o.transform().set_position(crate_at(i));
    o.add<eng::BoxCollider>();
    o.add<eng::Rigidbody>().set_mass(20);
  }
  for (int i = 0; i < 50; ++i) {
    auto& o = world.create("zone");
    o.transform().set_position(trigger_at(i));
    auto& b = o.add<eng::BoxCollider>();
    b.size = {6, 4, 2};
    b.is_trigger = true;
  }
  std::vector<eng::CarController*> cars;
  for (int i = 0; i < 2; ++i) {
    auto& car = eng::build_car(world, "car", eng::CarSpec{});
    car.transform().set_position({static_cast<float>(i) * 6 - 3, 1.2f, -60});
    car.get<eng::PlayerCarInput>()->set_enabled(false);
    cars.push_back(car.get<eng::CarController>());
  }
  for (int i = 0; i < 50; ++i) world.tick(0.02);
  for (auto* c : cars) c->input.throttle = 0.6f;
  int n = 0;
  for (auto _ : state) {
    for (auto* c : cars) c->input.steer = (n / 100) % 2 ? 0.3f : -0.3f;
    world.tick(0.02);
    ++n;
  }
}
BENCHMARK(BM_OurStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btGhostPairCallback ghost_pairs;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  btTriangleIndexVertexArray arrays;
  std::shared_ptr<eng::TriangleMesh> mesh = track_mesh();

  btRigidBody* add_body(btCollisionShape* shape, float mass, btVector3 at, int group, int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    btRigidBody* raw = body.get();
    world.addRigidBody(raw, group, mask);
    objects.push_back(std::move(body));
    return raw;
  }

  ~BareWorld() {
    // Take everything out before the members it points at go.
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  BareWorld() {
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
    btIndexedMesh part;
    part.m_numTriangles = mesh->triangle_count();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(eng::Vec3);
    arrays.addIndexedMesh(part, PHY_INTEGER);
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&arrays, true));
    const int kStatic = 1, kDynamic = 2, kGhost = 4;
    add_body(shapes.back().get(), 0, {0, 0, 0}, kStatic, kDynamic);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
    for (int i = 0; i < 200; ++i) {
      eng::Vec3 p = obstacle_at(i);
      add_body(shapes.back().get(), 0, {p.x, p.y, p.z}, kStatic, kDynamic);
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < 20; ++i) {
      eng::Vec3 p = crate_at(i);
      add_body(shapes.back().get(), 20, {p.x, p.y, p.z}, kDynamic, kStatic | kDynamic | kGhost)->setActivationState(DISABLE_DEACTIVATION);
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(3, 2, 1)));
    for (int i = 0; i < 50; ++i) {
      auto ghost = std::make_unique<btGhostObject>();
      ghost->setCollisionShape(shapes.back().get());
      eng::Vec3 p = trigger_at(i);
      ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
      ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(ghost.get(), kGhost, kDynamic);
      objects.push_back(std::move(ghost));
    }
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.65f, 2.1f)));
    for (int i = 0; i < 2; ++i) {
      btRigidBody* chassis = add_body(shapes.back().get(), 1300, {static_cast<float>(i) * 6 - 3, 1.2f, -60}, kDynamic,
                                      kStatic | kDynamic | kGhost);
      chassis->setActivationState(DISABLE_DEACTIVATION);
      btRaycastVehicle::btVehicleTuning tuning;
      auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
      v->setCoordinateSystem(0, 1, 2);
      for (int w = 0; w < 4; ++w) {
        btVector3 at((w % 2 ? 0.78f : -0.78f), -0.5f, (w < 2 ? 1.3f : -1.3f));
        v->addWheel(at, {0, -1, 0}, {-1, 0, 0}, 0.22f, 0.33f, tuning, w < 2);
      }
      world.addAction(v.get());
      vehicles.push_back(std::move(v));
    }
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld bare;
  for (int i = 0; i < 50; ++i) bare.world.stepSimulation(0.02f, 0, 0.02f);
  int n = 0;
  for (auto _ : state) {
    for (auto& v : bare.vehicles) {
      v->applyEngineForce(1500, 2);
      v->applyEngineForce(1500, 3);
      v->setSteeringValue((n / 100) % 2 ? 0.3f : -0.3f, 0);
      v->setSteeringValue((n / 100) % 2 ? 0.3f : -0.3f, 1);
    }
    bare.world.stepSimulation(0.02f, 0, 0.02f);
    ++n;
  }
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
