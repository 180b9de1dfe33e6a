// Cars on flat ground: settling, acceleration, braking, turning, determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/wheel_collider.h"
#include "tests/vehicle/car_fixture.h"

namespace {

using eng::Vec3;
using game::CarClass;
using test::name_of;
using Drive = test::CarOnGround;

class EachClass : public ::testing::TestWithParam<CarClass> {};

TEST_P(EachClass, DroppedOnFlatGroundSettlesWithinASecondAndStaysStill) {
  Drive d(game::class_spec(GetParam()));
  d.run(1.0f);
  const Vec3 settled = d.car->transform().position();
  EXPECT_LT(d.rb->velocity().length(), 0.05f);
  d.run(5.0f);
  const Vec3 later = d.car->transform().position();
  EXPECT_LT(eng::distance(settled, later), 0.005f) << "creep";
  EXPECT_LT(d.rb->velocity().length(), 1e-3f) << "jitter";
  EXPECT_LT(d.rb->angular_velocity().length(), 1e-3f);
  for (const auto& w : d.ctl->wheels) EXPECT_TRUE(w.collider->is_grounded());
}

// Speed after 5 s of full throttle from rest, and stopping distance from 50 km/h.
struct Band {
  CarClass cls;
  float kmh_lo, kmh_hi;
  float stop_lo, stop_hi;
};

class ClassBands : public ::testing::TestWithParam<Band> {};

// The car starts at x = 0 and drives along z, so the final x is its sideways drift over the whole
// run.
TEST_P(ClassBands, FullThrottleForFiveSecondsReachesTheClassSpeedBand) {
  Drive d(game::class_spec(GetParam().cls));
  d.run(1.0f);
  d.ctl->input.throttle = 1;
  d.run(5.0f);
  EXPECT_GT(d.kmh(), GetParam().kmh_lo);
  EXPECT_LT(d.kmh(), GetParam().kmh_hi);
  EXPECT_NEAR(d.car->transform().position().x, 0, 0.5f) << "runs straight";
}

// Distance is measured in a straight line from where the brake goes on. The run-up has to reach 50
// km/h before braking, or the distance would be compared with a band meant for another speed.
TEST_P(ClassBands, StopsFromFiftyWithinTheClassDistanceBand) {
  Drive d(game::class_spec(GetParam().cls));
  d.run(1.0f);
  d.ctl->input.throttle = 1;
  // Single ticks keep the overshoot past 50 km/h to one tick's gain. The cap of 1000 ticks, 20 s,
  // ends the loop for a car that never gets there, and the assertion after it then fails.
  for (int i = 0; i < 1000 && d.kmh() < 50; ++i) d.run(0.02f);
  ASSERT_GE(d.kmh(), 50);
  d.ctl->input.throttle = 0;
  d.ctl->input.brake = 1;
  const Vec3 from = d.car->transform().position();
  int steps = 0;
  // The loop has to end just above standstill, because a brake still held at rest selects reverse
  // and the car would start backing away. Running out the 400 ticks, 8 s, counts as not stopping.
  for (; steps < 400 && d.ctl->speed() > 0.1f; ++steps) d.run(0.02f);
  const float distance = eng::distance(from, d.car->transform().position());
  EXPECT_LT(steps, 400) << "stopped";
  EXPECT_GT(distance, GetParam().stop_lo);
  EXPECT_LT(distance, GetParam().stop_hi);
  EXPECT_LT(d.ctl->gear(), 3);  // shifted back down
}

INSTANTIATE_TEST_SUITE_P(Classes, ClassBands,
                         ::testing::Values(Band{CarClass::hatchback, 50, 80, 10, 22},
                                           Band{CarClass::sedan, 55, 90, 10, 22},
                                           Band{CarClass::sports, 85, 125, 8, 18}, Band{CarClass::suv, 50, 80, 11, 25}),
                         [](const auto& info) { return std::string(name_of(info.param.cls)); });

// The box around the path gives the radius: width and depth are each a diameter, so their sum is
// four radii. A box of 10.4 m by 10.0 m gives 20.4 / 4 = 5.1 m.
TEST_P(EachClass, FullLockTurnsOnAPlausibleCircle) {
  Drive d(game::class_spec(GetParam()));
  d.run(1.0f);
  d.ctl->input.steer = 1;
  // Hold a walking-pace crawl: throttle on below 10 km/h, off above.
  float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
  for (int i = 0; i < 1000; ++i) {
    d.ctl->input.throttle = d.kmh() < 10 ? 0.4f : 0.0f;
    d.run(0.02f);
    // The first 5 s are left out, so the run-up from rest does not stretch the box. The 15 s left
    // cover about 42 m at 10 km/h, more than one lap of a 5 m circle, which is about 31 m round.
    if (i < 250) continue;
    const Vec3 p = d.car->transform().position();
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_z = std::min(min_z, p.z);
    max_z = std::max(max_z, p.z);
  }
  const float radius = ((max_x - min_x) + (max_z - min_z)) / 4;
  EXPECT_GT(radius, 3.5f);
  EXPECT_LT(radius, 9.0f);
  EXPECT_NEAR(max_x - min_x, max_z - min_z, 1.0f) << "a circle, not a spiral";
  EXPECT_GT(min_x, -1.5f) << "full right lock circles to the right";
}

// Off the throttle in gear, engine braking and rolling resistance slow the car
// the way a real one coasts: from 50 km/h to walking pace in ten to twenty-five
// seconds. Then it comes to rest, falls asleep and stays exactly where it is.
struct Coast {
  CarClass cls;
  float lo, hi;  // seconds from 50 to 10 km/h
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Coast; without it a failing case would print the struct's raw bytes.
void PrintTo(const Coast& c, std::ostream* os) { *os << name_of(c.cls); }

class Coasting : public ::testing::TestWithParam<Coast> {};

TEST_P(Coasting, FromFiftyToTenTakesTheClassTimeThenTheCarRestsExactlyStill) {
  Drive d(game::class_spec(GetParam().cls));
  d.run(1.0f);
  d.ctl->input.throttle = 1;
  for (int i = 0; i < 1000 && d.kmh() < 50; ++i) d.run(0.02f);
  ASSERT_GE(d.kmh(), 50);
  d.ctl->input.throttle = 0;
  float seconds = 0;
  float last = d.kmh();
  // The 40 s cap lies above every upper bound in the table, so a car that never slows to 10 km/h
  // fails the time check instead of looping on.
  for (; seconds < 40 && d.kmh() > 10; seconds += 0.02f) {
    d.run(0.02f);
    // The last throttle step still acts on the first step off it.
    if (seconds > 0.1f) {
      EXPECT_LE(d.kmh(), last + 0.05f) << "coasting never speeds up, at " << seconds << " s";
    }
    // Updated on the skipped ticks too, so the first checked tick is compared with the one just
    // before it.
    last = d.kmh();
  }
  EXPECT_GT(seconds, GetParam().lo);
  EXPECT_LT(seconds, GetParam().hi);
  EXPECT_NEAR(d.car->transform().position().x, 0, 0.5f) << "rolls straight";

  d.run(15);
  EXPECT_TRUE(d.rb->is_sleeping()) << "came to rest";
  const Vec3 parked = d.car->transform().position();
  const eng::Quat pose = d.car->transform().rotation();
  d.run(5);
  // Exact equality is meant here: a sleeping body should not be moved at all, so a tolerance would
  // hide slow creep.
  EXPECT_EQ(d.car->transform().position(), parked) << "no creep";
  EXPECT_EQ(d.car->transform().rotation(), pose) << "no jitter";
}

INSTANTIATE_TEST_SUITE_P(Classes, Coasting,
                         ::testing::Values(Coast{CarClass::hatchback, 14, 25}, Coast{CarClass::sedan, 14, 25},
                                           Coast{CarClass::sports, 10, 18}, Coast{CarClass::suv, 14, 25}),
                         [](const auto& info) { return std::string(name_of(info.param.cls)); });

INSTANTIATE_TEST_SUITE_P(Classes, EachClass,
                         ::testing::Values(CarClass::hatchback, CarClass::sedan, CarClass::sports, CarClass::suv),
                         [](const auto& info) { return std::string(name_of(info.param)); });

TEST(Driving, SportsCarIsQuickerAndGrippierThanAnSuv) {
  auto accel = [](CarClass c) {
    Drive d(game::class_spec(c));
    d.run(1.0f);
    d.ctl->input.throttle = 1;
    d.run(4.0f);
    return d.kmh();
  };
  EXPECT_GT(accel(CarClass::sports), accel(CarClass::suv) + 20);
  EXPECT_GT(game::class_spec(CarClass::sports).grip, game::class_spec(CarClass::suv).grip);
}

// Eight seconds of mixed input, starting while the car is still falling. Steering swings through a
// full left-right cycle about every 209 ticks, and the brake comes on for 10 ticks in every 97,
// overlapping the throttle from tick 97. The final position and rotation come back as seven
// floats.
std::vector<float> lap_run() {
  Drive d(game::class_spec(CarClass::sedan));
  std::vector<float> out;
  for (int i = 0; i < 400; ++i) {
    d.ctl->input.throttle = i > 50 ? 1.0f : 0.0f;
    d.ctl->input.steer = std::sin(static_cast<float>(i) * 0.03f);
    d.ctl->input.brake = (i % 97) < 10 ? 1.0f : 0.0f;
    d.run(0.02f);
  }
  Vec3 p = d.car->transform().position();
  eng::Quat q = d.car->transform().rotation();
  return {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
}

// Both runs share one process, so state leaking from the first world into the second would show up
// as a difference, as would any order or timing dependence. The floats are compared without
// tolerance.
TEST(Driving, TwoRunsWithTheSameInputsEndBitIdentical) {
  auto a = lap_run();
  auto b = lap_run();
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

// The brake pedal doubles as reverse once the car stands, which shows as a negative speed. Park is
// then selected while the car is still rolling backwards, with the throttle pressed against it.
TEST(Driving, BrakeAtAStandstillReversesAndParkHoldsTheCar) {
  Drive d(game::class_spec(CarClass::hatchback));
  d.run(1.0f);
  d.ctl->input.brake = 1;
  d.run(3.0f);
  EXPECT_TRUE(d.ctl->reversing());
  EXPECT_LT(d.ctl->speed(), -2.0f);
  d.ctl->input = {};
  d.ctl->set_drive_selector(0);
  d.ctl->input.throttle = 1;
  d.run(4.0f);
  EXPECT_LT(d.kmh(), 0.5f);
}

TEST(Driving, NoControlMeansNoDrive) {
  Drive d(game::class_spec(CarClass::sedan));
  d.run(1.0f);
  const float z0 = d.car->transform().position().z;
  d.ctl->can_control = false;
  d.ctl->input.throttle = 1;
  d.run(2.0f);
  EXPECT_NEAR(d.car->transform().position().z, z0, 0.01f);
}

// A car with its driver's foot on a pedal never sleeps, even when it cannot
// move; a parked car with no input does, and wakes when it is driven again
// or its wheels get a motor torque.
struct CarWake {
  const char* name;
  // A plain function pointer, so the table's lambdas cannot capture anything; they reach the car
  // through the argument.
  void (*drive)(Drive&);
};

void PrintTo(const CarWake& w, std::ostream* os) { *os << w.name; }

class CarSleep : public ::testing::TestWithParam<CarWake> {};

TEST_P(CarSleep, ThrottleKeepsItAwakeParkedItSleepsAndDrivingWakesIt) {
  Drive d(game::class_spec(CarClass::hatchback));
  d.run(1.0f);
  d.ctl->set_drive_selector(0);
  d.ctl->input.throttle = 1;
  d.run(4.0f);
  EXPECT_FALSE(d.rb->is_sleeping()) << "throttle held in park";
  EXPECT_LT(d.kmh(), 0.5f);
  d.ctl->input = {};
  d.run(1.5f);
  // Sleep has to be certain here, otherwise the later awake check would pass without anything
  // having woken the car.
  ASSERT_TRUE(d.rb->is_sleeping()) << "parked with no input";
  const Vec3 parked = d.car->transform().position();

  // Drive is selected before the callback, because the wheel torque case switches the controller
  // off.
  d.ctl->set_drive_selector(1);
  GetParam().drive(d);
  d.run(1.0f);
  EXPECT_FALSE(d.rb->is_sleeping());
  EXPECT_GT(d.car->transform().position().z, parked.z + 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Wakes, CarSleep,
                         ::testing::Values(CarWake{"throttle", [](Drive& d) { d.ctl->input.throttle = 0.5f; }},
                                           CarWake{"wheel_torque",
                                                   [](Drive& d) {
                                                     // With the controller off, the wheels keep the
                                                     // torques last written to them, so the park brake
                                                     // has to be cleared by hand before the motor torque
                                                     // can move the car.
                                                     d.ctl->set_enabled(false);  // the wheels alone
                                                     for (auto& w : d.ctl->wheels) {
                                                       w.collider->brake_torque = 0;  // off the park brake
                                                       if (w.power) w.collider->motor_torque = 400;
                                                     }
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A display car (the lobby's, the result's) is made kinematic before it is
// ever simulated: its wheels stay on it instead of at the world's origin.
TEST(DisplayCar, AKinematicCarKeepsItsWheelsOnIt) {
  Drive d(game::class_spec(game::CarClass::sedan));
  // Far enough out to tell the outcomes apart: a wheel left at the origin would be about 14 m from
  // the car, well beyond the 3 m allowed. No tick may run before the body turns kinematic, since
  // that is the case under test.
  d.car->transform().set_position({12, 1.2f, -7});
  d.rb->set_kinematic(true);
  d.run(0.2f);
  ASSERT_FALSE(d.ctl->wheels.empty());
  for (const auto& w : d.ctl->wheels) {
    ASSERT_TRUE(w.visual);
    const Vec3 at = w.visual->transform().position();
    EXPECT_LT((at - d.car->transform().position()).length(), 3.0f)
        << "a wheel at (" << at.x << ", " << at.y << ", " << at.z << ")";
  }
}

}  // namespace

namespace {

// Launch control holds each driven wheel at what its tyre grips for: a sports
// car from rest at full throttle never asks a wheel for more, and it is going
// faster after a second than with traction control's cut.
TEST(LaunchControl, PullsAtTheGripAndLaunchesHarderThanTheCut) {
  float after_a_second[2] = {0, 0};
  for (const bool launch : {false, true}) {
    eng::CarSpec spec = game::class_spec(game::CarClass::sports);
    spec.launch_control = launch;
    test::CarOnGround d(spec);
    d.run(1.0f);
    d.ctl->input.throttle = 1;
    for (int step = 0; step < 50; ++step) {
      d.run(0.02f);
      if (!launch) continue;
      for (const auto& w : d.ctl->wheels) {
        eng::WheelHit hit;
        if (!w.power || !w.collider->get_ground_hit(hit)) continue;
        const eng::WheelFrictionCurve& f = w.collider->forward_friction;
        EXPECT_LE(w.collider->motor_torque, hit.force * f.evaluate(f.extremum_slip) * w.collider->radius * 1.01f);
      }
    }
    after_a_second[launch ? 1 : 0] = d.kmh();
  }
  EXPECT_GT(after_a_second[1], after_a_second[0] * 1.06f)
      << "cut: " << after_a_second[0] << " km/h, launch control: " << after_a_second[1] << " km/h";
}

}  // namespace
