// The orbit camera: preset views, pitch clamping, finger steering with inertia,
// and doing nothing until it has a target and may drag.
#include <utility>

#include "game/garage/camera_orbit.h"
#include "tests/cameras/camera_fixture.h"

namespace {

// Points an orbit camera at a floating car and runs one frame, after which the presets and opening
// angles are in place. Finger movement counts only with starttouch on and the button held through
// cam_press; it feeds a turning speed that changes the yaw and then decays, while the camera eases
// towards its place on the orbit. Tests read the yaw, pitch and turning speed directly, since the
// camera's position lags behind them.
struct OrbitCamera : test::CameraTest {
  eng::GameObject* car = nullptr;
  eng::GameObject* cam = nullptr;
  game::camera_orbit* orbit = nullptr;
  // Last position of touch 0, kept between calls to drag. A test has to begin the touch at this
  // point, or the first move would include a jump.
  eng::Vec2 finger{900, 500};
  void SetUp() override {
    CameraTest::SetUp();
    car = &floating_car();
    cam = &world.create("cam");
    orbit = &cam->add<game::camera_orbit>();
    orbit->follow_car(*car);
    orbit->isdrag = true;
    orbit->distance = 8;
    frame();  // start(): presets and the opening yaw and pitch
  }
  // Moves the finger dx pixels in each of n frames. Touch 0 must have begun already.
  void drag(float dx, int n) {
    for (int i = 0; i < n; ++i) {
      finger = finger + eng::Vec2{dx, 0};
      eng::Input::instance().move_touch(0, finger);
      frame();
    }
  }
};

TEST_F(OrbitCamera, StartsAtTheOpeningViewAndCyclesTheFivePresets) {
  EXPECT_FLOAT_EQ(orbit->rotationYAxis, -42);
  EXPECT_FLOAT_EQ(orbit->rotationXAxis, 21);
  // The sixth entry repeats the first: after five presets the cycle wraps round, which leaves
  // counter at 1.
  const std::pair<float, float> views[] = {{-45, 40}, {-45, 20}, {20, 20}, {140, 20}, {260, 20}, {-45, 40}};
  for (auto [yaw, pitch] : views) {
    orbit->changecameraangle();
    EXPECT_FLOAT_EQ(orbit->rotationYAxis, yaw);
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, pitch);
  }
  EXPECT_EQ(orbit->counter, 1);
}

TEST(OrbitClampAngle, WrapsOneTurnThenClamps) {
  struct Case {
    float in, out;
  };
  // 400 shows the wrap, coming out as 400 - 360 = 40 where clamping alone would give 80. -400
  // becomes -40 and is then clamped to -20.
  for (Case c : {Case{95, 80}, Case{-400, -20}, Case{400, 40}, Case{30, 30}, Case{-30, -20}, Case{80, 80}}) {
    EXPECT_FLOAT_EQ(game::camera_orbit::ClampAngle(c.in, -20, 80), c.out) << c.in;
  }
}

TEST_F(OrbitCamera, PitchIsHeldWithinItsLimitsEveryFrame) {
  for (float pitch : {95.0f, -400.0f}) {
    orbit->rotationXAxis = pitch;
    frame();
    // The clamped value is written back to the field, so an angle out of range does not last
    // beyond the frame.
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, pitch > 0 ? 80 : -20);
  }
}

TEST_F(OrbitCamera, SettlesOnItsOrbitLookingAtTheCar) {
  seconds(5);
  EXPECT_NEAR(eng::distance(cam->transform().position(), car->transform().position()), 8, 0.05f);
  const eng::Vec3 to_car = (car->transform().position() - cam->transform().position()).normalized();
  EXPECT_GT(eng::dot(cam->transform().forward(), to_car), 0.999f);
  // At distance 8 and 21 degrees of pitch the camera ends up about 8 · sin 21° = 2.9 above the
  // car.
  EXPECT_GT(cam->transform().position().y, car->transform().position().y);  // pitched 21° down at the car
}

TEST_F(OrbitCamera, FingerDragTurnsOnlyWithTouchSteeringAndTheButtonHeld) {
  eng::Input::instance().begin_touch(0, finger);
  frame();
  drag(80, 5);  // touch steering off: nothing
  EXPECT_FLOAT_EQ(orbit->rotationYAxis, -42);
  orbit->starttouch = true;
  drag(80, 5);  // button not held: the drag step is zero
  EXPECT_FLOAT_EQ(orbit->rotationYAxis, -42);
  orbit->cam_press(true);
  EXPECT_FALSE(orbit->autoRotateOn);
  drag(80, 1);  // 80 · 0.125 · 1 · 0.2 = 2 degrees of turning speed
  // Landing exactly on -40 also shows that the ten frames of ignored dragging saved up no turning
  // speed.
  EXPECT_FLOAT_EQ(orbit->rotationYAxis, -40);
}

TEST_F(OrbitCamera, AFingerHeldStillAfterADragKeepsTurning) {
  orbit->starttouch = true;
  orbit->cam_press(true);
  eng::Input::instance().begin_touch(0, finger);
  frame();
  drag(40, 3);
  const float speed_before = orbit->velocity_x();
  // Each step of 40 pixels is worth 40 · 0.125 · 1 · 0.2 = 1 degree of turning speed. Ten still
  // frames add that step again each time, less the decay, hence the margin of 5.
  frames(10);  // stationary touch: the last step still adds to the turning speed
  EXPECT_GT(orbit->velocity_x(), speed_before + 5);
  eng::Input::instance().end_touch(0, finger);
  // The lift takes effect in this frame, so the speed that should only fall is read after it.
  frame();
  const float speed_after_lift = orbit->velocity_x();
  frames(5);
  EXPECT_LT(orbit->velocity_x(), speed_after_lift);
}

TEST_F(OrbitCamera, ReleasingTheButtonStopsNewInputButInertiaDiesAwaySlowly) {
  orbit->starttouch = true;
  orbit->cam_press(true);
  eng::Input::instance().begin_touch(0, finger);
  frame();
  drag(80, 10);
  orbit->cam_press(false);
  // With xSpeed at 0 each further drag step is multiplied away, while the turning speed already
  // gained is kept and left to decay.
  EXPECT_FLOAT_EQ(orbit->xSpeed, 0);
  float last_speed = orbit->velocity_x();
  float last_yaw = orbit->rotationYAxis;
  for (int i = 0; i < 30; ++i) {
    drag(80, 1);  // still dragging: ignored
    EXPECT_LT(orbit->velocity_x(), last_speed);
    EXPECT_GT(orbit->rotationYAxis, last_yaw);  // still turning
    last_speed = orbit->velocity_x();
    last_yaw = orbit->rotationYAxis;
  }
  seconds(10);
  EXPECT_NEAR(orbit->velocity_x(), 0, 1e-3f);
}

TEST_F(OrbitCamera, DoesNothingWithoutATargetOrWhileNotDragging) {
  seconds(2);
  const eng::Vec3 settled = cam->transform().position();
  orbit->isdrag = false;
  // A pitch beyond the limit and a car moved elsewhere are both bait: a working frame would clamp
  // the one and follow the other.
  orbit->rotationXAxis = 95;
  car->transform().set_position({20, 1, 20});
  frames(20);
  EXPECT_EQ(cam->transform().position(), settled);
  EXPECT_FLOAT_EQ(orbit->rotationXAxis, 95);
  orbit->isdrag = true;
  // The car is still far away and dragging is allowed again, so only the missing target keeps the
  // camera in place.
  orbit->target.reset();
  frames(20);
  EXPECT_EQ(cam->transform().position(), settled);
}

TEST_F(OrbitCamera, TheLastEnabledOrbitCameraIsPublishedWithTouchSteeringOff) {
  EXPECT_EQ(game::camera_orbit::gc.get(), orbit);
  orbit->starttouch = true;
  orbit->iscamera_move = true;
  auto& second = world.create("cam2").add<game::camera_orbit>();
  EXPECT_EQ(game::camera_orbit::gc.get(), &second);
  orbit->set_enabled(false);
  // Enabling publishes the camera again and clears both flags set above, so whoever wants touch
  // steering must turn it on after enabling.
  orbit->set_enabled(true);
  EXPECT_EQ(game::camera_orbit::gc.get(), orbit);
  EXPECT_FALSE(orbit->starttouch);
  EXPECT_FALSE(orbit->iscamera_move);
}

TEST_F(OrbitCamera, SetZeroPutsTheCameraAtTheOrigin) {
  seconds(1);
  orbit->set_zero();
  // Checked without running a frame, as the next one would start easing the camera back to its
  // orbit.
  EXPECT_EQ(cam->transform().position(), eng::Vec3::zero());
  EXPECT_EQ(cam->transform().rotation(), eng::Quat::identity());
}

}  // namespace
