// The free-drive playground driven by the keyboard axes, as the harness does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/scenes/scenes.h"

namespace {

// Input and the touch controls are shared by the whole process, so both are reset before the scene
// loads and again after the test, and no axis or flag leaks into the next one. A missing car fails
// SetUp fatally, which skips the test body, so the tests can use the pointer unchecked.
struct Playground : ::testing::Test {
  eng::World world;
  eng::GameObject* car = nullptr;
  void SetUp() override {
    eng::Input::instance().reset();
    eng::VehicleTouchControls::reset();
    game::register_scenes(world);
    world.load_scene_now(8);
    car = world.find_with_tag("Player");
    ASSERT_NE(car, nullptr);
  }
  void TearDown() override {
    eng::Input::instance().reset();
    eng::VehicleTouchControls::reset();
  }
  // Ticks at 60 Hz, so 0.1 s is six ticks and 1.0f / 60 exactly one. It leaves the axes alone; the
  // caller sets them first.
  float steer_after(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world.tick(1.0 / 60);
    return car->get<eng::CarController>()->input.steer;
  }
  // The axes keep their values after the call, so each leg of a drive states both. Adding 0.5
  // rounds to the nearest count of 0.02 s ticks: 1.5 s gives 75.
  void drive(float seconds, float vertical, float horizontal) {
    eng::Input::instance().set_axis("Vertical", vertical);
    eng::Input::instance().set_axis("Horizontal", horizontal);
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) world.tick(0.02);
  }
};

TEST_F(Playground, HoldsTheRegisteredPlayerCarOnTheGround) {
  EXPECT_EQ(eng::PlayerCarRegistry::current(), car->get<eng::CarController>());
  EXPECT_TRUE(eng::VehicleTouchControls::canset);
  drive(1.5f, 0, 0);
  EXPECT_NEAR(car->transform().position().x, 0, 0.01f);
  EXPECT_NEAR(car->transform().position().z, 0, 0.05f);
  EXPECT_GT(car->transform().position().y, 0.3f);
}

TEST_F(Playground, KeyboardAxesDriveForwardTurnAndReverse) {
  drive(1, 0, 0);
  drive(4, 1, 0);
  const eng::Vec3 straight = car->transform().position();
  EXPECT_GT(straight.z, 20);
  EXPECT_NEAR(straight.x, 0, 1);
  drive(2, 0.5f, 1);  // right turn
  EXPECT_GT(car->transform().position().x, straight.x + 3);
  drive(4, -1, 0);  // brake to a stop, then reverse
  EXPECT_TRUE(car->get<eng::CarController>()->reversing());
  EXPECT_LT(car->get<eng::CarController>()->speed(), -1);
}

// The arrow keys' axis eases into the car's steering (key_steering.h); the
// stick's analogue axis does not.
TEST_F(Playground, ArrowKeysEaseInAndOutAndTheStickDoesNot) {
  steer_after(0.5f);
  eng::Input::instance().set_axis("Key Steer", 1);
  // Full lock from the centre takes 0.3 s, so 0.1 s gives a third of it. The next 0.3 s passes
  // full lock, and 0.2 s covers the 0.15 s return.
  EXPECT_NEAR(steer_after(0.1f), 1.0f / 3, 0.03f);
  EXPECT_NEAR(steer_after(0.3f), 1.0f, 1e-4f);
  eng::Input::instance().set_axis("Key Steer", 0);
  EXPECT_NEAR(steer_after(0.2f), 0.0f, 1e-4f);
  eng::Input::instance().set_axis("Horizontal", -0.6f);
  // A single tick must already show the whole stick value; an eased axis would still be on its
  // way.
  EXPECT_FLOAT_EQ(steer_after(1.0f / 60), -0.6f);
}

TEST_F(Playground, HeldInputDoesNotReachTheCarUntilReleased) {
  // Set after SetUp, which resets the controls and loads the scene. The same throttle otherwise
  // takes the car beyond 20 m in four seconds.
  eng::VehicleTouchControls::canset = false;
  drive(1, 0, 0);
  drive(2, 1, 0);
  EXPECT_LT(car->transform().position().z, 0.1f);
}

}  // namespace
