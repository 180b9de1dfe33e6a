/*
 * Checks how a transform turns Euler angles in degrees into directions and world poses, and back.
 * The first two tests use bare quaternions; the others build a world and read poses through its
 * objects. Results are compared per component within a small tolerance, since float rotations
 * rarely land exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using eng::Quat;
using eng::Vec3;

namespace {
void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 90, 0}, {45, 270, 0}, {350, 10, 5}, {0, 0, 180}, {30, 180, 60}};
  for (Vec3 e : cases) {
    Quat q = Quat::from_euler(e);
    Quat back = Quat::from_euler(q.euler());
    // Compare what the rotations do: float acos is too coarse near identity.
    for (Vec3 axis : {Vec3::forward(), Vec3::up(), Vec3::right()}) expect_near(q * axis, back * axis);
  }
  // Angles can be compared directly here because this triple comes back as itself; others may
  // return as a different triple for the same rotation.
  expect_near(Quat::from_euler({10, 20, 30}).euler(), {10, 20, 30}, 1e-3f);
}

TEST(Transform, AxesFollowYawPitchRoll) {
  struct Case {
    Vec3 euler, forward, up;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw right
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // roll left
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Quat q = Quat::from_euler(c.euler);
    expect_near(q * Vec3::forward(), c.forward);
    expect_near(q * Vec3::up(), c.up);
  }
}

TEST(Transform, ChildPoseFollowsParentAndConvertsBack) {
  eng::World world;
  auto& parent = world.create("parent");
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_euler_angles({0, 90, 0});
  parent.transform().set_local_scale({2, 2, 2});
  auto& child = world.create("child", &parent);
  child.transform().set_local_position({0, 0, 1});
  // The parent's scale makes the offset (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position adds 10 to x.
  expect_near(child.transform().position(), {12, 0, 0});
  expect_near(child.transform().forward(), {1, 0, 0});
  expect_near(parent.transform().inverse_transform_point({12, 0, 0}), {0, 0, 1});

  child.transform().set_position({10, 4, 0});
  // The world offset (0, 4, 0) lies on the yaw axis, so only the scale of 2 changes it.
  expect_near(child.transform().local_position(), {0, 2, 0});
  child.set_parent(nullptr);  // keeps the world pose
  expect_near(child.transform().position(), {10, 4, 0});
  expect_near(child.transform().forward(), {1, 0, 0});
}

TEST(Transform, LookAtAimsForwardAtTheTarget) {
  eng::World world;
  auto& cam = world.create("cam");
  cam.transform().set_position({0, 5, -10});
  cam.transform().look_at({0, 0, 0});
  expect_near(cam.transform().forward(), Vec3{0, -5, 10}.normalized());
  // The camera pitches down about 26.6 degrees, so an unrolled up has y near 0.89; a rolled one
  // would fall short.
  EXPECT_GT(cam.transform().up().y, 0.8f);
}
