#pragma once
// A car of the garage's figures on flat ground, driven by the test through its
// input record, and the class names the parameterised cases are named by.
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"
#include "game/garage/car_templates.h"

namespace test {

inline const char* name_of(game::CarClass c) {
  switch (c) {
    case game::CarClass::hatchback: return "hatchback";
    case game::CarClass::sedan: return "sedan";
    case game::CarClass::sports: return "sports";
    case game::CarClass::suv: return "suv";
  }
  return "?";
}

struct CarOnGround {
  eng::World world;
  eng::GameObject* car = nullptr;
  eng::CarController* ctl = nullptr;
  eng::Rigidbody* rb = nullptr;

  // Dropped from 1.2 m above the origin: it lands on its wheels.
  explicit CarOnGround(const eng::CarSpec& spec) {
    eng::Physics::gravity = {0, -9.81f, 0};
    world.create("ground").add<eng::PlaneCollider>();
    car = &eng::build_car(world, "car", spec);
    car->transform().set_position({0, 1.2f, 0});
    ctl = car->get<eng::CarController>();
    rb = car->get<eng::Rigidbody>();
    car->get<eng::PlayerCarInput>()->set_enabled(false);  // the tests write the input record
  }
  void run(float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / 0.02f));
    for (int i = 0; i < steps; ++i) world.tick(0.02);
  }
  float kmh() const { return ctl->speed_kmh(); }
};

}  // namespace test
