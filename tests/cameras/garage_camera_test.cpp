// The garage camera: steady automatic turning, the finger drag's gain, pitch
// limits, the button's press and release, and its placement on the orbit.
#include <cmath>

#include "game/garage/garagecamer.h"
#include "tests/cameras/camera_fixture.h"

namespace {

// Shows a car to the garage camera and runs one frame so that start() has set the opening angles
// before a test begins. Input then goes through cam_press and the touch or mouse state, builds up
// a turning speed, and reaches the yaw and pitch that place the camera on its orbit. isdrag is on
// from the start because the camera stands still without it.
struct GarageCamera : test::CameraTest {
  eng::GameObject* shown = nullptr;
  eng::GameObject* cam = nullptr;
  game::garagecamer* gc = nullptr;
  void SetUp() override {
    CameraTest::SetUp();
    shown = &world.create("display_car");
    shown->transform().set_position({2, 0.5f, 3});
    cam = &world.create("garage_cam");
    gc = &cam->add<game::garagecamer>();
    gc->target = eng::Ref<eng::GameObject>(*shown);
    gc->isdrag = true;
    frame();  // start()
  }
  // Measures the signed change in yaw over n frames, so turning in reverse gives a negative
  // result.
  float yaw_gain_over(int n) {
    const float before = gc->rotationYAxis;
    frames(n);
    return gc->rotationYAxis - before;
  }
};

TEST_F(GarageCamera, StartsAtTheOpeningViewSixteenMetresOut) {
  EXPECT_EQ(game::garagecamer::gc.get(), gc);
  EXPECT_FLOAT_EQ(gc->rotationYAxis, -42);
  EXPECT_FLOAT_EQ(gc->rotationXAxis, 21);
  EXPECT_FLOAT_EQ(gc->distance, 16);
  frame();
  EXPECT_NEAR(eng::distance(cam->transform().position(), shown->transform().position()), 16, 1e-3f);
  const eng::Vec3 to_car = (shown->transform().position() - cam->transform().position()).normalized();
  EXPECT_GT(eng::dot(cam->transform().forward(), to_car), 0.9999f);
}

TEST_F(GarageCamera, ReleasedWithAutoRotationItTurnsAtASteadyRate) {
  struct Case {
    float speed;
    bool reverse;
  };
  // The cases run on one camera without a reset. The last begins with the forward turning speed of
  // the one before, so the settling frames must also shed that and reverse it.
  for (Case c : {Case{1, false}, Case{3, false}, Case{1, true}}) {
    gc->cam_press(true);
    // Releasing the button is what switches automatic rotation on, so each case presses and
    // releases first.
    gc->cam_press(false);
    EXPECT_TRUE(gc->autoRotateOn);
    gc->autoRotateSpeed = c.speed;
    gc->autoRotateReverse = c.reverse;
    frames(600);  // the speed settles where the gain and the decay balance
    const float first = yaw_gain_over(60);
    const float second = yaw_gain_over(60);
    // Equal gains over two successive seconds show that the speed has settled before its value is
    // checked.
    EXPECT_NEAR(first, second, 1e-3f * std::abs(first));
    // At balance the decay takes back each frame's gain a·dt, which is then
    // a fraction dt·smoothTime of the turning speed: a / smoothTime per frame.
    const float per_frame = c.speed / gc->smoothTime;
    EXPECT_NEAR(second, 60 * per_frame * (c.reverse ? -1 : 1), 0.01f) << "speed " << c.speed;
  }
}

TEST_F(GarageCamera, AnEightyPixelDragInOneFrameAddsOneDegreeOfTurningSpeed) {
  gc->cam_press(true);
  EXPECT_FLOAT_EQ(gc->xSpeed, 2);
  eng::Input::instance().begin_touch(0, {500, 500});
  // The touch needs a frame of its own to begin, so that the jump to 580 counts as a move of 80
  // pixels.
  frame();
  const float before = gc->rotationYAxis;
  eng::Input::instance().move_touch(0, {580, 500});
  frame();
  EXPECT_NEAR(gc->rotationYAxis - before, 1, 1e-5f);  // 80 · 0.125 · 2 · 0.05
}

TEST_F(GarageCamera, MouseAxesTurnItWhileTheButtonIsHeld) {
  gc->cam_press(true);
  eng::Input::instance().set_button(eng::PointerButton::left, true);
  eng::Input::instance().set_axis("Mouse X", 5);
  const float before = gc->rotationYAxis;
  frame();
  // The mouse axis skips the factor of 0.125 that pixels get: 5 · 2 · 0.05 = 0.5 degrees.
  EXPECT_NEAR(gc->rotationYAxis - before, 5 * 2 * 0.05f, 1e-5f);
}

TEST_F(GarageCamera, PitchIsHeldBetweenItsLimits) {
  gc->cam_press(true);
  eng::Input::instance().begin_touch(0, {500, 500});
  frame();
  eng::Vec2 at{500, 500};
  // The first drag goes 200 pixels a frame towards negative y and raises the pitch to 80. The
  // second goes 400 a frame the other way, as it has to cross the whole range down to -20.
  for (float dy : {-4000.0f, 8000.0f}) {
    for (int i = 0; i < 20; ++i) {
      at = at + eng::Vec2{0, dy / 20};
      eng::Input::instance().move_touch(0, at);
      frame();
    }
    EXPECT_FLOAT_EQ(gc->rotationXAxis, dy < 0 ? 80 : -20);
  }
}

TEST_F(GarageCamera, PressHandsTheCameraToTheFingerAndReleaseBackToAutoRotation) {
  // Both flags start opposite to what a press leaves, so the press has to change each of them.
  gc->isdrag = false;
  gc->autoRotateOn = true;
  gc->cam_press(true);
  EXPECT_TRUE(gc->camera_moving());
  EXPECT_TRUE(gc->isdrag);
  EXPECT_FALSE(gc->autoRotateOn);
  gc->cam_press(false);
  EXPECT_FALSE(gc->camera_moving());
  EXPECT_FLOAT_EQ(gc->xSpeed, 0);
  EXPECT_FLOAT_EQ(gc->ySpeed, 0);
  EXPECT_TRUE(gc->autoRotateOn);
}

TEST_F(GarageCamera, DoesNotMoveWithoutATargetOrWhileNotDragging) {
  frame();
  const eng::Vec3 placed = cam->transform().position();
  gc->autoRotateOn = true;
  // isdrag gates everything, automatic rotation included, which is why autoRotateOn is set here
  // and the camera still must not move.
  gc->isdrag = false;
  frames(30);
  EXPECT_EQ(cam->transform().position(), placed);
  // Turned on again so that only the missing target can hold the camera still.
  gc->isdrag = true;
  gc->target.reset();
  frames(30);
  EXPECT_EQ(cam->transform().position(), placed);
  // The yaw is untouched too, so no turn was saved up to be released later.
  EXPECT_FLOAT_EQ(gc->rotationYAxis, -42);
}

}  // namespace
