// The main menu as a player first sees it, drawn through the real renderer:
// the first-run panel of a new driver, then the main panel and the level list
// of a driver who has had the first car. Each key element is proved by
// drawing the frame again without it and counting the pixels that change.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/menu/menu_manager.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/scenes.h"
#include "render_fixture.h"

namespace {

using render_test::RenderTest;

class MainMenuRender : public RenderTest {
 protected:
  static constexpr int kW = 640, kH = 360;

  void SetUp() override {
    RenderTest::SetUp();
    eng::set_current_prefs(&store);
  }
  void TearDown() override {
    game::reset_session();
    eng::set_current_prefs(nullptr);
    RenderTest::TearDown();
  }
  void open_menu(bool first_car_taken) {
    if (first_car_taken) {
      store.set_int(pref_keys::racedemo, 2);
      store.set_int(pref_keys::tutorial, 1);
      store.set_int(pref_keys::car_n(1), 1);  // the first car, from the tutorial
      store.set_int(pref_keys::enter_in_game, 1);
      store.set_string(pref_keys::avatar_name, "Ada");
    }
    game::register_templates(*world_);
    game::register_scenes(*world_);
    world_->load_scene_now(2);
    for (int i = 0; i < 90; ++i) world_->tick(1.0 / 60);  // the entrance has played
  }
  int pixels_owed_to(const std::string& path) { return RenderTest::pixels_owed_to(path, kW, kH); }
  static constexpr int kFrame = kW * kH;
  eng::PrefStore store;
};

TEST_F(MainMenuRender, TheFirstRunPanelShowsItsFieldsGenderButtonsAndPictures) {
  open_menu(false);
  const std::string form = "Canvas/character_tutorial_panel/card/profile/";
  EXPECT_GT(pixels_owed_to(form + "name_field"), kFrame / 200);
  EXPECT_GT(pixels_owed_to(form + "age_field"), kFrame / 600);
  EXPECT_GT(pixels_owed_to(form + "gender_female"), kFrame / 300);
  EXPECT_GT(pixels_owed_to(form + "pictures_male"), kFrame / 20);
  EXPECT_GT(pixels_owed_to(form + "title"), kFrame / 200);
}

TEST_F(MainMenuRender, TheMainPanelShowsTheCarTheTopBarAndTheBigButtons) {
  open_menu(true);
  // The garage shows the stored selection, here the first car a driver owns.
  EXPECT_GT(pixels_owed_to("garage_stand/stand_1/fiat_final_ofline 1_1"), kFrame / 40);
  EXPECT_GT(pixels_owed_to("Canvas/top_bar/bar/fuel"), kFrame / 200);
  EXPECT_GT(pixels_owed_to("Canvas/top_bar/bar/cash_box"), kFrame / 1000);
  EXPECT_GT(pixels_owed_to("Canvas/top_bar/bar/avatar_icon"), kFrame / 400);
  for (const char* button : {"drive_btn", "garage_btn", "online_btn", "free_cash_btn", "licence_btn", "quit_btn"})
    EXPECT_GT(pixels_owed_to(std::string("Canvas/menu_panel/") + button), kFrame / 200) << button;
  EXPECT_GT(pixels_owed_to("Canvas/menu_panel/online_btn/lock"), 20);
}

TEST_F(MainMenuRender, TheLevelListShowsThirtyCardsWithStarsAndLocks) {
  store.set_int(pref_keys::levelstar_n(1), 3);
  store.set_int(pref_keys::level1, 1);
  open_menu(true);
  game::MenuManager* menu = game::MenuManager::instance.get();
  ASSERT_NE(menu, nullptr);
  menu->mode_selection_open();
  menu->mode_selection_close(1);
  for (int i = 0; i < 60; ++i) world_->tick(1.0 / 60);  // the open levels' locks fade
  const std::string list = "Canvas/level_selection_panel/levels/";
  for (int level : {1, 12, 30})
    EXPECT_GT(pixels_owed_to(list + "level_" + std::to_string(level)), kFrame / 400) << level;
  EXPECT_GT(pixels_owed_to(list + "level_1/face/star2"), 10);
  EXPECT_GT(pixels_owed_to(list + "level_3/face/badge/lock"), 20);
  EXPECT_LT(pixels_owed_to(list + "level_2/face/badge/lock"), 5);  // level 2 is open: its lock has gone
}

}  // namespace
