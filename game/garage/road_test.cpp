/*
 * Measures a car by simulating it: each run builds its own world with a plane and one car, drives
 * it through the input record and steps the physics by a fixed 0.02 s until a goal or a time cap
 * is reached. The runs share only the RoadTest they fill, each writing its own fields, so none
 * depends on another's result.
 */
#include "game/garage/road_test.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"

namespace game {
namespace {

constexpr float kStep = 0.02f;

// One car on an endless plane, settled on its wheels, driven through its input
// record.
struct TestTrack {
  eng::World world;
  eng::CarController* ctl = nullptr;
  eng::Rigidbody* body = nullptr;

  TestTrack(const eng::CarSpec& spec, eng::Surface ground) {
    eng::Physics::gravity = {0, -9.81f, 0};
    world.create("ground").add<eng::PlaneCollider>().surface = ground;
    eng::GameObject& car = eng::build_car(world, "car", spec);
    car.transform().set_position({0, spec.body_size.y, 0});
    ctl = car.get<eng::CarController>();
    body = car.get<eng::Rigidbody>();
    car.get<eng::PlayerCarInput>()->set_enabled(false);
    // 50 ticks let the car drop from its starting height and settle before a run touches the
    // throttle.
    run(1.0f);
  }
  void run(float seconds) {
    // Rounding keeps a quotient that lands just under a whole number from losing a tick.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) world.tick(kStep);
  }
  float kmh() const { return ctl->speed_kmh(); }
  eng::Vec3 position() const { return body->position(); }
};

// Full throttle until 100 km/h, then on until the speed stops climbing.
void acceleration(const eng::CarSpec& spec, eng::Surface ground, RoadTest& out) {
  TestTrack t(spec, ground);
  t.ctl->input.throttle = 1;
  constexpr float kLongest = 90;
  float seconds = 0;
  for (; seconds < kLongest && t.kmh() < 100; seconds += kStep) t.run(kStep);
  out.zero_to_100_s = seconds;
  float before = t.kmh();
  // The clock carries on from the first loop, so a car still under 100 at 90 s skips this one. A 5
  // s block that gains less than 0.5 km/h, say 180.0 to 180.3, ends the run.
  for (; seconds < kLongest; seconds += 5) {
    t.run(5);
    if (t.kmh() - before < 0.5f) break;
    before = t.kmh();
  }
  out.top_kmh = t.kmh();
}

void braking(const eng::CarSpec& spec, eng::Surface ground, RoadTest& out) {
  TestTrack t(spec, ground);
  t.ctl->input.throttle = 1;
  // 4500 ticks are 90 s; a car that never reaches 100 brakes from the speed it has.
  for (int i = 0; i < 4500 && t.kmh() < 100; ++i) t.run(kStep);
  t.ctl->input.throttle = 0;
  t.ctl->input.brake = 1;
  const eng::Vec3 from = t.position();
  for (int i = 0; i < 1000 && t.ctl->speed() > 0.1f; ++i) t.run(kStep);
  out.brake_100_m = eng::distance(from, t.position());
}

// Holds 70 km/h while the steering winds on over twelve seconds; the grip is
// the best half-second average of speed times yaw rate.
void cornering(const eng::CarSpec& spec, eng::Surface ground, RoadTest& out) {
  TestTrack t(spec, ground);
  constexpr float kTarget = 70;
  t.ctl->input.throttle = 1;
  for (int i = 0; i < 4500 && t.kmh() < kTarget; ++i) t.run(kStep);
  constexpr int kWindow = 25;
  float window = 0;
  int in_window = 0;
  constexpr float kWind = 12;
  for (float s = 0; s < kWind; s += kStep) {
    t.ctl->input.steer = std::min(1.0f, s / kWind);
    // 68 km/h gives 0.4 throttle, 65 or less gives full, 70 or more gives none.
    t.ctl->input.throttle = std::clamp((kTarget - t.kmh()) * 0.2f, 0.0f, 1.0f);
    t.run(kStep);
    // On a steady circle this product is the lateral acceleration: 20 m/s at 0.4 rad/s is 8 m/s²,
    // about 0.82 g.
    window += t.body->velocity().length() * std::fabs(t.body->angular_velocity().y);
    if (++in_window < kWindow) continue;
    out.grip_g = std::max(out.grip_g, window / kWindow / 9.81f);
    window = 0;
    in_window = 0;
  }
}

}  // namespace

RoadTest road_test(const eng::CarSpec& spec, eng::Surface ground) {
  RoadTest out;
  acceleration(spec, ground, out);
  braking(spec, ground, out);
  cornering(spec, ground, out);
  return out;
}

}  // namespace game
