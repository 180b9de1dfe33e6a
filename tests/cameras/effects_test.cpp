// Suspension tuning, device tilt and camera shake.
#include <cmath>

#include "engine/vehicle/wheel_collider.h"
#include "game/effects/accelerometer_input.h"
#include "game/effects/easy_suspension.h"
#include "game/effects/shake_behavior.h"
#include "tests/cameras/camera_fixture.h"

namespace {

using Effects = test::CameraTest;

// Builds a car with one wheel whose suspension is tuned by the component on the car, with gravity
// off so that the body does not fall. The wheel's load share is set by hand to 300, a quarter of
// the car's 1200, because the spring and damper are computed from it. The remaining tests cover
// device tilt and shake, which need only a bare object or a static function.
struct Suspension : test::CameraTest {
  eng::GameObject* car = nullptr;
  eng::WheelCollider* wheel = nullptr;
  game::EasySuspension* tuner = nullptr;
  void SetUp() override {
    CameraTest::SetUp();
    car = &world.create("display_car");
    car->transform().set_position({0, 1, 0});
    car->add<eng::BoxCollider>().size = {1.8f, 1, 4};
    auto& body = car->add<eng::Rigidbody>();
    body.set_mass(1200);
    body.set_center_of_mass({0, -0.1f, 0});
    body.use_gravity = false;
    auto& w = world.create("wheel", car);
    w.transform().set_local_position({0.8f, -0.4f, 1.3f});
    wheel = &w.add<eng::WheelCollider>();
    wheel->radius = 0.3f;
    wheel->sprung_mass = 300;
    wheel->suspension_distance = 0.25f;
    tuner = &car->add<game::EasySuspension>();
  }
};

// The distance is load / (spring · target), the travel at which the spring carries its share: 300
// · 9.81 / (30000 · 0.5) = 0.196. A target of 0 would divide by zero, so the distance is then left
// as it was, as it is when setSuspensionDistance is off.
TEST_F(Suspension, SpringsFollowTheNaturalFrequencyAndDampingRatio) {
  struct Case {
    float target;
    bool set_distance;
    float distance;
  };
  // k = 10² · 300 = 30000; damper = 2 · 0.8 · √(30000 · 300) = 4800.
  for (Case c : {Case{0.5f, true, 300 * 9.81f / (30000 * 0.5f)}, Case{0.25f, true, 300 * 9.81f / (30000 * 0.25f)},
                 Case{0, true, 0.25f}, Case{0.5f, false, 0.25f}}) {
    // The tuner overwrites the distance, so it is restored for each case; otherwise the cases that
    // expect 0.25 would see the 0.392 of the case before them.
    wheel->suspension_distance = 0.25f;
    // Spring and damper start at 1, so the values checked below must come from the tuner, while
    // the target has to survive.
    wheel->suspension_spring = {1, 1, c.target};
    tuner->setSuspensionDistance = c.set_distance;
    frame();
    EXPECT_FLOAT_EQ(wheel->suspension_spring.spring, 30000);
    EXPECT_NEAR(wheel->suspension_spring.damper, 4800, 0.01f);
    EXPECT_FLOAT_EQ(wheel->suspension_spring.target_position, c.target);
    EXPECT_NEAR(wheel->suspension_distance, c.distance, 1e-5f) << "target " << c.target;
    // Centre of mass at -0.1, wheel at -0.4: 0.3 + radius 0.3 - shift 0.03.
    EXPECT_NEAR(wheel->force_app_point_distance, 0.57f, 1e-5f);
  }
}

TEST_F(Suspension, BrakeEventRetunesAtOnceAndAWheelWithoutSprungMassIsLeftAlone) {
  frame();
  tuner->naturalFrequency = 5;
  tuner->on_brake_suspen();
  // The stiffness goes with the square of the frequency: 5² · 300 = 7500, a quarter of the earlier
  // 30000, with no frame run in between.
  EXPECT_FLOAT_EQ(wheel->suspension_spring.spring, 25 * 300);
  auto& spare = world.create("spare", car).add<eng::WheelCollider>();
  // Recognisable values, so that any retuning of the spare wheel would show.
  spare.suspension_spring = {123, 45, 0.5f};
  tuner->on_brake_suspen();  // no physics step yet: its share is unknown
  EXPECT_FLOAT_EQ(spare.suspension_spring.spring, 123);
  EXPECT_EQ(game::EasySuspension::instance.get(), tuner);
}

// Each unit of acceleration turns the object by 10 degrees, with pitch taken from -y and yaw from
// x. Past a limit the value is not cut off but eased by dt · 0.5: yaw 0.3 moves towards 1 as 0.3 +
// 0.7 · 0.05 = 0.335, or 3.35 degrees.
TEST(AccelerometerTilt, PitchAndYawFromTheDeviceAcceleration) {
  struct Case {
    eng::Vec3 a;
    eng::Vec3 euler;
  };
  const float dt = 0.1f;  // easing factor 0.05
  const Case cases[] = {
      {{0, 0.5f, -1}, {-5, 0, 0}},  // tipped forward, below any limit
      {{0.3f, -0.5f, -1}, {5, 3, 0}},
      {{0.3f, -1, -1}, {10, 10 * (0.3f + 0.7f * 0.05f), 0}},  // pitched past 0.75: yaw eases towards 1
      {{0, 300, 0}, {10 * (-300 + 100 * 0.05f), 0, 0}},       // far past the top: eases towards -200
      {{-300, 0, 0}, {0, 10 * (-300 + 100 * 0.05f), 0}},
  };
  for (const Case& c : cases) {
    const eng::Vec3 e = game::AccelerometerInput::tilt_for(c.a, dt);
    EXPECT_NEAR(e.x, c.euler.x, 1e-3f) << c.a.x << "," << c.a.y;
    EXPECT_NEAR(e.y, c.euler.y, 1e-3f) << c.a.x << "," << c.a.y;
    EXPECT_FLOAT_EQ(e.z, 0);
  }
}

TEST_F(Effects, AccelerometerTurnsItsObject) {
  auto& o = world.create("tilted");
  o.add<game::AccelerometerInput>();
  // The pitch value of 0.3 is below 0.75, so no easing applies and the angles, 3 and 2 degrees, do
  // not depend on the frame's length.
  eng::Input::instance().set_acceleration({0.2f, -0.3f, -1});
  frame();
  const eng::Vec3 e = o.transform().euler_angles();
  EXPECT_NEAR(e.x, 3, 1e-3f);
  EXPECT_NEAR(e.y, 2, 1e-3f);
}

TEST_F(Effects, AShakeOfOneSecondEndsBackAtTheRememberedPosition) {
  auto& cam = world.create("cam");
  cam.transform().set_local_position({1, 2, 3});
  auto& shake = cam.add<game::ShakeBehavior>();
  shake.shakeMagnitude = 0.5f;
  shake.shakeDuration = 1;
  shake.dampingSpeed = 1;
  int shaken = 0;
  // One second is 60 frames; the other ten show that the object comes back and stays there.
  for (int i = 0; i < 70; ++i) {
    frame();
    const float off = eng::distance(cam.transform().local_position(), {1, 2, 3});
    EXPECT_LE(off, 0.5f + 1e-5f);
    shaken += off > 0;
  }
  // Subtracting 1/60 repeatedly may leave a tiny remainder or none, so the count can be off by one
  // frame.
  EXPECT_NEAR(shaken, 60, 1);  // one second of frames
  EXPECT_EQ(cam.transform().local_position(), (eng::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(shake.shakeDuration, 0);
}

TEST_F(Effects, AShakeCanMoveAnotherObjectAndRemembersItWhenEnabled) {
  auto& rig = world.create("rig");
  auto& cam = world.create("cam", &rig);
  cam.transform().set_local_position({0, 1, -2});
  auto& shake = rig.add<game::ShakeBehavior>();
  shake.set_enabled(false);
  shake.set_target(&cam);
  // The rest position is read on enabling, so the target has to be set before this call. The check
  // that follows runs without a frame in between.
  shake.set_enabled(true);
  EXPECT_EQ(shake.initial_position(), (eng::Vec3{0, 1, -2}));
  shake.shakeDuration = 0.1f;
  frame();
  EXPECT_NE(cam.transform().local_position(), (eng::Vec3{0, 1, -2}));
  EXPECT_EQ(rig.transform().local_position(), eng::Vec3::zero());
  // Eleven frames in all, about 0.18 s, outlast the shake of 0.1 s.
  frames(10);
  EXPECT_EQ(cam.transform().local_position(), (eng::Vec3{0, 1, -2}));
}

}  // namespace
