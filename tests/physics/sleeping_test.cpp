// Resting bodies fall asleep, wake when touched, and keep their callbacks.
#include <functional>
#include <memory>

#include "tests/physics/physics_fixture.h"

namespace {

using eng::ForceMode;
using eng::Rigidbody;
using eng::Vec3;
using test::ContactLog;
using test::PhysicsTest;

class Sleeping : public PhysicsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first so that it cannot overwrite the sleep settings below. Tests here
    // rely on a body having to stay under both speeds for one full second.
    PhysicsTest::SetUp();
    eng::Physics::sleep_velocity = 0.05f;
    eng::Physics::sleep_angular_velocity = 0.05f;
    eng::Physics::sleep_time = 1.0f;
  }
};

TEST_F(Sleeping, BodyAtRestSleepsOnceTheThresholdTimeHasPassed) {
  ground();
  auto& b = box("crate", {0, 0.5f, 0});
  auto* rb = b.get<Rigidbody>();
  // The crate starts exactly on the ground, so it rests from the outset. 0.8 s is short of the
  // one-second limit, and the further 0.5 s brings it to 1.3 s, past it.
  run(0.8f);
  EXPECT_FALSE(rb->is_sleeping()) << "too early";
  run(0.5f);
  ASSERT_TRUE(rb->is_sleeping());
  // Exactly zero, not merely below the threshold: falling asleep must clear the remaining speed.
  EXPECT_EQ(rb->velocity(), Vec3{});
  const Vec3 at = b.transform().position();
  run(2);
  // Exact equality is intended, since a sleeping body may not drift at all.
  EXPECT_EQ(b.transform().position(), at);
  EXPECT_TRUE(rb->is_sleeping());
}

TEST_F(Sleeping, NothingSleepsWithoutASleepTime) {
  // Zero switches sleeping off; it does not mean that bodies sleep at once.
  eng::Physics::sleep_time = 0;
  ground();
  auto& b = box("crate", {0, 0.5f, 0});
  run(3);
  EXPECT_FALSE(b.get<Rigidbody>()->is_sleeping());
}

// Every way game code touches a body. The body sleeps in mid-air (it slept
// without gravity, then gravity was switched on, which does not wake it), so
// a body that wakes visibly falls or turns.
struct Touch {
  const char* name;
  std::function<void(eng::GameObject&, Rigidbody&)> apply;
  // False marks a touch that must leave the body asleep.
  bool wakes = true;
};

// GoogleTest finds this overload by argument lookup and prints the name; otherwise a failure would
// show the raw bytes of the struct.
void PrintTo(const Touch& t, std::ostream* os) { *os << t.name; }

class TouchWakes : public Sleeping, public ::testing::WithParamInterface<Touch> {};

TEST_P(TouchWakes, TheBodyAndItMoves) {
  auto& b = box("crate", {0, 5, 0});
  auto* rb = b.get<Rigidbody>();
  // With no gravity the crate hovers motionless at y = 5 and passes the sleep time without any
  // support.
  rb->use_gravity = false;
  run(1.5f);
  ASSERT_TRUE(rb->is_sleeping());
  rb->use_gravity = true;
  run(0.5f);
  ASSERT_TRUE(rb->is_sleeping()) << "gravity does not wake it";
  // Taken after the body is asleep with gravity on, so any difference later comes from the touch.
  const Vec3 at = b.transform().position();
  const eng::Quat turned = b.transform().rotation();

  GetParam().apply(b, *rb);
  // Once awake, the body falls about 0.4 m in this time. Touches that cause no motion themselves,
  // such as a new mass, therefore still clear the 0.05 limit.
  run(0.3f);
  const float moved = eng::distance(b.transform().position(), at);
  const float turn = eng::angle_between(b.transform().rotation(), turned);
  if (GetParam().wakes) {
    EXPECT_FALSE(rb->is_sleeping());
    // Shift and turn are added, so a touch may show itself through either one.
    EXPECT_GT(moved + turn, 0.05f);
  } else {
    EXPECT_TRUE(rb->is_sleeping());
    EXPECT_EQ(moved, 0);
  }
}

// Each entry touches the body in one way. The flag in kinematic_flag goes on and off again because
// a body left kinematic would not fall. In zero_force nothing is really added, and the body must
// sleep on.
INSTANTIATE_TEST_SUITE_P(
    Touches, TouchWakes,
    ::testing::Values(
        Touch{"set_velocity", [](auto&, Rigidbody& r) { r.set_velocity({0.5f, 0, 0}); }},
        Touch{"set_angular_velocity", [](auto&, Rigidbody& r) { r.set_angular_velocity({0, 1, 0}); }},
        Touch{"force", [](auto&, Rigidbody& r) { r.add_force({0, 0, 5}); }},
        Touch{"acceleration", [](auto&, Rigidbody& r) { r.add_force({0, 0, 5}, ForceMode::acceleration); }},
        Touch{"impulse", [](auto&, Rigidbody& r) { r.add_force({0, 0, 0.1f}, ForceMode::impulse); }},
        Touch{"velocity_change", [](auto&, Rigidbody& r) { r.add_force({0, 0, 0.1f}, ForceMode::velocity_change); }},
        Touch{"relative_force", [](auto&, Rigidbody& r) { r.add_relative_force({5, 0, 0}); }},
        Touch{"force_at_position", [](auto&, Rigidbody& r) { r.add_force_at_position({0, 0, 5}, {0, 5.5f, 0}); }},
        Touch{"torque", [](auto&, Rigidbody& r) { r.add_torque({0, 2, 0}); }},
        Touch{"torque_acceleration", [](auto&, Rigidbody& r) { r.add_torque({0, 2, 0}, ForceMode::acceleration); }},
        Touch{"torque_impulse", [](auto&, Rigidbody& r) { r.add_torque({0, 0.2f, 0}, ForceMode::impulse); }},
        Touch{"torque_velocity_change", [](auto&, Rigidbody& r) { r.add_torque({0, 0.2f, 0}, ForceMode::velocity_change); }},
        Touch{"relative_torque", [](auto&, Rigidbody& r) { r.add_relative_torque({0, 2, 0}); }},
        Touch{"teleport", [](auto&, Rigidbody& r) { r.teleport({1, 5, 0}, eng::Quat::identity()); }},
        Touch{"move_position", [](auto&, Rigidbody& r) { r.move_position({1, 5, 0}); }},
        Touch{"move_rotation", [](auto&, Rigidbody& r) { r.move_rotation(eng::Quat::angle_axis(30, Vec3::up())); }},
        Touch{"transform", [](eng::GameObject& o, Rigidbody&) { o.transform().set_position({1, 5, 0}); }},
        Touch{"mass", [](auto&, Rigidbody& r) { r.set_mass(2); }},
        Touch{"kinematic_flag", [](auto&, Rigidbody& r) { r.set_kinematic(true); r.set_kinematic(false); }},
        Touch{"constraints", [](auto&, Rigidbody& r) { r.set_constraints(eng::constraints::freeze_rotation); }},
        Touch{"centre_of_mass", [](auto&, Rigidbody& r) { r.set_center_of_mass({0, -0.2f, 0}); }},
        Touch{"collider_changed", [](eng::GameObject& o, Rigidbody&) {
                o.get<eng::BoxCollider>()->size = {1, 2, 1};
                // Assigning the size only changes the field; refresh() is what tells the physics
                // that the shape is different.
                o.get<eng::BoxCollider>()->refresh();
              }},
        Touch{"collider_added", [](eng::GameObject& o, Rigidbody&) { o.add<eng::SphereCollider>().radius = 0.6f; }},
        Touch{"zero_force", [](auto&, Rigidbody& r) { r.add_force({}); r.add_torque({}); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sleeping, BodyRunIntoWakesAndIsPushed) {
  ground();
  auto& b = box("crate", {0, 0.5f, 0});
  run(1.5f);
  ASSERT_TRUE(b.get<Rigidbody>()->is_sleeping());
  auto& ball_obj = ball("ball", {-3, 0.25f, 0});
  ball_obj.get<Rigidbody>()->set_mass(5);
  // The gap between ball and crate is 2.25 m, so at 8 m/s the hit comes after roughly 0.3 s,
  // leaving the rest of the second for the push.
  ball_obj.get<Rigidbody>()->set_velocity({8, 0, 0});
  run(1);
  EXPECT_GT(b.transform().position().x, 0.1f);
}

// The scenery under a sleeping body moved or went away: the body falls.
class SceneryChange : public Sleeping, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneryChange, WakesTheBodyRestingOnIt) {
  // The shelf's top is at 2.1 and so is the crate's underside, which lets the crate rest from the
  // first step and sleep within 1.5 s.
  auto& shelf = box("shelf", {0, 2, 0}, {4, 0.2f, 4}, 0);
  auto& b = box("crate", {0, 2.6f, 0});
  run(1.5f);
  ASSERT_TRUE(b.get<Rigidbody>()->is_sleeping());
  if (GetParam()) {
    // Ten metres to the side takes the 4 m wide shelf fully out from under the crate. The other
    // branch removes it altogether, and both must wake the sleeper.
    shelf.transform().set_position({10, 2, 0});
  } else {
    world.destroy(shelf);
  }
  run(0.5f);
  EXPECT_LT(b.transform().position().y, 2.3f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SceneryChange, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "moved" : "removed"); });

TEST_F(Sleeping, AsleepInATriggerKeepsTriggerAndCollisionStayWithoutExits) {
  ground();
  auto& zone = box("zone", {0, 1, 0}, {3, 3, 3}, 0);
  // The box is created as ordinary static scenery and turned into a trigger before the crate
  // exists, so the crate starts inside the zone.
  zone.get<eng::BoxCollider>()->is_trigger = true;
  auto& b = box("crate", {0, 0.5f, 0});
  auto& log = b.add<ContactLog>();
  run(1.5f);
  ASSERT_TRUE(b.get<Rigidbody>()->is_sleeping());
  // Dropping the earlier entries removes the enter callbacks of the arrival, so the counts below
  // cover only the second spent asleep.
  log.entries.clear();
  run(1);  // 50 steps
  EXPECT_TRUE(b.get<Rigidbody>()->is_sleeping());
  // One stay per step, exactly as for a body that is awake; game code that counts on stay
  // callbacks must not notice the sleep.
  EXPECT_EQ(log.count("trigger_stay"), 50);
  EXPECT_EQ(log.count("collision_stay"), 50);
  EXPECT_EQ(log.count("trigger_exit"), 0);
  EXPECT_EQ(log.count("collision_exit"), 0);
  EXPECT_EQ(log.count("trigger_enter") + log.count("collision_enter"), 0);

  // The zone reaches 1.5 m from its centre, so x = 10 is well outside it, and the next steps must
  // report the exit.
  b.get<Rigidbody>()->teleport({10, 0.5f, 0}, eng::Quat::identity());
  run(0.04f);
  EXPECT_EQ(log.count("trigger_exit"), 1) << "leaving works as before";
}

// Runs one complete scenario in a world of its own and returns the final x, y and z of six boxes,
// 18 numbers in all. *slept reports whether the first box was asleep before the ball appeared.
std::vector<float> sleep_and_knock_run(bool* slept) {
  eng::World world;
  world.create("ground").add<eng::PlaneCollider>();
  std::vector<eng::GameObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    auto& o = world.create("b");
    // Two rows of three, 1.2 m apart. Box 4, for instance, is in row 1 and column 1 at (1.2, 1.5),
    // standing on box 1.
    const int row = i / 3;
    o.transform().set_position({1.2f * static_cast<float>(i % 3), 0.5f + static_cast<float>(row), 0});
    o.add<eng::BoxCollider>();
    o.add<eng::Rigidbody>();
    boxes.push_back(&o);
  }
  // 100 ticks of 0.02 s give the pile two seconds to fall asleep.
  for (int i = 0; i < 100; ++i) world.tick(0.02);
  *slept = boxes.front()->get<Rigidbody>()->is_sleeping();
  auto& ball = world.create("ball");
  // The offset in z makes the ball strike off centre, so the pile is turned as well as pushed.
  ball.transform().set_position({-3, 0.6f, 0.2f});
  ball.add<eng::SphereCollider>().radius = 0.3f;
  ball.add<Rigidbody>().set_mass(4);
  ball.get<Rigidbody>()->set_velocity({9, 0, 0});
  for (int i = 0; i < 150; ++i) world.tick(0.02);
  std::vector<float> out;
  for (auto* b : boxes) {
    const Vec3 p = b->transform().position();
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  return out;
}

// Outside the Sleeping fixture, whose World would be a second one beside each run's.
TEST(SleepRuns, TwoRunsThroughSleepAndWakeEndBitIdentical) {
  bool slept_a = false, slept_b = false;
  // The first run's world is destroyed when the function returns, so the two worlds never exist
  // together.
  const auto a = sleep_and_knock_run(&slept_a);
  const auto b = sleep_and_knock_run(&slept_b);
  EXPECT_TRUE(slept_a && slept_b) << "the pile slept before the knock";
  ASSERT_EQ(a.size(), b.size());
  // Compared with EXPECT_EQ and not with a tolerance, because even a difference in the last bit
  // would mean that the runs are not repeatable.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
  // The first box started at x = 0. Without this check, two runs in which nothing happened would
  // pass as identical.
  EXPECT_GT(a[0], 0.05f) << "the knock moved the pile";
}

}  // namespace
