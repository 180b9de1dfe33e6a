#pragma once
// Brings a race car to the end of its lap the way it drives there, for the race
// scenes' tests: over the route's halfway line and then onto the finish line,
// each time from before the line, a few world frames at each step so the
// triggers see it come and go. The car is left on the finish line, standing.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/lap_gate.h"

namespace test {

// Stands `car` `metres` past `line` along the race direction, at the line's height, still.
inline void stand_by(eng::GameObject& car, const eng::GameObject& line, float metres) {
  auto* body = car.get<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  const eng::Transform& t = line.transform();
  body->teleport(t.position() + t.forward() * metres, t.rotation());
  body->set_velocity({});
}

// `finish_line` is the finish's trigger; `tick` runs one world frame.
template <class Tick>
void finish_lap(eng::World& world, eng::GameObject& car, const eng::GameObject& finish_line, Tick tick) {
  auto* gate = world.find_first<game::HalfwayGate>();
  ASSERT_NE(gate, nullptr) << "the route has a halfway line";
  // A trigger may hear of a car's leaving a few physics steps late.
  auto step = [&](const eng::GameObject& line, float metres, int frames) {
    stand_by(car, line, metres);
    for (int i = 0; i < frames; ++i) tick();
  };
  for (float metres : {-8.0f, 0.0f, 8.0f}) step(gate->game_object(), metres, 10);
  ASSERT_TRUE(gate->passed(car)) << "the car went over the halfway line";
  step(finish_line, -8, 10);
  step(finish_line, -2.5f, 5);
}

}  // namespace test
