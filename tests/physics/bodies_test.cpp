// Rigid bodies: gravity, drag, kinematic and frozen axes, forces, teleports, determinism.
#include <cmath>

#include "engine/physics/rigidbody_2d.h"
#include "tests/physics/physics_fixture.h"

namespace {

using eng::Vec3;
using test::PhysicsTest;

TEST_F(PhysicsTest, BoxDroppedOnGroundComesToRestOnIt) {
  ground();
  auto& b = box("crate", {0, 3, 0});
  // The crate falls 2.5 units in about 0.7 seconds, which leaves over two seconds to settle. Its
  // centre then rests half its height, 0.5, above the plane.
  run(3);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(b.get<eng::Rigidbody>()->velocity().length(), 0.01f);
}

TEST_F(PhysicsTest, FreeFallFollowsGravityAndStopsWithoutIt) {
  auto& b = box("crate", {0, 100, 0});
  run(1);
  // Semi-implicit Euler at 50 Hz: v = g t exactly, y a little below g t² / 2.
  EXPECT_NEAR(b.get<eng::Rigidbody>()->velocity().y, -9.81f, 1e-3f);
  // Fifty steps fall 9.81 * 0.02² * (50 * 51 / 2), about 5.00, against 4.905 from the formula. The
  // gap of about 0.1 is the integrator's own, so the tolerance of 0.12 is only just wider.
  EXPECT_NEAR(b.transform().position().y, 100 - 0.5f * 9.81f, 0.12f);
  b.get<eng::Rigidbody>()->use_gravity = false;
  float y = b.transform().position().y;
  // Switching gravity off does not stop the body; without this it would go on falling at its
  // present speed.
  b.get<eng::Rigidbody>()->set_velocity({});
  run(1);
  EXPECT_FLOAT_EQ(b.transform().position().y, y);
}

TEST_F(PhysicsTest, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
  // Gravity is static, so this affects every world until the fixture's SetUp() puts it back for
  // the next test.
  eng::Physics::gravity = {};
  struct Case {
    float drag;
    bool angular;
  };
  // Zero drag is included to show that the speed is then untouched. The last row sends its value
  // through angular_drag instead of drag.
  for (Case c : {Case{0, false}, Case{1, false}, Case{10, false}, Case{2, true}}) {
    auto& b = box("b", {0, 10, 0});
    auto* rb = b.get<eng::Rigidbody>();
    run(0.02f);  // built
    if (c.angular) {
      rb->angular_drag = c.drag;
      rb->set_angular_velocity({0, 1, 0});
    } else {
      rb->drag = c.drag;
      rb->set_velocity({4, 0, 0});
    }
    run(0.02f);
    // With drag 10 the factor is 1 / 1.2, so a speed of 4 drops to about 3.33 in one step. The
    // form stays positive for large drag, where 1 - drag * step would turn negative.
    const float expect = 1.0f / (1.0f + c.drag * 0.02f);
    if (c.angular) {
      EXPECT_NEAR(rb->angular_velocity().y, expect, 1e-5f) << "angular drag " << c.drag;
    } else {
      EXPECT_NEAR(rb->velocity().x, 4 * expect, 1e-5f) << "drag " << c.drag;
    }
    // Each case builds its box at the same spot, so the old one is destroyed and a step is run
    // before the next is made.
    world.destroy(b);
    run(0.02f);
  }
}

TEST_F(PhysicsTest, KinematicBodyHoldsAgainstGravityAndHitsAndPushesOthers) {
  ground();
  // The mass must be above zero even though the body becomes kinematic: with 0 the helper adds no
  // Rigidbody and the next line would have nothing to work on.
  auto& wall = box("wall", {0, 2, 0}, {1, 1, 1}, 5);
  wall.get<eng::Rigidbody>()->set_kinematic(true);
  auto& crate = box("crate", {0, 4, 0});
  run(2);
  EXPECT_EQ(wall.transform().position(), (Vec3{0, 2, 0}));
  // The wall's centre at 2 plus two half heights of 0.5 puts the crate's centre at 3.
  EXPECT_NEAR(crate.transform().position().y, 3.0f, 0.03f);  // resting on the kinematic box
  // Moving it up lifts the crate.
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.02 raise the wall by one unit; the last, with i = 49, asks for y = 3. Small
    // steps let the wall push the crate up instead of jumping into it.
    wall.get<eng::Rigidbody>()->move_position({0, 2 + 0.02f * (i + 1), 0});
    run(0.02f);
  }
  EXPECT_NEAR(wall.transform().position().y, 3.0f, 1e-5f);
  // The crate should ride up from 3 to about 4; the lower limit leaves room for contact slack.
  EXPECT_GT(crate.transform().position().y, 3.9f);
}

TEST_F(PhysicsTest, FrozenAxesHoldUnderForcesAndCollisions) {
  ground();
  auto& b = box("slider", {0, 0.5f, 0});
  auto* rb = b.get<eng::Rigidbody>();
  rb->set_constraints(eng::constraints::freeze_position_x | eng::constraints::freeze_rotation);
  const eng::Quat start = b.transform().rotation();
  for (int i = 0; i < 50; ++i) {
    // Force and torque act for one step only, so they are added again each time. The push along
    // the frozen x axis is stronger than the one along z, yet only z may change.
    rb->add_force({50, 0, 20});
    rb->add_torque({5, 30, 5});
    run(0.02f);
  }
  EXPECT_FLOAT_EQ(b.transform().position().x, 0.0f);
  EXPECT_GT(b.transform().position().z, 1.0f);
  EXPECT_LT(eng::angle_between(b.transform().rotation(), start), 1e-3f);
  // A ball thrown at it along x does not move it along x either.
  auto& shot = ball("shot", {-3, 0.5f, b.transform().position().z});
  // Twenty times the slider's mass, so that a constraint which merely resisted a little would
  // show.
  shot.get<eng::Rigidbody>()->set_mass(20);
  shot.get<eng::Rigidbody>()->set_velocity({15, 0, 0});
  run(1);
  EXPECT_FLOAT_EQ(b.transform().position().x, 0.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnRules) {
  eng::Physics::gravity = {};
  struct Case {
    eng::ForceMode mode;
    float expect_vx;  // after one step, mass 2, push 10
  };
  // For a push of 10 on mass 2: force gives 10 * 0.02 / 2 = 0.1, acceleration 0.2 as mass drops
  // out, impulse 10 / 2 = 5 as time drops out, and velocity_change the full 10.
  for (Case c : {Case{eng::ForceMode::force, 10 * 0.02f / 2}, Case{eng::ForceMode::acceleration, 10 * 0.02f},
                 Case{eng::ForceMode::impulse, 5}, Case{eng::ForceMode::velocity_change, 10}}) {
    // Mass 2 rather than 1, since with 1 the modes that divide by mass could not be told from
    // those that do not.
    auto& b = box("b", {0, 0, 0}, {1, 1, 1}, 2);
    run(0.02f);
    b.get<eng::Rigidbody>()->add_force({10, 0, 0}, c.mode);
    run(0.02f);
    EXPECT_NEAR(b.get<eng::Rigidbody>()->velocity().x, c.expect_vx, 1e-5f) << static_cast<int>(c.mode);
    world.destroy(b);
    run(0.02f);
  }
}

TEST_F(PhysicsTest, TeleportMovesTheBodyAndKeepsItsVelocity) {
  eng::Physics::gravity = {};
  auto& b = box("b", {0, 0, 0});
  auto* rb = b.get<eng::Rigidbody>();
  run(0.02f);
  rb->set_velocity({1, 0, 0});
  rb->teleport({50, 5, 0}, eng::Quat::from_euler({0, 90, 0}));
  run(0.02f);
  // One step at speed 1 adds 0.02 to the new x of 50. The quarter turn does not redirect the
  // motion, because velocity is held in world axes.
  EXPECT_NEAR(b.transform().position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(b.transform().euler_angles().y, 90, 1e-2f);
  // Moving the transform directly teleports too.
  b.transform().set_position({-10, 0, 0});
  run(0.02f);
  // The velocity of 1 survives this kind of move as well: -10 + 0.02.
  EXPECT_NEAR(b.transform().position().x, -9.98f, 1e-4f);
}

TEST_F(PhysicsTest, CentreOfMassOffsetMakesABodyTipOver) {
  ground();
  auto& b = box("post", {0, 1, 0}, {0.4f, 2, 0.4f});
  b.get<eng::Rigidbody>()->set_center_of_mass({0.5f, 0.5f, 0});  // beyond its footprint
  run(3);
  // Past 45 degrees the post has really gone over, not just leaned.
  EXPECT_GT(eng::angle_between(b.transform().rotation(), eng::Quat::identity()), 45.0f);
}

// Builds its own world, lets a leaning pile collapse and returns the final positions in creation
// order. Everything is derived from the index, with no random input, so two calls start out the
// same.
std::vector<Vec3> pile_run() {
  eng::World world;
  auto& g = world.create("ground");
  g.add<eng::PlaneCollider>();
  std::vector<eng::GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    auto& o = world.create("b");
    // For i = 4 this gives x 0.3, y 5.4 and z 0. The uneven offsets and the turns below make the
    // boxes tumble, so many contacts have to be solved in the same order.
    o.transform().set_position(
        {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i % 2)});
    o.transform().set_euler_angles({0, 17.0f * static_cast<float>(i), 5});
    o.add<eng::BoxCollider>();
    o.add<eng::Rigidbody>();
    boxes.push_back(&o);
  }
  for (int i = 0; i < 200; ++i) world.tick(0.02);
  std::vector<Vec3> out;
  for (auto* b : boxes) out.push_back(b->transform().position());
  return out;
}

// A plain TEST, so the fixture's SetUp() does not run; both piles simply read the same static
// physics settings.
TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalPositions) {
  auto a = pile_run();
  auto b = pile_run();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact comparison is intended: a tolerance would hide the small differences in contact order
    // or rounding that this looks for.
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].z, b[i].z);
  }
}

TEST_F(PhysicsTest, SpinningWheelSlowsByItsDragAndTurnsAboutZ) {
  auto& o = world.create("wheel");
  auto& w = o.add<eng::Rigidbody2D>();
  w.angular_drag = 0.5f;
  w.add_torque(90 * eng::kDegToRad, true);  // 90 °/s with inertia 1
  run(0.02f);                               // start
  run(1);
  // Each step multiplies the speed by 1 / 1.01, and 49 of them bring 90 down to about 55.3. Fifty
  // steps follow the starting one, so the speed must be no higher than this.
  EXPECT_LT(w.angular_velocity, 90 * std::pow(1 / (1 + 0.5f * 0.02f), 49.0f) + 0.01f);
  // Without drag a second at 90 degrees per second would turn it by 90; slowing down keeps the
  // angle below that.
  EXPECT_GT(w.rotation(), 60);
  EXPECT_LT(w.rotation(), 90);
}

}  // namespace
