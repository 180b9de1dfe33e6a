// The chase camera behind a car: field of view by speed, height at rest and at
// speed, swinging to the front when backing up fast, and the sideways lean.
#include <cmath>

#include "engine/media/camera.h"
#include "game/garage/came.h"
#include "tests/cameras/camera_fixture.h"

namespace {

// Places a weightless car at (0, 1, 0) with a chase camera behind and above it, then drives the
// car by setting its velocity and reads where the camera ends up. Positions are judged in the
// car's frame, where negative z is behind. The camera takes its speed from the car's rigid body,
// so tests steer it through drive_at rather than by moving the car.
struct ChaseCamera : test::CameraTest {
  eng::GameObject* car = nullptr;
  eng::GameObject* cam = nullptr;
  game::came* chase = nullptr;
  void SetUp() override {
    CameraTest::SetUp();
    car = &floating_car();
    cam = &world.create("cam");
    cam->transform().set_position({0, 3, -7});
    cam->add<eng::Camera>();
    chase = &cam->add<game::came>();
    chase->follow_car(*car);
  }
  // The velocity is written again before each frame so that nothing in the simulation can wear it
  // down. The frame count is truncated: 0.05 s gives 3 frames.
  void drive_at(eng::Vec3 velocity, float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      body_of(*car).set_velocity(velocity);
      frame();
    }
  }
  float fov() const { return cam->get<eng::Camera>()->field_of_view; }
  // Where the camera sits in the car's frame.
  eng::Vec3 camera_in_car_frame() const {
    return car->transform().inverse_transform_point(cam->transform().position());
  }
};

TEST_F(ChaseCamera, AtRestSitsBehindAtCarHeightPlusOneWithTheNarrowestView) {
  drive_at({}, 8);
  EXPECT_FLOAT_EQ(fov(), 50);
  EXPECT_NEAR(cam->transform().position().y, car->transform().position().y + 1, 0.01f);
  const eng::Vec3 local = camera_in_car_frame();
  EXPECT_NEAR(local.z, -6, 0.05f);
  EXPECT_NEAR(local.x, 0, 0.05f);
}

struct FovCase {
  float speed;
  float fov;
};

TEST_F(ChaseCamera, FieldOfViewWidensWithSpeedUpToFiftyUnitsPerSecond) {
  // The view is 50 + 0.4 · |speed|, capped at 70: 25 gives 60, 80 would give 82 but stays at 70,
  // and backing at 30 gives 62.
  const FovCase cases[] = {{0, 50}, {10, 54}, {25, 60}, {50, 70}, {80, 70}, {-30, 62}};
  for (const FovCase& c : cases) {
    // Three frames are enough because the view follows the speed directly instead of easing
    // towards it.
    drive_at({0, 0, c.speed}, 0.05f);
    EXPECT_NEAR(fov(), c.fov, 1e-3f) << "speed " << c.speed;
  }
}

TEST_F(ChaseCamera, AtSpeedRisesToTheFullHeight) {
  drive_at({0, 0, 20}, 8);  // |v| · 3 / 20 ≥ 1: no drop left
  EXPECT_NEAR(cam->transform().position().y, car->transform().position().y + 2, 0.02f);
}

struct ReverseCase {
  float backing_speed;
  bool faces_front;
};

TEST_F(ChaseCamera, BackingUpFasterThanTenThirdsSwingsRoundToTheCarsFront) {
  // The two speeds lie on either side of 10 / 3, about 3.33.
  for (ReverseCase c : {ReverseCase{4, true}, ReverseCase{3, false}}) {
    // Both cases share one car and camera. The first leaves the camera in front of the car, so
    // everything is put back behind it before the second.
    car->transform().set_position({0, 1, 0});
    cam->transform().set_position({0, 3, -7});
    cam->transform().set_rotation(eng::Quat::identity());
    drive_at({0, 0, -c.backing_speed}, 10);
    const eng::Vec3 local = camera_in_car_frame();
    const float facing = eng::dot(cam->transform().forward(), car->transform().forward());
    if (c.faces_front) {
      EXPECT_GT(local.z, 5.5f) << "backing at " << c.backing_speed;
      EXPECT_LT(facing, -0.9f);
    } else {
      EXPECT_LT(local.z, -5.5f) << "backing at " << c.backing_speed;
      EXPECT_GT(facing, 0.9f);
    }
  }
}

TEST_F(ChaseCamera, LeansAgainstASidewaysSlideButNeverPastTenDegrees) {
  drive_at({15, 0, 0}, 5);  // sliding to the car's right
  // The stored tilt goes past the limit; only the roll put on the camera is held to 10 degrees.
  EXPECT_NEAR(chase->tilt_angle(), -15, 0.5f);
  const float roll = cam->transform().euler_angles().z;
  // delta_angle gives the signed shortest turn, so a roll read back as 350 counts as -10.
  EXPECT_NEAR(eng::delta_angle(0, roll), -10, 0.01f);
}

TEST_F(ChaseCamera, DoesNothingWithoutACar) {
  auto& lone = world.create("lone");
  lone.transform().set_position({1, 2, 3});
  // A view of 33 is below the chase camera's minimum of 50, so a single working frame would show.
  lone.add<eng::Camera>().field_of_view = 33;
  lone.add<game::came>();
  frames(30);
  EXPECT_EQ(lone.transform().position(), (eng::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(lone.get<eng::Camera>()->field_of_view, 33);
}

TEST_F(ChaseCamera, FollowsTheCarItIsPointedAtByTheRegistry) {
  auto& other = floating_car({50, 1, 50}, 90);
  eng::CarFollower& follower = *chase;
  follower.follow_car(other);
  drive_at({}, 8);
  // The resting place is 6 behind and 1 above the car, about 6.1 away, which leaves some slack
  // under 7.
  EXPECT_LT(eng::distance(cam->transform().position(), other.transform().position()), 7);
  EXPECT_EQ(chase->playerRigid.get(), other.get<eng::Rigidbody>());
}

}  // namespace
