/*
 * Holds the application, preference store and world a menu test runs in, and wires a menu
 * controller into that world when asked. The constructor makes the store current; a test then
 * writes preferences, calls build(), and drives the menu through its methods and through frame()
 * or run_seconds(). Preferences and static flags the controller reads as it wakes must be set
 * before build(). The raw pointers to the root, menu, button and camera are null until build() has
 * run.
 */
#pragma once
// A main menu reduced to its panels: every panel an empty object, the top-bar
// texts, the online button with its lock as fourth child, the garage camera,
// the edit fields, and the controller configured before it wakes. Build
// indices 5, 3 and 11..15 hold empty scenes so loads can be seen.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/menu/menu_manager.h"
#include "game/profile/session_state.h"

namespace menu_test {

class MenuWorld : public ::testing::Test {
 protected:
  MenuWorld() {
    app.set_headless(true);
    eng::set_current_prefs(&store);
    for (int i : {3, 5, 11, 12, 13, 14, 15}) world.set_scene(i, [](eng::World&) {});
  }
  ~MenuWorld() override {
    game::reset_session();
    // Runs before the members are destroyed, so the global pointer never refers to a dead store.
    eng::set_current_prefs(nullptr);
  }

  // Hangs the panel under root, so root has to be set first. The on flag is the panel's own,
  // whatever state its parent is in.
  eng::Ref<eng::GameObject> panel(const std::string& name, bool on) {
    eng::GameObject& p = world.create(name, root);
    p.set_active(on);
    return &p;
  }
  eng::Ref<eng::Text> label(const std::string& name) { return &world.create(name, root).add<eng::Text>(); }

  // Builds the menu; `wake` false leaves it to the test to activate it.
  void build(bool wake = true) {
    root = &world.create("menu");
    // Inactive until the fields are filled, because the controller would otherwise wake with empty
    // references.
    root->set_active(false);
    menu = &root->add<game::MenuManager>();
    game::MenuManager& m = *menu;
    m.menu_panel = panel("menu_panel", true);
    // Pairs each field's address with an object name, so a new panel needs one more row. All of
    // these start hidden; the main panel alone starts shown.
    for (auto [field, name] : {std::pair{&m.menu_tutorial_panel, "menu_tutorial"},
                               {&m.garage_panel, "garage"},
                               {&m.garage_tutorial_panel, "garage_tutorial"},
                               {&m.mode_panel, "mode"},
                               {&m.level_selection_panel, "levels"},
                               {&m.loading_panel, "loading"},
                               {&m.license_panel, "license"},
                               {&m.setting_panel, "settings"},
                               {&m.quit_panel, "quit"},
                               {&m.fuel_notification_panel, "fuel_notice"},
                               {&m.mode_panel_tutorial, "mode_tutorial"},
                               {&m.level_selection_tutorial, "levels_tutorial"},
                               {&m.character_tutorial_panel, "character"},
                               {&m.notification_panel, "not_owned"}})
      *field = panel(name, false);
    m.avatar_name = label("name");
    m.cash = label("cash");
    m.gold = label("gold");
    m.license_panel_avtar_name = label("licence_name");
    m.avatar_gender = label("gender");
    m.avatar_age = label("age");
    eng::GameObject& online = world.create("online_btn", root);
    online_button = &online.add<eng::Button>();
    // Starts disabled, so an open online gate has to come from the controller.
    online_button->interactable = false;
    // Creates children 0 to 3; lock_shown() reads index 3, so the count and that index belong
    // together.
    for (int i = 0; i < 4; ++i) world.create("part" + std::to_string(i), &online);
    m.multiplayer_btn = online_button;
    eng::GameObject& cam = world.create("garage_camera", root);
    camera = &cam.add<eng::Camera>();
    m.garage_camera = camera;
    for (int i = 0; i < 3; ++i) {
      eng::GameObject& f = world.create("edit" + std::to_string(i), root);
      // Hidden until editing begins, which lets a test see them open and close.
      f.set_active(false);
      m.editable_fields[static_cast<std::size_t>(i)] = &f.add<eng::InputField>();
    }
    m.our_games_links = {"https://example.test/one", "https://example.test/two"};
    if (wake) {
      root->set_active(true);
      frame();
    }
  }

  void frame() { world.tick(1.0 / 60.0); }
  void run_seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
  }
  // Reads the panel's own switch, not whether its parents are active too.
  bool shown(const eng::Ref<eng::GameObject>& p) const { return p->active_self(); }
  bool lock_shown() const { return online_button->game_object().children()[3]->active_self(); }

  eng::Application app;
  eng::PrefStore store;
  // Members are destroyed in reverse order, so the world and its objects go first, while the store
  // and application still exist.
  eng::World world;
  eng::GameObject* root = nullptr;
  game::MenuManager* menu = nullptr;
  eng::Button* online_button = nullptr;
  eng::Camera* camera = nullptr;
};

}  // namespace menu_test
