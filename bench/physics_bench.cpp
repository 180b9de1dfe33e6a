// One physics step of a race-sized world: two cars with four wheels each, a
// 20k-triangle track, 200 static obstacles, 20 dynamic boxes and 50 triggers.
// Ours (a full World frame with one fixed step, callbacks included) against the
// same world in bare Bullet with two btRaycastVehicles, side by side.
//
// The world is laid out like a race: the track is a closed ribbon road with
// gentle hills (triangles about 0.8 m by 2.25 m, not one long sliver across the
// whole world), bollards stand on the verges, crates rest on the inner verge
// between them, and the triggers are checkpoint gates across the road. Both
// cars follow their lane round the loop at about 80 km/h, so every step has
// wheels on the road and, now and then, cars passing through gates. Both sides
// use the same Bullet settings: dynamic AABB tree, static AABBs updated only
// when moved, and the same sleeping: resting bodies sleep after the same time
// under the same speed thresholds (sleep:1), or every body stays awake (sleep:0,
// how our layer used to run).
//
// Twenty crates resting awake on a triangle mesh are most of the cost of an
// awake world (box-against-triangle contacts every step); asleep they cost
// next to nothing. Each benchmark also runs without them (crates:0) to show the
// cost of everything else.
//
// Counters: `off_lane` is how many cars ended more than 3 m off their lane (0
// means the world stayed a race); `gates` is the checkpoint enters per car lap
// seen by our callbacks.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"

namespace {

// ------------------------------------------------------------ the track

constexpr float kRadius = 160;   // centre line of the loop, m
constexpr float kHalfWidth = 9;  // road 12 m plus a 3 m verge each side
constexpr float kRoadHalfWidth = 6;
constexpr int kSegments = 1250;     // along the loop
constexpr int kStrips = 8;          // across: 1250 · 8 · 2 = 20k triangles
constexpr float kLane = 2.5f;       // lanes at ±2.5 m from the centre line
constexpr float kTargetSpeed = 22;  // m/s
constexpr int kWarmUpSteps = 100;

float height_at(float theta) { return 1.5f * std::sin(3 * theta); }

// A point `side` metres outward of the centre line at angle theta.
eng::Vec3 road_point(float theta, float side) {
  const float r = kRadius + side;
  return {r * std::cos(theta), height_at(theta), r * std::sin(theta)};
}

// Faces along the loop (angle increasing): local +z is the road's direction.
eng::Quat road_yaw(float theta) { return eng::Quat::angle_axis(-theta * eng::kRadToDeg, eng::Vec3::up()); }

std::shared_ptr<eng::TriangleMesh> track_mesh() {
  auto m = std::make_shared<eng::TriangleMesh>();
  for (int s = 0; s < kSegments; ++s) {
    const float theta = 2 * eng::kPi * static_cast<float>(s) / kSegments;
    for (int k = 0; k <= kStrips; ++k)
      m->vertices.push_back(road_point(theta, -kHalfWidth + 2 * kHalfWidth * static_cast<float>(k) / kStrips));
  }
  const int row = kStrips + 1;
  for (int s = 0; s < kSegments; ++s) {
    const int next = (s + 1) % kSegments;
    for (int k = 0; k < kStrips; ++k) {
      const int a = s * row + k, b = a + 1, c = next * row + k, d = c + 1;
      m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
  }
  return m;
}

struct Pose {
  eng::Vec3 position;
  eng::Quat rotation;
};

constexpr int kObstacles = 200, kCrates = 20, kGates = 50;
const eng::Vec3 kBollardSize{0.6f, 1.0f, 0.6f};
const eng::Vec3 kCrateSize{1, 1, 1};
const eng::Vec3 kGateSize{2 * kRoadHalfWidth, 4, 1};

// Bollards every 3.6° on both verges.
Pose obstacle_pose(int i) {
  const float theta = 2 * eng::kPi * static_cast<float>(i / 2) / (kObstacles / 2);
  const float side = i % 2 ? 7.5f : -7.5f;
  return {road_point(theta, side) + eng::Vec3{0, kBollardSize.y / 2, 0}, road_yaw(theta)};
}

// Crates on the inner verge, half-way between two bollards.
Pose crate_pose(int i) {
  const float theta = 2 * eng::kPi * (static_cast<float>(i * 5) + 0.5f) / (kObstacles / 2);
  return {road_point(theta, -7.5f) + eng::Vec3{0, kCrateSize.y / 2 + 0.02f, 0}, road_yaw(theta)};
}

// Checkpoint gates across the road.
Pose gate_pose(int i) {
  const float theta = 2 * eng::kPi * static_cast<float>(i) / kGates;
  return {road_point(theta, 0) + eng::Vec3{0, kGateSize.y / 2, 0}, road_yaw(theta)};
}

float lane_of(int car) { return car == 0 ? -kLane : kLane; }
Pose car_start(int car) { return {road_point(0, lane_of(car)) + eng::Vec3{0, 1.0f, 0}, road_yaw(0)}; }

// Steering toward a point 12 m ahead on the car's lane: the angle to turn
// right, in radians.
float steer_to_lane(eng::Vec3 position, eng::Vec3 forward, float lane) {
  const float theta = std::atan2(position.z, position.x);
  const eng::Vec3 target = road_point(theta + 12 / (kRadius + lane), lane);
  const eng::Vec3 d = target - position;
  return std::atan2(forward.z * d.x - forward.x * d.z, forward.x * d.x + forward.z * d.z);
}

float lane_error(eng::Vec3 position, float lane) {
  return std::fabs(std::hypot(position.x, position.z) - (kRadius + lane));
}

// ------------------------------------------------------------ ours

// A checkpoint's script: counts the cars that pass.
class Checkpoint : public eng::Component {
  KB_COMPONENT(Checkpoint)
 public:
  static inline int passes = 0;
  void on_trigger_enter(const eng::Contact&) override { ++passes; }
};

// The sleep settings of both sides: ours, or none at all.
void set_sleeping(bool on) {
  eng::Physics::sleep_time = on ? 1.0f : 0.0f;
  eng::Physics::sleep_velocity = 0.05f;
  eng::Physics::sleep_angular_velocity = 0.05f;
  gDeactivationTime = eng::Physics::sleep_time;
}

void place(eng::GameObject& o, const Pose& p) { o.transform().set_position_and_rotation(p.position, p.rotation); }

struct OurWorld {
  eng::World world;
  eng::CarSpec spec;
  std::vector<eng::CarController*> cars;

  explicit OurWorld(int crates = kCrates) {
    world.create("track").add<eng::MeshCollider>().mesh = track_mesh();
    for (int i = 0; i < kObstacles; ++i) {
      auto& o = world.create("bollard");
      place(o, obstacle_pose(i));
      o.add<eng::BoxCollider>().size = kBollardSize;
    }
    for (int i = 0; i < crates; ++i) {
      auto& o = world.create("crate");
      place(o, crate_pose(i));
      o.add<eng::BoxCollider>().size = kCrateSize;
      o.add<eng::Rigidbody>().set_mass(20);
    }
    for (int i = 0; i < kGates; ++i) {
      auto& o = world.create("gate");
      place(o, gate_pose(i));
      auto& b = o.add<eng::BoxCollider>();
      b.size = kGateSize;
      b.is_trigger = true;
      o.add<Checkpoint>();
    }
    for (int i = 0; i < 2; ++i) {
      auto& car = eng::build_car(world, "car", spec);
      place(car, car_start(i));
      car.get<eng::PlayerCarInput>()->set_enabled(false);
      cars.push_back(car.get<eng::CarController>());
    }
  }

  eng::Vec3 position_of(int car) const { return cars[static_cast<std::size_t>(car)]->transform().position(); }

  void drive() {
    for (std::size_t i = 0; i < cars.size(); ++i) {
      eng::CarController& c = *cars[i];
      const eng::Transform& t = c.transform();
      const float steer = steer_to_lane(t.position(), t.forward(), lane_of(static_cast<int>(i)));
      c.input.steer = std::clamp(steer * eng::kRadToDeg / spec.max_steer_angle, -1.0f, 1.0f);
      const float v = c.speed();
      c.input.throttle = std::clamp((kTargetSpeed - v) * 0.5f, 0.0f, 1.0f);
      c.input.brake = std::clamp((v - kTargetSpeed - 1) * 0.5f, 0.0f, 1.0f);
    }
  }

  void step() {
    drive();
    world.tick(0.02);
  }
};

void BM_OurStep(benchmark::State& state) {
  set_sleeping(state.range(1) != 0);
  OurWorld ours(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) ours.step();
  Checkpoint::passes = 0;
  double distance = 0;
  for (auto _ : state) {
    ours.step();
    distance += ours.cars[0]->speed() * 0.02;
  }
  int off = 0;
  for (int i = 0; i < 2; ++i) off += lane_error(ours.position_of(i), lane_of(i)) > 3;
  state.counters["off_lane"] = off;
  const double laps = distance / (2 * eng::kPi * (kRadius - kLane));
  state.counters["gates"] = laps > 0 ? Checkpoint::passes / (2 * laps) : 0;
  int asleep = 0;
  for (const eng::Component* c : ours.world.components()) {
    if (auto* rb = dynamic_cast<const eng::Rigidbody*>(c)) asleep += rb->is_sleeping();
  }
  state.counters["asleep"] = asleep;
}

void world_sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"crates", "sleep"});
  for (int sleep : {1, 0})
    for (int crates : {kCrates, 0}) b->Args({crates, sleep});
}
BENCHMARK(BM_OurStep)->Apply(world_sizes)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ------------------------------------------------------------ bare Bullet

using eng::bt::from_bt;
btTransform to_bt(const Pose& p) { return eng::bt::to_bt(p.position, p.rotation); }
btVector3 half_of(eng::Vec3 size) { return eng::bt::to_bt(size * 0.5f); }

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
  std::vector<btRigidBody*> chassis;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  btTriangleIndexVertexArray arrays;
  std::shared_ptr<eng::TriangleMesh> mesh = track_mesh();
  eng::CarSpec spec;

  // Ray casts (the vehicles' wheels) come as Bullet's default filter group:
  // static and dynamic bodies must accept it, or no wheel ever touches the
  // road and the cars drag along on their bellies. Triggers do not.
  static constexpr int kRay = btBroadphaseProxy::DefaultFilter, kStatic = 2, kDynamic = 4, kGhost = 8;

  btCollisionShape* shape(std::unique_ptr<btCollisionShape> s) {
    shapes.push_back(std::move(s));
    return shapes.back().get();
  }

  btRigidBody* add_body(btCollisionShape* s, float mass, const btTransform& at, int group, int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, s, inertia));
    body->setWorldTransform(at);
    if (mass > 0) body->setSleepingThresholds(eng::Physics::sleep_velocity, eng::Physics::sleep_angular_velocity);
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

  explicit BareWorld(int crates = kCrates) {
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
    add_track();
    btCollisionShape* bollard = shape(std::make_unique<btBoxShape>(half_of(kBollardSize)));
    for (int i = 0; i < kObstacles; ++i) add_body(bollard, 0, to_bt(obstacle_pose(i)), kStatic, kDynamic | kRay);
    btCollisionShape* crate = shape(std::make_unique<btBoxShape>(half_of(kCrateSize)));
    for (int i = 0; i < crates; ++i)
      add_body(crate, 20, to_bt(crate_pose(i)), kDynamic, kStatic | kDynamic | kGhost | kRay);
    btCollisionShape* gate = shape(std::make_unique<btBoxShape>(half_of(kGateSize)));
    for (int i = 0; i < kGates; ++i) {
      auto ghost = std::make_unique<btGhostObject>();
      ghost->setCollisionShape(gate);
      ghost->setWorldTransform(to_bt(gate_pose(i)));
      // Static, or Bullet refreshes its bounds and broadphase entry every step.
      ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(ghost.get(), kGhost, kDynamic);
      objects.push_back(std::move(ghost));
    }
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    for (int i = 0; i < 2; ++i) add_car(car_start(i));
  }

  void add_track() {
    btIndexedMesh part;
    part.m_numTriangles = mesh->triangle_count();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(eng::Vec3);
    arrays.addIndexedMesh(part, PHY_INTEGER);
    add_body(shape(std::make_unique<btBvhTriangleMeshShape>(&arrays, true)), 0, btTransform::getIdentity(), kStatic,
             kDynamic | kRay);
  }

  // The same car as build_car's: a box body whose centre of mass sits low
  // (hence the compound), wheels hung at the same mounts with the same springs.
  void add_car(const Pose& start) {
    const float com_y = -spec.body_size.y * 0.5f + spec.centre_of_mass_height;
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    btCollisionShape* box = shape(std::make_unique<btBoxShape>(half_of(spec.body_size)));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -com_y, 0)), box);
    btCollisionShape* body_shape = shape(std::move(compound));
    btTransform at = to_bt(start);
    at.setOrigin(at.getOrigin() + at.getBasis() * btVector3(0, com_y, 0));
    btRigidBody* body = add_body(body_shape, spec.mass, at, kDynamic, kStatic | kDynamic | kGhost | kRay);
    chassis.push_back(body);

    btRaycastVehicle::btVehicleTuning tuning;
    const float k_per_kg = std::pow(2 * eng::kPi * spec.suspension_frequency, 2.0f) / 4;  // Bullet scales by the mass
    tuning.m_suspensionStiffness = k_per_kg;
    tuning.m_suspensionDamping = spec.damping_ratio * std::sqrt(k_per_kg);  // 2ζ√(k·m) per corner, per kg of car
    tuning.m_suspensionCompression = tuning.m_suspensionDamping;
    tuning.m_frictionSlip = 2;
    tuning.m_maxSuspensionForce = spec.mass * 9.81f * 2;
    auto v = std::make_unique<btRaycastVehicle>(tuning, body, raycaster.get());
    v->setCoordinateSystem(0, 1, 2);
    const float mount_y = -spec.body_size.y * 0.5f + 0.12f - com_y;
    for (int w = 0; w < 4; ++w) {
      btVector3 mount(w % 2 ? spec.track / 2 : -spec.track / 2, mount_y,
                      w < 2 ? spec.wheel_base / 2 : -spec.wheel_base / 2);
      btWheelInfo& wheel =
          v->addWheel(mount, {0, -1, 0}, {-1, 0, 0}, spec.suspension_distance, spec.wheel_radius, tuning, w < 2);
      wheel.m_rollInfluence = 0.1f;
    }
    world.addAction(v.get());
    vehicles.push_back(std::move(v));
  }

  eng::Vec3 position_of(int car) const {
    return from_bt(chassis[static_cast<std::size_t>(car)]->getCenterOfMassPosition());
  }

  void drive() {
    const float max_steer = spec.max_steer_angle / eng::kRadToDeg;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
      btRaycastVehicle& v = *vehicles[i];
      const float steer = std::clamp(
          steer_to_lane(position_of(static_cast<int>(i)), from_bt(v.getForwardVector()), lane_of(static_cast<int>(i))),
          -max_steer, max_steer);
      const float speed = v.getCurrentSpeedKmHour() / 3.6f;
      const float throttle = std::clamp((kTargetSpeed - speed) * 0.5f, 0.0f, 1.0f);
      const float brake = std::clamp((speed - kTargetSpeed - 1) * 0.5f, 0.0f, 1.0f);
      for (int w = 0; w < 4; ++w) {
        v.applyEngineForce(w < 2 ? throttle * 2500 : 0, w);
        v.setBrake(brake * 800, w);
        if (w < 2) v.setSteeringValue(steer, w);
      }
    }
  }

  void step() {
    drive();
    world.stepSimulation(0.02f, 0, 0.02f);
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  set_sleeping(state.range(1) != 0);
  BareWorld bare(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) bare.step();
  for (auto _ : state) bare.step();
  int off = 0;
  for (int i = 0; i < 2; ++i) off += lane_error(bare.position_of(i), lane_of(i)) > 3;
  state.counters["off_lane"] = off;
  int asleep = 0;
  for (int i = 0; i < bare.world.getNumCollisionObjects(); ++i) {
    const btCollisionObject* o = bare.world.getCollisionObjectArray()[i];
    asleep += !o->isStaticOrKinematicObject() && !o->isActive();
  }
  state.counters["asleep"] = asleep;
}
BENCHMARK(BM_BareBulletStep)->Apply(world_sizes)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
