#pragma once
// A world with the game's scenes and car templates registered and a profile of
// its own, for tests that load a real scene by its build index and run it at
// the game's 60 frames a second; what a scene leaves behind in the process
// (the session, the race's result, the player's car, the touch controls) is
// cleared afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"

namespace test {

class SceneWorld : public ::testing::Test {
 protected:
  eng::PrefStore store;
  eng::World world;
  SceneWorld() {
    eng::set_current_prefs(&store);
    eng::Physics::gravity = {0, -9.81f, 0};
    game::register_templates(world);
    game::register_scenes(world);
  }
  ~SceneWorld() override {
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
    eng::set_current_prefs(nullptr);
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world.tick(1.0 / 60);
  }
};

}  // namespace test
