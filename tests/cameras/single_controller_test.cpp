// The stand-alone car: its input from the axes and buttons, torques and
// steering per physics step, the brake dive and a drive on flat ground.
#include <vector>

#include "engine/vehicle/wheel_collider.h"
#include "game/garage/single_controller.h"
#include "tests/cameras/camera_fixture.h"

namespace {

// Builds one driveable car in a test world and checks what its controller writes to the wheel
// colliders. SetUp links the interior, rigidbody, wheels, steered objects and visible meshes, then
// runs a frame so that both components start before a test begins. Input then comes either from
// the axes and keys, which need frames to take effect, or from the interior's button methods,
// whose results are read straight after the call. Direction and engine state are statics that
// outlive the world, so each test begins by resetting them.
struct StandAloneCar : test::CameraTest {
  eng::GameObject* car = nullptr;
  game::interior* in = nullptr;
  game::SingleController* ctl = nullptr;
  std::vector<eng::WheelCollider*> wheels;
  std::vector<eng::GameObject*> steer_objects;
  std::vector<eng::GameObject*> meshes;

  void SetUp() override {
    CameraTest::SetUp();
    game::interior::direction = 1;
    game::interior::engine_state = false;
    world.create("ground").add<eng::PlaneCollider>();
    car = &world.create("single_car");
    car->transform().set_position({0, 0.9f, 0});
    car->add<eng::BoxCollider>().size = {1.6f, 0.8f, 3.6f};
    auto& body = car->add<eng::Rigidbody>();
    body.set_mass(900);
    in = &car->add<game::interior>();
    ctl = &car->add<game::SingleController>();
    ctl->s = eng::Ref<game::interior>(*in);
    ctl->rig = eng::Ref<eng::Rigidbody>(body);
    ctl->brakestrenght = 3;
    const eng::Vec3 mounts[] = {
        {-0.75f, -0.3f, 1.3f}, {0.75f, -0.3f, 1.3f}, {-0.75f, -0.3f, -1.3f}, {0.75f, -0.3f, -1.3f}};
    // The order of the mounts matters: wheels 0 and 1 sit at z 1.3, in front, and wheels 2 and 3
    // at the rear. The steering and brake dive tests rely on these indices.
    for (int i = 0; i < 4; ++i) {
      auto& o = world.create("wheel" + std::to_string(i), car);
      o.transform().set_local_position(mounts[i]);
      auto& w = o.add<eng::WheelCollider>();
      w.radius = 0.32f;
      wheels.push_back(&w);
      ctl->throttlewheel.emplace_back(w);
      auto& mesh = world.create("mesh", &o);
      meshes.push_back(&mesh);
      ctl->wheelmeshes.emplace_back(mesh);
      // Only the front pair is steered, so the rear wheels get throttle and brake but should keep
      // a steer angle of 0.
      if (i < 2) {
        steer_objects.push_back(&o);
        ctl->steerwheel.emplace_back(o);
      }
    }
    frame();  // start(): both publish themselves
  }
  void TearDown() override {
    CameraTest::TearDown();
    game::interior::direction = 1;
  }
  void set_axes(float vertical, float horizontal) {
    eng::Input::instance().set_axis("Vertical", vertical);
    eng::Input::instance().set_axis("Horizontal", horizontal);
  }
  // Physics runs on its own fixed step, so one rendered frame may contain none. Three frames at 60
  // a second last 50 ms, which leaves room for at least two steps of 20 ms.
  void physics_frames(int n = 3) { frames(n); }  // enough for at least one fixed step
};

TEST_F(StandAloneCar, BothPublishThemselvesWhenStarted) {
  EXPECT_EQ(game::interior::instance.get(), in);
  EXPECT_EQ(game::SingleController::instance.get(), ctl);
}

struct TorqueCase {
  const char* what;
  float vertical;
  bool brake_key;
  bool autodrive;
  float motor;
  float brake;
};

TEST_F(StandAloneCar, DrivenWheelTorquesFollowThrottleBrakeAndAutoDrive) {
  // The rows run in this order on the same car and build on each other. The third row expects the
  // 1200 of brake torque that the second one left behind, and the fourth shows throttle clearing
  // it, so moving a row changes what the next should find.
  const TorqueCase cases[] = {
      {"half throttle", 0.5f, false, false, 500, 0},
      {"braking drops the motor", 1, true, false, 0, 1200},
      {"neither keeps the brake as it was", 0, false, false, 0, 1200},
      {"throttle releases the brake", -1, false, false, -1000, 0},
      {"auto drive holds full throttle", 0, false, true, 1000, 0},
  };
  for (const TorqueCase& c : cases) {
    set_axes(c.vertical, 0);
    // The key is written for every row, false included, so a brake held in one row is let go in
    // the next.
    eng::Input::instance().set_key("Escape", c.brake_key);
    ctl->isautodrive = c.autodrive;
    physics_frames();
    for (eng::WheelCollider* w : wheels) {
      EXPECT_FLOAT_EQ(w->motor_torque, c.motor) << c.what;
      EXPECT_FLOAT_EQ(w->brake_torque, c.brake) << c.what;
    }
  }
}

TEST_F(StandAloneCar, SteeringTurnsTheSteeredWheelsAndTheirObjects) {
  for (float steer : {1.0f, -0.5f, 0.0f}) {
    set_axes(0, steer);
    physics_frames();
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(wheels[static_cast<std::size_t>(i)]->steer_angle, 30 * steer);
      // The object's angle may be reported as 345 where the collider holds -15, the value for a
      // steer of -0.5. Taking the difference from 0 brings both into the same signed range.
      EXPECT_NEAR(eng::delta_angle(0, steer_objects[static_cast<std::size_t>(i)]->transform().local_euler_angles().y),
                  30 * steer, 1e-3f);
    }
    EXPECT_FLOAT_EQ(wheels[2]->steer_angle, 0);
  }
}

TEST_F(StandAloneCar, BrakeButtonDivesTheNoseAndReleaseLevelsIt) {
  // No frame runs between the press and the checks, so the springs must change within the call
  // itself. The front targets go from 0.5 to 0.55 and the rear ones to 0.48.
  in->brake_input(true);
  EXPECT_FLOAT_EQ(wheels[0]->suspension_spring.target_position, 0.55f);
  EXPECT_FLOAT_EQ(wheels[1]->suspension_spring.target_position, 0.55f);
  EXPECT_FLOAT_EQ(wheels[2]->suspension_spring.target_position, 0.48f);
  EXPECT_FLOAT_EQ(wheels[3]->suspension_spring.target_position, 0.48f);
  // Read while the brake is still pressed: releasing it must level the target position and leave
  // the stiffness as it is.
  const float spring = wheels[0]->suspension_spring.spring;
  in->brake_input(false);
  for (eng::WheelCollider* w : wheels) EXPECT_FLOAT_EQ(w->suspension_spring.target_position, 0.5f);
  EXPECT_FLOAT_EQ(wheels[0]->suspension_spring.spring, spring);
}

TEST_F(StandAloneCar, DirectionStaysForwardUntilTheEngineIsStarted) {
  // With the engine off this call must change nothing, so the race button still gives +1. Once the
  // engine runs, the same call flips the direction and the same button gives -1.
  in->revers_direction();
  EXPECT_EQ(game::interior::direction, 1);
  in->race_input(true);
  EXPECT_FLOAT_EQ(in->throttle, 1);
  in->race_input(false);
  EXPECT_FLOAT_EQ(in->throttle, 0);
  game::interior::engine_state = true;
  in->revers_direction();
  in->race_input(true);
  EXPECT_FLOAT_EQ(in->throttle, -1);
  game::interior::engine_state = false;
}

TEST_F(StandAloneCar, ArrowButtonsSetTheSteeringUntilTheNextFrameReadsTheAxes) {
  in->steer_input_right(true);
  EXPECT_FLOAT_EQ(in->steer, 1);
  // Left is pressed while right is still down: the latest press wins, and letting go sets 0
  // instead of returning to the button still held.
  in->steer_input_left(true);
  EXPECT_FLOAT_EQ(in->steer, -1);
  in->steer_input_left(false);
  EXPECT_FLOAT_EQ(in->steer, 0);
  in->steer_input_right(true);
  frame();
  EXPECT_FLOAT_EQ(in->steer, 0);  // the axis replaced it
}

TEST_F(StandAloneCar, AutoDriveCarriesItForwardOnFlatGroundWithWheelsSpinning) {
  // The wheel centres start at 0.9 - 0.3 = 0.6 with a radius of 0.32, so the car first has to drop
  // onto its wheels. Driving off at once would mix the fall into the distance measured.
  seconds(1);  // settle
  ctl->isautodrive = true;
  seconds(3);
  const float z = car->transform().position().z;
  EXPECT_GT(z, 3);
  EXPECT_NEAR(car->transform().position().x, 0, 0.5f);
  // Rolling forwards spins the visible wheels forwards about their axles.
  const eng::Quat before = meshes[2]->transform().local_rotation();
  const float v = ctl->rig->velocity().length();
  frames(3);  // two physics steps at 60 frames a second and 50 steps
  const eng::Quat after = meshes[2]->transform().local_rotation();
  const eng::Quat step = before.inverse() * after;
  // A quaternion and its negative describe the same rotation. The product of x and w has the same
  // sign for both, while x alone could come out either way.
  EXPECT_GT(step.x * step.w, 0);  // a positive turn about x
  // The least turn accepted grows with the speed read before the frames: at a speed of 10 it is
  // about 15.9.
  EXPECT_GT(eng::angle_between(before, after), v / 0.62831855f);
}

}  // namespace
