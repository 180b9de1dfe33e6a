#pragma once
// A parking scene built in a fresh world with a fresh profile, and ways to hit
// things with the player's car the way the physics reports it.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/career/parking_collisions.h"
#include "game/career/parking_game_controller.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"

namespace parking_test {

class ParkingLevel : public ::testing::Test {
 protected:
  ParkingLevel() {
    eng::set_current_prefs(&store);
    eng::Input::instance().reset();
    eng::VehicleTouchControls::reset();
    game::register_templates(world);
    game::register_scenes(world);
  }
  ~ParkingLevel() override {
    game::reset_session();
    eng::PlayerCarRegistry::clear();
    eng::VehicleTouchControls::reset();
    eng::set_current_prefs(nullptr);
  }
  // Opens level `level_num` of scene `scene` as the menu's loader would.
  void open(int scene, int level_num) {
    game::SessionState::scene_num = scene;
    game::SessionState::level_num = level_num;
    world.load_scene_now(scene);
    gc = game::GameController::gamecontrol.get();
    ASSERT_NE(gc, nullptr);
    car = gc->player.get();
    ASSERT_NE(car, nullptr);
    run_seconds(0.1);
  }
  void run_seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.tick(1.0 / 60.0);
  }
  eng::GameObject& thing(const char* name, const char* tag = "Untagged") {
    eng::GameObject& o = world.create(name);
    o.set_tag(tag);
    return o;
  }
  // What the physics hands the car's components when it touches `other`.
  void hit(eng::GameObject& other) {
    eng::Contact c;
    c.other_object = &other;
    c.other_root = &other;
    car->get<game::Collision_Check>()->on_collision_enter(c);
  }
  // The car enters the level's parking spot (hidden or not).
  void park() {
    eng::Contact c;
    c.other_object = car;
    c.other_root = car;
    const auto& levels = gc->environment.empty() ? gc->new_levels : gc->environment;
    eng::GameObject* level = levels[static_cast<std::size_t>(gc->level)].get();
    ASSERT_NE(level, nullptr);
    auto* finish = level->get_in_children<game::Finish_Script>(true);
    ASSERT_NE(finish, nullptr);
    finish->on_trigger_enter(c);
  }

  eng::Application app;  // the level's loader asks it for the device's memory
  eng::PrefStore store;
  eng::World world;
  game::GameController* gc = nullptr;
  eng::GameObject* car = nullptr;
};

}  // namespace parking_test
