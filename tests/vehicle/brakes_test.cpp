// Brakes: a brake torque T on a rolling wheel passes at most T/r to the road,
// a brake too weak to lock the wheel leaves it turning, a strong one locks it
// and anti-lock frees it again; held brakes keep a standing wheel exactly still
// and a parked car from creeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/vehicle/tyre_model.h"
#include "engine/vehicle/wheel_collider.h"
#include "tests/vehicle/car_fixture.h"

namespace {

namespace tyre = eng::tyre;

constexpr float kDt = 0.02f;

// One corner of a 1150 kg hatchback: the quarter of the body this wheel carries
// moves under the tyre's force alone.
struct QuarterCar {
  tyre::WheelSpec spec;
  tyre::WheelState wheel;
  float mass = 1150.0f / 4;
  float v = 0;

  QuarterCar(float kmh, float brake_torque) {
    spec.radius = 0.31f;
    spec.inertia = 0.5f * 20 * spec.radius * spec.radius;
    spec.brake_torque = brake_torque;
    v = kmh / 3.6f;
    wheel.omega = v / spec.radius;
  }
  tyre::Result step() {
    const tyre::Result r = tyre::step(wheel, spec, {mass * 9.81f, v, 0, mass}, kDt);
    v += r.force_long / mass * kDt;
    return r;
  }
  // Brake torque the tyre can pass on at its peak grip.
  float lock_torque() const { return spec.forward.evaluate(spec.forward.extremum_slip) * mass * 9.81f * spec.radius; }
};

struct Rolling {
  float kmh;
  float brake_torque;  // N·m, below the tyre's lock torque (about 870 N·m)
};

void PrintTo(const Rolling& c, std::ostream* os) { *os << c.kmh << " km/h, " << c.brake_torque << " N·m"; }

class BrakeBelowLock : public ::testing::TestWithParam<Rolling> {};

TEST_P(BrakeBelowLock, PassesAtMostItsTorqueOverTheRadiusAndTheWheelKeepsTurning) {
  QuarterCar q(GetParam().kmh, GetParam().brake_torque);
  ASSERT_LT(GetParam().brake_torque, q.lock_torque());
  const float limit = GetParam().brake_torque / q.spec.radius;
  float most = 0;
  int steps = 0;
  // A quarter of a second, or until the car is down to a crawl.
  for (; steps < 12 && q.v > 0.3f; ++steps) {
    const tyre::Result r = q.step();
    EXPECT_LE(-r.force_long, limit * 1.001f) << "step " << steps;
    EXPECT_LE(r.force_long, 0.0f) << "brakes never push, step " << steps;
    EXPECT_GT(q.wheel.omega, 0.0f) << "locked at step " << steps;
    EXPECT_GT(r.slip_ratio, -q.spec.forward.extremum_slip) << "past the peak at step " << steps;
    most = std::max(most, -r.force_long);
  }
  ASSERT_GE(steps, 3);
  // Once the tyre has taken up its slip, the road gets nearly all the torque:
  // a little goes into slowing the wheel itself.
  EXPECT_GT(most, 0.9f * limit);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BrakeBelowLock,
                         ::testing::Values(Rolling{5, 100}, Rolling{5, 400}, Rolling{5, 800}, Rolling{20, 400},
                                           Rolling{50, 400}, Rolling{50, 800}, Rolling{120, 600}),
                         [](const auto& info) {
                           // "50kmh_400Nm".
                           return std::to_string(static_cast<int>(info.param.kmh)) + "kmh_" +
                                  std::to_string(static_cast<int>(info.param.brake_torque)) + "Nm";
                         });

TEST(Brakes, ATorquePastTheGripLocksTheWheelWithoutEverSpinningItBackwards) {
  QuarterCar q(50, 3000);
  const float peak = q.spec.forward.evaluate(q.spec.forward.extremum_slip) * q.mass * 9.81f;
  bool locked = false;
  for (int i = 0; i < 200 && q.v > 0.05f; ++i) {
    const tyre::Result r = q.step();
    EXPECT_GE(q.wheel.omega, 0.0f) << "step " << i;
    EXPECT_LE(-r.force_long, peak * 1.001f) << "step " << i;
    locked = locked || q.wheel.omega == 0.0f;
  }
  EXPECT_TRUE(locked);
  EXPECT_LT(q.v, 0.05f) << "stopped";
}

TEST(Brakes, HeldOnAStandingWheelKeepItAndTheCarExactlyStill) {
  for (const float motor : {0.0f, 300.0f, -300.0f}) {  // the engine pulling against the brake
    QuarterCar q(0, 1200);
    q.spec.motor_torque = motor;
    for (int i = 0; i < 100; ++i) {
      const tyre::Result r = q.step();
      ASSERT_EQ(q.wheel.omega, 0.0f) << "motor " << motor << ", step " << i;
      ASSERT_EQ(r.force_long, 0.0f) << "motor " << motor << ", step " << i;
      ASSERT_EQ(q.v, 0.0f) << "motor " << motor << ", step " << i;
    }
  }
}

TEST(Brakes, ACreepingWheelIsStoppedWithoutOvershoot) {
  QuarterCar q(0, 1200);
  q.v = 0.05f;
  q.step();
  EXPECT_EQ(q.wheel.omega, 0.0f);
  EXPECT_GE(q.v, 0.0f) << "never pushed backwards";
  EXPECT_LT(q.v, 1e-4f);
}

TEST(Brakes, InTheAirSlowTheSpinToZeroAndHoldIt) {
  tyre::WheelSpec spec;
  spec.brake_torque = 1000;
  for (const float start : {30.0f, -30.0f}) {
    tyre::WheelState w{start};
    for (int i = 0; i < 50; ++i) {
      const float before = w.omega;
      tyre::spin_free(w, spec, kDt);
      EXPECT_LE(std::fabs(w.omega), std::fabs(before));
      EXPECT_GE(w.omega * start, 0.0f) << "never reversed";
    }
    EXPECT_EQ(w.omega, 0.0f);
  }
}

// The whole car, rolling at 5 km/h on its four wheels with a light brake and
// no engine: it slows by no more than the brakes and the rolling resistance.
TEST(Brakes, ACarAtWalkingPaceSlowsByNoMoreThanItsBrakeTorque) {
  const eng::CarSpec spec = game::class_spec(game::CarClass::hatchback);
  test::CarOnGround d(spec);
  auto* ctl = d.ctl;
  d.run(1.0f);
  ctl->set_enabled(false);  // the test sets the wheel torques itself
  d.rb->set_velocity(d.car->transform().forward() * (5 / 3.6f));
  d.run(0.2f);  // the wheels spin up to the road

  const float torque = 150;  // per wheel
  for (const auto& w : ctl->wheels) {
    w.collider->motor_torque = 0;
    w.collider->brake_torque = torque;
  }
  const float v0 = ctl->speed();
  ASSERT_GT(v0, 1.0f);
  const int steps = 10;
  d.run(steps * kDt);
  const float decel = (v0 - ctl->speed()) / (steps * kDt);
  const float most = (4 * torque / spec.wheel_radius + spec.rolling_resistance * spec.mass * 9.81f) / spec.mass;
  EXPECT_LT(decel, most * 1.05f);
  EXPECT_GT(decel, 0.8f * 4 * torque / spec.wheel_radius / spec.mass);
  for (const auto& w : ctl->wheels) EXPECT_GT(w.collider->rpm(), 0.0f) << "still turning";
}

// Full brakes from 50 km/h: anti-lock lets every wheel roll again within a
// moment, the lightly loaded rear ones included.
TEST(Brakes, AntiLockKeepsNoWheelLockedThroughAHardStop) {
  for (const auto cls :
       {game::CarClass::hatchback, game::CarClass::sedan, game::CarClass::sports, game::CarClass::suv}) {
    test::CarOnGround d(game::class_spec(cls));
    auto* ctl = d.ctl;
    d.run(1.0f);
    d.rb->set_velocity(d.car->transform().forward() * (50 / 3.6f));
    d.run(0.2f);
    ctl->input.brake = 1;
    std::vector<int> locked_for(ctl->wheels.size(), 0);
    for (int i = 0; i < 200 && ctl->speed() > 3; ++i) {
      d.run(kDt);
      for (std::size_t k = 0; k < ctl->wheels.size(); ++k) {
        locked_for[k] = ctl->wheels[k].collider->rpm() == 0.0f ? locked_for[k] + 1 : 0;
        ASSERT_LT(locked_for[k], 10) << static_cast<int>(cls) << ": wheel " << k << " locked for 0.2 s at "
                                     << ctl->speed() << " m/s";
      }
    }
  }
}

// Under hard braking the weight goes onto the front wheels and the brake goes
// with it: each front wheel brakes harder than each rear one, by about the
// share of the weight it carries, and no wheel is asked for more than its tyre
// grips for at its peak.
TEST(Brakes, TheSplitFollowsTheWeightThrownForward) {
  for (const auto cls :
       {game::CarClass::hatchback, game::CarClass::sedan, game::CarClass::sports, game::CarClass::suv}) {
    test::CarOnGround d(game::class_spec(cls));
    auto* ctl = d.ctl;
    d.run(1.0f);
    d.rb->set_velocity(d.car->transform().forward() * (80 / 3.6f));
    d.run(0.2f);
    ctl->input.brake = 1;
    d.run(0.2f);  // the nose dips
    // Over the next half second, as anti-lock works each wheel.
    float front_brake = 0, rear_brake = 0, front_load = 0, rear_load = 0;
    for (int step = 0; step < 25; ++step) {
      d.run(kDt);
      for (const auto& w : ctl->wheels) {
        eng::WheelHit hit;
        ASSERT_TRUE(w.collider->get_ground_hit(hit));
        const eng::WheelFrictionCurve& f = w.collider->forward_friction;
        EXPECT_LE(w.collider->brake_torque, hit.force * f.evaluate(f.extremum_slip) * w.collider->radius * 1.2f)
            << static_cast<int>(cls) << ": past the tyre's peak";
        (w.steer ? front_brake : rear_brake) += w.collider->brake_torque;
        (w.steer ? front_load : rear_load) += hit.force;
      }
    }
    ASSERT_GT(front_load, rear_load * 1.2f) << static_cast<int>(cls) << ": the weight went forward";
    EXPECT_NEAR(front_brake / std::max(1.0f, rear_brake), front_load / rear_load, 0.35f * front_load / rear_load)
        << static_cast<int>(cls);
  }
}

// Held brakes on a car at rest: the handbrake in drive, and park with the engine
// pulling against it. The driver's input keeps the car awake, so it is
// the brakes, not sleep, that hold it.
struct Hold {
  const char* name;
  int drive_selector;
  eng::DriverInput input;
};

void PrintTo(const Hold& h, std::ostream* os) { *os << h.name; }

class HeldBrakes : public ::testing::TestWithParam<Hold> {};

TEST_P(HeldBrakes, KeepAParkedCarStill) {
  test::CarOnGround d(game::class_spec(game::CarClass::sedan));
  auto* ctl = d.ctl;
  auto* rb = d.rb;
  d.run(1.0f);
  ctl->set_drive_selector(GetParam().drive_selector);
  ctl->input = GetParam().input;
  d.run(0.5f);
  const eng::Vec3 held = d.car->transform().position();
  float fastest = 0;
  for (int i = 0; i < 200; ++i) {
    d.run(kDt);
    fastest = std::max(fastest, rb->velocity().length());
  }
  EXPECT_FALSE(rb->is_sleeping());
  EXPECT_LT(eng::distance(held, d.car->transform().position()), 2e-4f) << "creep";
  EXPECT_LT(fastest, 1e-3f) << "jitter";
  for (const auto& w : ctl->wheels) EXPECT_EQ(w.collider->rpm(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldBrakes,
                         ::testing::Values(Hold{"handbrake", 1, {0, 0, 0, 1}},
                                           Hold{"park_against_the_throttle", 0, {1, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
