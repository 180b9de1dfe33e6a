// Cars held on slopes: parking levels have ramps, so a car on its handbrake or
// in park must stay where it was left on any slope its tyres can grip, awake or
// asleep, and must still slide off one too steep for them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/vehicle/tyre_model.h"
#include "tests/vehicle/car_fixture.h"

namespace {

using eng::Vec3;
using game::CarClass;
using test::name_of;

constexpr float kDt = 0.02f;

enum class Hold { handbrake, park };
enum class Heading { nose_down, across };

// One wheel and its quarter of a car on a slope, the pull of gravity along it
// handed to the tyre: a braked wheel holds it along its heading, any wheel
// across it, both exactly, until the slope asks for more than the tyre's grip.
struct TyreOnSlope {
  float degrees;
  bool across;
  bool holds;
};

void PrintTo(const TyreOnSlope& t, std::ostream* os) { *os << t.degrees << (t.across ? " across" : " along"); }

class StaticGrip : public ::testing::TestWithParam<TyreOnSlope> {};

TEST_P(StaticGrip, HoldsTheWheelsShareStillOrLetsItSlide) {
  namespace tyre = eng::tyre;
  const float mass = 1150.0f / 4;
  tyre::WheelSpec spec;
  spec.radius = 0.31f;
  spec.brake_torque = GetParam().across ? 0.0f : 5000.0f;
  tyre::WheelState wheel;
  const float theta = GetParam().degrees / eng::kRadToDeg;
  const float pull = -9.81f * std::sin(theta);
  float v = 0;
  for (int i = 0; i < 250; ++i) {
    tyre::Contact c{mass * 9.81f * std::cos(theta), GetParam().across ? 0.0f : v, GetParam().across ? v : 0.0f, mass};
    (GetParam().across ? c.accel_lat : c.accel_long) = pull;
    const tyre::Result r = tyre::step(wheel, spec, c, kDt);
    v += (pull + (GetParam().across ? r.force_lat : r.force_long) / mass) * kDt;
    if (!GetParam().across) {
      ASSERT_EQ(wheel.omega, 0.0f) << "step " << i;
    }
  }
  if (GetParam().holds) {
    EXPECT_LT(std::fabs(v), 1e-5f);
  } else {
    EXPECT_LT(v, -1.0f) << "sliding down";
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, StaticGrip,
                         ::testing::Values(TyreOnSlope{0, false, true}, TyreOnSlope{15, false, true},
                                           TyreOnSlope{40, false, true}, TyreOnSlope{50, false, false},
                                           TyreOnSlope{15, true, true}, TyreOnSlope{40, true, true},
                                           TyreOnSlope{50, true, false}),
                         [](const auto& info) {
                           // "15deg_across", "40deg_along".
                           return std::to_string(static_cast<int>(info.param.degrees)) + "deg_" +
                                  (info.param.across ? "across" : "along");
                         });

// A ramp through the origin tilted about x (falling towards +z), and a car set
// down on it already held, so it never rolls off while it settles.
struct Ramp {
  eng::World world;
  eng::GameObject* car = nullptr;
  eng::CarController* ctl = nullptr;
  eng::Rigidbody* rb = nullptr;

  Ramp(CarClass cls, float degrees, Hold hold, Heading heading) {
    eng::Physics::gravity = {0, -9.81f, 0};
    const eng::Quat tilt = eng::Quat::angle_axis(degrees, Vec3::right());
    auto& ground = world.create("ramp");
    ground.transform().set_rotation(tilt);
    ground.add<eng::PlaneCollider>();
    car = &eng::build_car(world, "car", game::class_spec(cls));
    const float yaw = heading == Heading::across ? 90.0f : 0.0f;
    car->transform().set_position_and_rotation(tilt * Vec3{0, 1.2f, 0}, tilt * eng::Quat::angle_axis(yaw, Vec3::up()));
    car->get<eng::PlayerCarInput>()->set_enabled(false);  // the tests write the input record
    ctl = car->get<eng::CarController>();
    rb = car->get<eng::Rigidbody>();
    if (hold == Hold::handbrake) ctl->input.handbrake = 1;
    if (hold == Hold::park) ctl->set_drive_selector(0);
  }
  void run(float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) world.tick(kDt);
  }
  Vec3 position() const { return car->transform().position(); }
};

// Sleeping is a process-wide setting: each case sets its own and puts it back.
class SleepSetting {
 public:
  explicit SleepSetting(bool sleeping) : saved_(eng::Physics::sleep_time) {
    if (!sleeping) eng::Physics::sleep_time = 0;
  }
  ~SleepSetting() { eng::Physics::sleep_time = saved_; }
  SleepSetting(const SleepSetting&) = delete;
  SleepSetting& operator=(const SleepSetting&) = delete;

 private:
  float saved_;
};

using Parked = std::tuple<CarClass, int, Hold, Heading, bool>;  // class, degrees, hold, heading, sleeping

class ParkedOnASlope : public ::testing::TestWithParam<Parked> {};

TEST_P(ParkedOnASlope, StaysWithinACentimetreForFiveSeconds) {
  const auto [cls, degrees, hold, heading, sleeping] = GetParam();
  SleepSetting sleep(sleeping);
  Ramp r(cls, static_cast<float>(degrees), hold, heading);
  r.run(1.5f);  // settled on its springs
  const Vec3 held = r.position();
  r.run(5.0f);
  const float creep = eng::distance(held, r.position());
  RecordProperty("creep_mm", std::to_string(creep * 1000));
  EXPECT_LT(creep, 0.01f) << "crept " << creep * 1000 << " mm, " << (r.rb->is_sleeping() ? "asleep" : "awake")
                          << " at the end";
  if (!sleeping) {
    EXPECT_FALSE(r.rb->is_sleeping());
  }
}

std::string case_name(const ::testing::TestParamInfo<Parked>& info) {
  const auto [cls, degrees, hold, heading, sleeping] = info.param;
  return std::string(name_of(cls)) + "_" + std::to_string(degrees) + "deg_" +
         (hold == Hold::handbrake ? "handbrake" : "park") + (heading == Heading::across ? "_across" : "_nose_down") +
         (sleeping ? "_sleeping" : "_awake");
}

INSTANTIATE_TEST_SUITE_P(
    Slopes, ParkedOnASlope,
    ::testing::Combine(::testing::Values(CarClass::hatchback, CarClass::sedan, CarClass::sports, CarClass::suv),
                       ::testing::Values(0, 5, 10, 15), ::testing::Values(Hold::handbrake, Hold::park),
                       ::testing::Values(Heading::nose_down, Heading::across), ::testing::Bool()),
    case_name);

// Ten degrees past the slope whose tangent is the tyres' grip, even four braked
// wheels cannot hold the car: it goes down the ramp.
class TooSteep : public ::testing::TestWithParam<CarClass> {};

TEST_P(TooSteep, InParkTheCarSlidesDown) {
  SleepSetting sleep(true);
  const float grip = game::class_spec(GetParam()).grip;
  const float degrees = std::atan(grip) * eng::kRadToDeg + 10;
  Ramp r(GetParam(), degrees, Hold::park, Heading::nose_down);
  r.run(0.5f);
  const Vec3 from = r.position();
  r.run(3.0f);
  const Vec3 moved = r.position() - from;
  EXPECT_GT(moved.z, 1.0f) << degrees << " degrees: down the ramp";
  EXPECT_LT(moved.y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Classes, TooSteep,
                         ::testing::Values(CarClass::hatchback, CarClass::sedan, CarClass::sports, CarClass::suv),
                         [](const auto& info) { return std::string(name_of(info.param)); });

}  // namespace
