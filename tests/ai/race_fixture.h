#pragma once
// A world holding one race track, a race manager and the computer's car on the
// computer's grid slot, stepped at the physics rate.
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ai_vehicle.h"
#include "game/ai/computer_car.h"
#include "game/garage/car_templates.h"
#include "game/profile/session_state.h"
#include "game/scenes/race_track_builder.h"

namespace test {

inline constexpr int kComputerCar = 6;  // the sedan the computer drives

struct ComputerOnTrack {
  eng::World world;
  game::BuiltTrack track;
  game::AiManager* manager = nullptr;
  eng::GameObject* car = nullptr;
  game::AIVehicle* driver = nullptr;

  // In the ladder (an odd level drives waypoints_11), on `difficulty`, along the
  // track's centre line (lane 0) or the lane to its right (1).
  ComputerOnTrack(int track_index, const std::string& difficulty, int lane = 0) {
    game::reset_session();
    game::SessionState::isofflinemode = true;
    game::SessionState::ai_level_no = 5;
    game::SessionState::ai_difficluty = difficulty;
    eng::Physics::gravity = {0, -9.81f, 0};
    track = game::build_race_track(world, track_index);
    manager = &world.create("AiManager").add<game::AiManager>();
    game::SessionState::ai_difficluty = difficulty;  // over the level's own, which the manager wrote
    car = &game::build_roster_car(world, game::car_templates()[kComputerCar]);
    driver = &game::drive_by_computer(*car);
    for (eng::GameObject* wp : track.lines[lane]) driver->waypoints_11.push_back(eng::Ref<eng::GameObject>(*wp));
    const eng::Transform& start = track.root->children()[1]->transform();
    car->get<eng::Rigidbody>()->teleport(start.position(), start.rotation());
  }
  ~ComputerOnTrack() { game::reset_session(); }

  void run(float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / 0.02f));
    for (int i = 0; i < steps; ++i) world.tick(0.02);
  }
  // Metres from the centre line, across the ground.
  float off_centre() const {
    const eng::Vec3 p = car->transform().position();
    float best = 1e9f;
    for (const game::LinePoint& lp : track.line.points) {
      const float dx = lp.position.x - p.x, dz = lp.position.z - p.z;
      best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
  }
};

}  // namespace test
