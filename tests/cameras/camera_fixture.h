#pragma once
// A World for camera tests: frames of 1/60 s with the input's frame edges, and
// a floating "car" (a box body without gravity) whose velocity the test sets.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/player_car_registry.h"

namespace test {

class CameraTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  eng::World world;

  void SetUp() override {
    eng::Input::instance().reset();
    eng::Physics::gravity = {0, -9.81f, 0};
  }
  void TearDown() override {
    eng::Input::instance().reset();
    eng::PlayerCarRegistry::clear();
  }

  void frame() {
    world.tick(kFrame);
    eng::Input::instance().end_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  // A car-sized box floating at `at`, facing `yaw` degrees, that keeps whatever
  // velocity it is given.
  eng::GameObject& floating_car(eng::Vec3 at = {0, 1, 0}, float yaw = 0) {
    auto& car = world.create("car");
    car.transform().set_position(at);
    car.transform().set_euler_angles({0, yaw, 0});
    car.add<eng::BoxCollider>().size = {1.8f, 1.3f, 4.2f};
    auto& body = car.add<eng::Rigidbody>();
    body.set_mass(1200);
    body.use_gravity = false;
    body.angular_drag = 0;
    body.set_constraints(eng::constraints::freeze_rotation);
    return car;
  }
  static eng::Rigidbody& body_of(eng::GameObject& car) { return *car.get<eng::Rigidbody>(); }
};

}  // namespace test
