#pragma once
// A world with a fresh profile and the smallest player's car the lever and
// the triggers act on: a box body with a car controller, registered as the
// player's car.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/garage_screen/modification.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"

namespace tutorial_test {

class TutorialWorld : public ::testing::Test {
 protected:
  TutorialWorld() {
    eng::set_current_prefs(&store);
    eng::Input::instance().reset();
    eng::GameObject& c = world.create("car");
    c.set_tag("Player");
    c.transform().set_position({0, 1, 0});
    c.add<eng::BoxCollider>().size = {1.8f, 1.2f, 4};
    body = &c.add<eng::Rigidbody>();
    body->use_gravity = false;
    car = &c.add<eng::CarController>();
    eng::PlayerCarRegistry::register_player_car(*car, true);
  }
  ~TutorialWorld() override {
    eng::PlayerCarRegistry::clear();
    eng::Input::instance().reset();
    game::reset_session();
    game::Modification::car_index = 0;
    game::Modification::car_chosen = false;
    eng::set_current_prefs(nullptr);
  }

  void frame() { world.tick(1.0 / 60.0); }
  void run_seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
  }
  int pref(std::string_view key) const { return store.get_int(key); }
  // What the physics hands a trigger when the car drives into it.
  eng::Contact car_contact() {
    eng::Contact c;
    c.other_object = &car->game_object();
    c.other_root = &car->game_object();
    return c;
  }

  eng::PrefStore store;
  eng::World world;
  eng::CarController* car = nullptr;
  eng::Rigidbody* body = nullptr;
};

}  // namespace tutorial_test
