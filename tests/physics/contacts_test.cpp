// Trigger and collision callbacks, ray casts and bad shapes.
#include <memory>

#include "tests/physics/physics_fixture.h"
#include "tests/support/expected_errors.h"

namespace {

using eng::Vec3;
using test::ContactLog;
using test::PhysicsTest;

// A ball sent along x through (or past) a trigger cube of size 2 at the origin.
struct Pass {
  const char* name;
  float z;     // lateral offset of the ball's path
  // The same number is expected for exits, because each ball that enters also has time to leave.
  int enters;  // expected on the trigger
};

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<Pass> {};

TEST_P(TriggerPass, ReportsOneEnterAndOneExitOnlyForBodiesThatReallyEnter) {
  // Without gravity the ball keeps to a straight line, so its lateral offset alone decides whether
  // it touches the zone.
  eng::Physics::gravity = {};
  auto& zone = world.create("zone");
  auto& sphere = zone.add<eng::SphereCollider>();
  sphere.radius = 1;
  sphere.is_trigger = true;
  auto& zone_log = zone.add<ContactLog>();
  auto& b = ball("ball", {-5, 0, GetParam().z}, 0.2f);
  auto& ball_log = b.add<ContactLog>();
  // At 5 m/s for 2.5 s the ball goes from x = -5 to 7.5, well beyond the zone, so the exit falls
  // within the run.
  b.get<eng::Rigidbody>()->set_velocity({5, 0, 0});
  run(2.5f);
  EXPECT_EQ(zone_log.count("trigger_enter"), GetParam().enters);
  EXPECT_EQ(zone_log.count("trigger_exit"), GetParam().enters);
  EXPECT_EQ(ball_log.count("trigger_enter"), GetParam().enters);
  EXPECT_EQ(zone_log.count("collision_enter"), 0);
  if (GetParam().enters) {
    // At 0.02 s a step, the path through the middle overlaps for 2.4 m, about 24 steps. The
    // grazing one overlaps for roughly 0.96 m, about 9 steps, so both exceed 5.
    EXPECT_GT(zone_log.count("trigger_stay"), 5);
    EXPECT_EQ(zone_log.entries.front().other, "ball");
  }
  // The ball is never slowed by a trigger.
  EXPECT_NEAR(b.get<eng::Rigidbody>()->velocity().x, 5, 1e-4f);
}

// The radii add up to 1.2, so an offset of 1.1 still touches while 1.25 misses by 0.05.
INSTANTIATE_TEST_SUITE_P(Paths, TriggerPass,
                         ::testing::Values(Pass{"through_middle", 0, 1}, Pass{"grazing_edge", 1.1f, 1},
                                           // Inside the sphere's bounding box, outside the sphere.
                                           Pass{"past_corner_of_bounds", 1.25f, 0}, Pass{"well_clear", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StaticTriggerIgnoresStaticCollidersButTriggerOnABodySeesThem) {
  // The trailing 0 is the mass and makes the box static scenery; the wall and the zone overlap
  // from the start.
  auto& wall = box("wall", {0, 0, 0}, {1, 1, 1}, 0);
  auto& zone = world.create("zone");
  zone.transform().set_position({0, 0, 0});
  auto& t = zone.add<eng::BoxCollider>();
  t.is_trigger = true;
  auto& zone_log = zone.add<ContactLog>();
  eng::Physics::gravity = {};
  // The car is placed already overlapping both the wall and the zone, so the contacts need no
  // movement to occur.
  auto& car = box("car", {0, 0, 0.4f}, {0.5f, 0.5f, 0.5f});
  auto& sensor = world.create("sensor", &car);
  auto& st = sensor.add<eng::SphereCollider>();
  st.is_trigger = true;
  st.radius = 0.3f;
  auto& car_log = car.add<ContactLog>();
  (void)wall;
  run(0.1f);
  EXPECT_EQ(zone_log.count("trigger_enter"), 1);  // the car only, not the wall
  // The root is compared because it is the same whether the car's own box or its child sensor made
  // the contact.
  EXPECT_EQ(zone_log.entries.front().other_root, "car");
  // The sensor child reports to the car's object as well: the wall and the zone.
  EXPECT_EQ(car_log.count("trigger_enter"), 2);
}

TEST_F(PhysicsTest, CollisionEnterNamesTheOtherObjectAndItsRoot) {
  ground().set_name("floor");
  auto& rack = world.create("rack");
  // Putting the shelf under a parent makes the two names differ: other is the object with the
  // collider, other_root the top of its hierarchy.
  auto& shelf = box("shelf", {0, 1, 0}, {4, 0.2f, 4}, 0, &rack);
  (void)shelf;
  // The crate's underside is at 2.5 and the shelf's top at 1.1. The fall takes about half a
  // second, which leaves enough of the 1.5 s at rest for well over 10 stay callbacks.
  auto& crate = box("crate", {0, 3, 0});
  auto& crate_log = crate.add<ContactLog>();
  auto& shelf_log = shelf.add<ContactLog>();
  run(1.5f);
  // ASSERT stops the test here if nothing was logged, as front() on an empty list would be
  // undefined.
  ASSERT_GE(crate_log.count("collision_enter"), 1);
  EXPECT_EQ(crate_log.entries.front().what, "collision_enter");
  EXPECT_EQ(crate_log.entries.front().other, "shelf");
  EXPECT_EQ(crate_log.entries.front().other_root, "rack");
  EXPECT_EQ(shelf_log.count("collision_enter"), 1);
  EXPECT_EQ(shelf_log.entries.front().other, "crate");
  EXPECT_GT(crate_log.count("collision_stay"), 10);
  EXPECT_EQ(crate_log.count("collision_exit"), 0);
  // Lifted off, it leaves once.
  crate.get<eng::Rigidbody>()->teleport({0, 6, 0}, eng::Quat::identity());
  run(0.1f);
  EXPECT_EQ(crate_log.count("collision_exit"), 1);
}

// Destroys whatever hits it, from inside the callback.
class Shredder : public eng::Component {
  KB_COMPONENT(Shredder)
 public:
  int hits = 0;
  void on_collision_enter(const eng::Contact& c) override {
    ++hits;
    // The reference is checked first because the object may be gone by the time it is asked for.
    // Destroying the root removes the crate while its contact is still being reported.
    if (auto* o = c.other_root.get()) world().destroy(*o);
  }
};

TEST_F(PhysicsTest, ChangingTheWorldInsideACallbackIsSafe) {
  ground().add<Shredder>();
  // Crate i starts at x = 2i and height 1 + 0.3i. The gaps keep the crates from touching each
  // other, and the heights make them land at different moments.
  for (int i = 0; i < 5; ++i)
    box("crate" + std::to_string(i), {static_cast<float>(i) * 2, 1 + 0.3f * static_cast<float>(i), 0});
  run(2);
  // Exactly five means that no crate was missed and none reported again after it was destroyed.
  EXPECT_EQ(world.find_first<Shredder>()->hits, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(world.find("crate" + std::to_string(i)), nullptr);
}

TEST_F(PhysicsTest, RayCastsFindTheNearestSolidOnTheAskedLayers) {
  ground();
  auto& near_box = box("near", {0, 0.5f, 5}, {1, 1, 1}, 0);
  near_box.set_layer(3);
  auto& far_box = box("far", {0, 0.5f, 10}, {1, 1, 1}, 0);
  auto& zone = world.create("zone");
  zone.transform().set_position({0, 0.5f, 2});
  // The trigger stands in front of both boxes, so a ray that did not skip triggers by default
  // would stop here first.
  zone.add<eng::BoxCollider>().is_trigger = true;
  (void)far_box;
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.object->name(), "near");
  // The box is centred at z = 5 and is 1 deep, so its near face is at 4.5, and its normal points
  // back at the ray's start.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  // The mask clears bit 3, the near box's layer, and the ray passes on to the far one.
  ASSERT_TRUE(eng::Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100, &hit, ~(1u << 3)));
  EXPECT_EQ(hit.object->name(), "far");
  ASSERT_TRUE(eng::Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100, &hit, eng::Physics::kAllLayers, true));
  EXPECT_EQ(hit.object->name(), "zone");
  // The near face is 4.5 away, so a range of 4 must end in a miss.
  EXPECT_FALSE(eng::Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 4, &hit));
  // Straight down onto the plane: exact, whatever the height.
  for (float h : {0.3f, 2.0f, 40.0f}) {
    ASSERT_TRUE(eng::Physics::raycast({30, h, -30}, {0, -1, 0}, 100, &hit));
    EXPECT_NEAR(hit.distance, h, 1e-4f) << h;
  }
  // A zero direction points nowhere and must give no hit, even though the ground lies right below.
  EXPECT_FALSE(eng::Physics::raycast({0, 1, 0}, {0, 0, 0}, 10, &hit));
}

TEST_F(PhysicsTest, RayIgnoresTheAskedBody) {
  ground();
  auto& car = box("car", {0, 1, 0}, {2, 1, 4});
  // A single step: the car's underside starts at 0.5, so it has hardly begun to fall and is still
  // clear of the ground.
  run(0.02f);
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.object, &car);
  // The last argument names the body to pass through. The ray then goes on to the ground 5 m
  // below, still within its range of 10.
  ASSERT_TRUE(eng::Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, eng::Physics::kAllLayers, false,
                                    car.get<eng::Rigidbody>()));
  EXPECT_EQ(hit.object->name(), "ground");
}

TEST_F(PhysicsTest, TriangleMeshGroundCarriesBodiesAndBadMeshesAreRefused) {
  kb_test::expect_logged_errors();  // a bad mesh is reported
  auto mesh = std::make_shared<eng::TriangleMesh>();
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that their
  // normals point up, towards the falling ball.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  auto& track = world.create("track");
  track.add<eng::MeshCollider>().mesh = mesh;
  auto& b = ball("ball", {0, 2, 0}, 0.5f);
  run(2);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);

  auto bad = std::make_shared<eng::TriangleMesh>();
  bad->vertices = {{0, 0, 0}, {1, 0, 0}};
  // Index 5 lies outside the two vertices, which makes the mesh invalid.
  bad->indices = {0, 1, 5};
  auto& broken = world.create("broken");
  // At x = 50 the broken mesh is far off the track, which ends at 10, so nothing else could catch
  // the second ball.
  broken.transform().set_position({50, 0, 0});
  broken.add<eng::MeshCollider>().mesh = bad;
  auto& b2 = ball("ball2", {50, 1, 0}, 0.5f);
  run(1);
  EXPECT_LT(b2.transform().position().y, -1);  // fell through: nothing there
}

}  // namespace
