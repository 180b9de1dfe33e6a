#pragma once
// Fixtures for the garage's tests: a fresh in-memory profile made current, and
// a World holding the garage's stand and screen as the menu builds them, run
// frame by frame. Every car's look starts and ends factory fresh, as in a new
// process (the body materials are shared for the life of the process).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_builder.h"
#include "game/garage/car_appearance.h"
#include "game/garage_screen/garage_builders.h"
#include "game/garage_screen/modification.h"
#include "game/profile/pref_keys.h"

namespace garage_test {

class FreshProfile : public ::testing::Test {
 protected:
  FreshProfile() {
    eng::set_current_prefs(&store);
    game::garage::reset_all_looks();
  }
  ~FreshProfile() override {
    game::garage::reset_all_looks();
    eng::set_current_prefs(nullptr);
  }
  void set(std::string_view key, int v) { store.set_int(key, v); }
  int get(std::string_view key) const { return store.get_int(key); }
  // A driver past the tutorial with the given balances.
  void driver(int cash, int gold = 0) {
    set(pref_keys::tutorial, 1);
    set(pref_keys::cash, cash);
    set(pref_keys::gold, gold);
  }
  eng::PrefStore store;
};

class GarageScene : public FreshProfile {
 protected:
  ~GarageScene() override { game::Modification::car_index = 0; }

  // Builds the garage and runs its first frames (the stored look comes back 1 s in).
  void open(float seconds = 1.2f) {
    eng::GameObject& stand = game::build_garage_stand(world);
    eng::GameObject& canvas = eng::ui::canvas(world, "Canvas");
    game::build_garage_panel(world, canvas, stand);
    run(seconds);
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.tick(1.0 / 60);
  }
  game::Modification& garage() { return *game::Modification::instance.get(); }
  // Balance labels for the garage to refresh, as the menu's top bar would be.
  void show_balances() {
    eng::GameObject& bar = eng::ui::canvas(world, "top_bar");
    garage().cash_label = eng::Ref<eng::Text>(eng::ui::text(bar, "cash", "", eng::ui::Anchors::center(), {}, {}));
    garage().gold_label = eng::Ref<eng::Text>(eng::ui::text(bar, "gold", "", eng::ui::Anchors::center(), {}, {}));
  }
  std::string balance(const std::string& which) { return component<eng::Text>("top_bar/" + which).text; }
  bool shown(const std::string& path) {
    eng::GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->active_in_hierarchy();
  }
  template <class T>
  T& component(const std::string& path) {
    eng::GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->get<T>();
  }

  eng::World world;
};

}  // namespace garage_test
