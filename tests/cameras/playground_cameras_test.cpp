// The playground's driving camera: one view on at a time, all of them pointed
// at the player's car, the view and camera buttons, and pedals on screen.
#include "engine/core/world.h"
#include "engine/ui/ui_events.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/touch_controls.h"
#include "game/garage/came.h"
#include "game/garage/camera_follow.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/hold_button.h"
#include "game/scenes/scenes.h"
#include "tests/cameras/camera_fixture.h"

namespace {

// Loads the playground scene and drives it through its own buttons, from pointer event to view
// switcher, orbit camera or pedal state. The scenes must be registered before one is loaded, and
// the car and camera are then looked up by tag and name. Touch controls are shared static state,
// so they are reset before the scene loads and again afterwards.
struct PlaygroundCameras : test::CameraTest {
  eng::GameObject* car = nullptr;
  eng::GameObject* cam = nullptr;
  game::CameraSwitcher* views = nullptr;
  std::unique_ptr<eng::UiEvents> ui;
  void SetUp() override {
    CameraTest::SetUp();
    eng::VehicleTouchControls::reset();
    ui = std::make_unique<eng::UiEvents>(world);
    game::register_scenes(world);
    world.load_scene_now(8);
    car = world.find_with_tag("Player");
    cam = world.find("Main Camera");
    ASSERT_TRUE(car && cam);
    views = cam->get<game::CameraSwitcher>();
    ASSERT_NE(views, nullptr);
    frame();
  }
  void TearDown() override {
    // The event handler was built on the world, so it goes first, while the world still exists.
    ui.reset();
    eng::VehicleTouchControls::reset();
    CameraTest::TearDown();
  }
  // Adds up the enabled flags, so a result of 1 rules out both no view and two views at once.
  int enabled_views() const {
    int n = 0;
    for (const auto& v : views->views) n += v->enabled();
    return n;
  }
};

TEST_F(PlaygroundCameras, EveryViewFollowsThePlayersCarAndOneIsOnAtATime) {
  EXPECT_EQ(cam->get<game::came>()->playerCar.get(), car);
  EXPECT_EQ(cam->get<game::camera_orbit>()->target.get(), car);
  EXPECT_EQ(cam->get<game::Camera_follow>()->objtofollow.get(), car);
  EXPECT_TRUE(cam->get<game::came>()->enabled());
  // Starting from view 0, three steps visit 1 and 2 and wrap to 0, so each view is checked as the
  // only one on.
  for (int i = 1; i <= 3; ++i) {
    views->next_camera();
    EXPECT_EQ(views->current(), i % 3);
    EXPECT_EQ(enabled_views(), 1);
  }
}

TEST_F(PlaygroundCameras, ViewButtonSwitchesToTheOrbitWithTouchSteeringOn) {
  ui->click_object(*world.find("Canvas/camera_view_btn"));
  auto* orbit = cam->get<game::camera_orbit>();
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(game::camera_orbit::gc.get(), orbit);
  // Enabling an orbit camera turns touch steering off, so the switch has to turn it on after
  // enabling the view.
  EXPECT_TRUE(orbit->starttouch);
  ui->click_object(*world.find("Canvas/orbit_angle_btn"));
  // The first press of the angle button gives the first preset, a yaw of -45 and a pitch of 40.
  EXPECT_FLOAT_EQ(orbit->rotationYAxis, -45);
  EXPECT_FLOAT_EQ(orbit->rotationXAxis, 40);
  seconds(3);
  EXPECT_NEAR(eng::distance(cam->transform().position(), car->transform().position()), orbit->distance, 0.1f);
}

TEST_F(PlaygroundCameras, CameraButtonIsHeldWhileThePointerIsDown) {
  // View 1 is the orbit camera, the one the camera button acts on.
  views->show(1);
  auto* orbit = cam->get<game::camera_orbit>();
  eng::GameObject& button = *world.find("Canvas/camera_btn");
  ui->down_object(button);
  EXPECT_TRUE(button.get<game::HoldButton>()->held());
  EXPECT_TRUE(orbit->iscamera_move);
  ui->up_object(button);
  EXPECT_FALSE(orbit->iscamera_move);
  // Release also zeroes the drag gain, so a finger still on the screen no longer turns the view.
  EXPECT_FLOAT_EQ(orbit->xSpeed, 0);
}

TEST_F(PlaygroundCameras, TheOnScreenAcceleratorDrivesTheCarWhileHeld) {
  seconds(1);
  eng::GameObject& pedal = *world.find("Canvas/driving_controls/accelerator_btn");
  // A single down event is enough: the pedal counts as held through the three seconds until the up
  // event.
  ui->down_object(pedal);
  EXPECT_TRUE(eng::VehicleTouchControls::held(eng::DriveButtonKind::accelerator));
  seconds(3);
  ui->up_object(pedal);
  EXPECT_FALSE(eng::VehicleTouchControls::held(eng::DriveButtonKind::accelerator));
  EXPECT_GT(car->transform().position().z, 8);
  // The chase camera stays behind, higher than the car.
  const eng::Vec3 local = car->transform().inverse_transform_point(cam->transform().position());
  // At rest the chase camera sits 6 behind the car. The bound of 4 is looser because the car is
  // moving while the camera eases after it.
  EXPECT_LT(local.z, -4);
  EXPECT_GT(local.y, 0.5f);
}

}  // namespace
