#pragma once
// A world standing in a race scene of the chosen build index (built empty), a
// preference store, and cars that are only what the props look at: a root with
// a tag and a body collider with a tag of its own.
#include <gtest/gtest.h>

#include "engine/app/config.h"
#include "engine/app/current_config.h"
#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/online/online_seat.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "platform/platform_config.h"

namespace test {

// The platform's settings as the game's configuration, current while it lives
// (network.reachable and the rest, so a test can change them).
struct PlatformConfig {
  eng::ConfigSchema schema = [] {
    eng::ConfigSchema s;
    platform::add_platform_config(s);
    return s;
  }();
  eng::Config config{schema};
  PlatformConfig() { eng::set_current_config(&config); }
  ~PlatformConfig() { eng::set_current_config(nullptr); }
  PlatformConfig(const PlatformConfig&) = delete;
  PlatformConfig& operator=(const PlatformConfig&) = delete;
};

class PropsFixture : public ::testing::Test {
 protected:
  eng::PrefStore store;
  eng::World world;

  PropsFixture() {
    eng::set_current_prefs(&store);
    for (int i : {3, 4, 5, 6, 7}) world.set_scene(i, [](eng::World&) {});
  }
  ~PropsFixture() override {
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
    eng::set_current_prefs(nullptr);
  }
  void in_scene(int build_index) { world.load_scene_now(build_index); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(0.02);
  }
  void run(double seconds) { frames(static_cast<int>(seconds * 50 + 0.5)); }

  // A car: root tagged root_tag, its body collider's object tagged body_tag.
  struct Car {
    eng::GameObject* root;
    eng::GameObject* body;
    eng::BoxCollider* collider;
  };
  Car car(const std::string& root_tag, const std::string& body_tag) {
    eng::GameObject& root = world.create("car");
    root.set_tag(root_tag);
    root.add<eng::Rigidbody>().set_kinematic(true);
    eng::GameObject& body = world.create("body", &root);
    body.set_tag(body_tag);
    auto& box = body.add<eng::BoxCollider>();
    return {&root, &body, &box};
  }
  static eng::Contact touch(const Car& c) {
    eng::Contact contact;
    contact.other_collider = eng::Ref<eng::Component>(*c.collider);
    contact.other_object = eng::Ref<eng::GameObject>(*c.body);
    contact.other_root = eng::Ref<eng::GameObject>(*c.root);
    return contact;
  }
};

}  // namespace test
