// The main menu controller: its creation step, the online gate, the drive
// press, choosing and cancelling a level, camera framing, links, free cash,
// the back key and presses that come twice.
#include "game/menu/menu_manager.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"
#include "game/menu/garage_interface.h"
#include "game/profile/pref_keys.h"
#include "menu_fixture.h"

namespace {

using menu_test::MenuWorld;
using Menu = MenuWorld;

TEST_F(Menu, CreationStoresLevelRankAndLicenceOfANewProfile) {
  // Both race results are set beforehand, so the zeros below prove that creation clears them
  // rather than finding them absent.
  store.set_int(pref_keys::iswinner, 1);
  store.set_int(pref_keys::islooser, 1);
  build();
  EXPECT_EQ(store.get_int(pref_keys::xplevel), 1);
  EXPECT_EQ(store.get_string(pref_keys::rank), "Learner");
  EXPECT_EQ(store.get_string(pref_keys::liscence), "Bronze");
  EXPECT_EQ(store.get_int(pref_keys::iswinner), 0);
  EXPECT_EQ(store.get_int(pref_keys::islooser), 0);
  EXPECT_TRUE(game::MenuManager::dohide);
  EXPECT_TRUE(game::MenuManager::setcaroff);
  EXPECT_EQ(game::MenuManager::instance.get(), menu);
}

struct GateCase {
  const char* name;
  int xp;
  bool open;
};
class OnlineGate : public MenuWorld, public ::testing::WithParamInterface<GateCase> {};
// The button and its lock must move together: whenever one is on, the other is off.
TEST_P(OnlineGate, OpensFromDriverLevelThree) {
  // Written before build(), since the gate is set while the controller wakes.
  store.set_int(pref_keys::xp, GetParam().xp);
  build();
  EXPECT_EQ(online_button->interactable, GetParam().open);
  EXPECT_EQ(lock_shown(), !GetParam().open);
}
// 299 and 300 sit on either side of the limit, so an off-by-one in the level steps shows here.
INSTANTIATE_TEST_SUITE_P(Levels, OnlineGate,
                         ::testing::Values(GateCase{"level1", 0, false}, GateCase{"level2", 100, false},
                                           GateCase{"level2_top", 299, false}, GateCase{"level3", 300, true},
                                           GateCase{"level6", 1800, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, BackFromTheLobbyOpensOnTheModePanel) {
  // A static flag, so it outlives the controller that set it and has to be in place before the
  // next one wakes.
  game::MenuManager::frommultiplayer = true;
  build();
  EXPECT_FALSE(shown(menu->menu_panel));
  EXPECT_TRUE(shown(menu->mode_panel));
  menu->mode_selection_close_garage();
  // Leaving the mode panel has to clear the flag, or the next menu created in this process would
  // open on the mode panel again.
  EXPECT_FALSE(game::MenuManager::frommultiplayer);
  EXPECT_TRUE(shown(menu->menu_panel));
  EXPECT_FALSE(shown(menu->mode_panel));
}

// A garage that answers for car 5, owned or not.
class StandGarage : public eng::Component, public game::GarageInterface {
  KB_COMPONENT(StandGarage)
 public:
  bool owned = false;
  // Counts of the calls that come in through the interface, so a test can tell one call from none
  // or two.
  int entered = 0, left = 0;
  void enter_garage() override { ++entered; }
  void leave_garage() override { ++left; }
  // Differs from the default car 2, so the stored car number shows which garage answered.
  int selected_car_index() const override { return 5; }
  bool car_owned(int) const override { return owned; }
};

// carmodels is compared just when the mode panel opens; the 0 in the other rows is a filler.
struct DriveCase {
  const char* name;
  int tutorial;
  int garage;  // 0 none (car 2, owned), 1 car 5 owned, 2 car 5 not owned
  bool mode_panel, notice;
  int carmodels;
};
class DrivePress : public MenuWorld, public ::testing::WithParamInterface<DriveCase> {};
TEST_P(DrivePress, OpensTheModePanelOnlyWithAnOwnedCarAfterTheTutorial) {
  const DriveCase& c = GetParam();
  store.set_int(pref_keys::tutorial, c.tutorial);
  build();
  if (c.garage) {
    // Registered before garage_open(), so opening, the ownership question and closing all go to
    // the same garage.
    StandGarage& g = world.create("garage_stand").add<StandGarage>();
    g.owned = c.garage == 1;
    game::set_garage(g);
  }
  menu->garage_open();
  menu->garage_close_mode();
  EXPECT_EQ(shown(menu->mode_panel), c.mode_panel);
  EXPECT_EQ(shown(menu->notification_panel), c.notice);
  // The garage panel closes in each case, even when the press opens nothing in its place.
  EXPECT_FALSE(shown(menu->garage_panel));
  if (c.mode_panel) {
    EXPECT_EQ(store.get_int(pref_keys::carmodels), c.carmodels);
  }
  // An empty reference takes the stand out again, so the next case starts without a registered
  // garage.
  game::set_garage(eng::Ref<eng::Component>());
}
// Without a garage the press falls back to car 2, which counts as owned. Before the tutorial, even
// an owned car opens neither the mode panel nor the notice, so the tutorial check wins over the
// ownership answer.
INSTANTIATE_TEST_SUITE_P(Cars, DrivePress,
                         ::testing::Values(DriveCase{"default_garage", 1, 0, true, false, 2},
                                           DriveCase{"owned", 1, 1, true, false, 5},
                                           DriveCase{"not_owned", 1, 2, false, true, 0},
                                           DriveCase{"before_tutorial", 0, 1, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, TheGarageIsEnteredAndLeftThroughItsInterface) {
  build();
  StandGarage& g = world.create("garage_stand").add<StandGarage>();
  game::set_garage(g);
  menu->garage_open();
  EXPECT_EQ(g.entered, 1);
  EXPECT_TRUE(shown(menu->garage_panel));
  EXPECT_FALSE(shown(menu->menu_panel));
  menu->garage_close_menu();
  EXPECT_EQ(g.left, 1);
  EXPECT_TRUE(shown(menu->menu_panel));
  world.destroy(g.game_object());
  // The tick lets the destruction take effect, and g must not be used after it.
  frame();
  // A garage that is gone must read as none at all, not as a stale pointer. The free functions
  // then answer with defaults: car 2 is selected and owned, car 3 is not.
  EXPECT_EQ(game::active_garage(), nullptr);
  EXPECT_EQ(game::garage_selected_car(), game::kDefaultGarageCar);
  EXPECT_TRUE(game::garage_car_owned(2));
  EXPECT_FALSE(game::garage_car_owned(3));
}

// A negative time marks the row that lets the load run; zero cancels before a single frame has
// passed.
struct LoadCase {
  const char* name;
  double cancel_after;  // < 0: never
  int scene;
};
class LevelChosen : public MenuWorld, public ::testing::WithParamInterface<LoadCase> {};
TEST_P(LevelChosen, LoadsTheRaceAfterFiveSecondsUnlessCancelled) {
  world.load_scene_now(3);  // an active scene other than the race
  build();
  menu->level_selection_open();
  menu->level_selection_close(4);
  EXPECT_EQ(game::MenuManager::ai_level_no, 4);
  EXPECT_TRUE(game::MenuManager::isofflinemode);
  EXPECT_FALSE(game::MenuManager::isaimode);
  EXPECT_TRUE(shown(menu->loading_panel));
  if (GetParam().cancel_after >= 0) {
    run_seconds(GetParam().cancel_after);
    menu->cancel_loading();
    EXPECT_TRUE(shown(menu->level_selection_panel));
    EXPECT_FALSE(shown(menu->loading_panel));
  }
  // Brings the total to 5.2 s after the choice in each row: cancelling at 4 s leaves 1.2 s, and -1
  // is raised to 0 and leaves the full 5.2 s. A cancelled load is therefore watched past the
  // moment it would have fired.
  run_seconds(5.2 - std::max(0.0, GetParam().cancel_after));
  EXPECT_EQ(world.active_scene_build_index(), GetParam().scene);
}
// Build index 5 is the race and 3 the scene the test began in, so a cancelled row has to stay at
// 3.
INSTANTIATE_TEST_SUITE_P(Timing, LevelChosen,
                         ::testing::Values(LoadCase{"cancelled_at_once", 0, 3}, LoadCase{"cancelled_at_4s", 4, 3},
                                           LoadCase{"left_to_run", -1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, ALevelChosenTwiceLoadsOnceFiveSecondsAfterTheLastChoice) {
  world.load_scene_now(3);
  build();
  menu->level_selection_close(1);
  run_seconds(2);
  menu->level_selection_close(2);
  // The second choice must replace the waiting load, not add one, or the first timer would still
  // fire at its own time.
  EXPECT_EQ(world.pending_invoke_count(), 1u);
  run_seconds(4);
  // Six seconds after the first choice but four after the second, so nothing may have loaded yet.
  // At 7.2 s the second choice's five seconds are over.
  EXPECT_EQ(world.active_scene_build_index(), 3);
  run_seconds(1.2);
  EXPECT_EQ(world.active_scene_build_index(), 5);
}

TEST_F(Menu, AParkingLevelOpensItsSceneThroughTheLoadingPanel) {
  world.load_scene_now(3);
  build();
  // The scene number has to be given before the level is opened, because parking_level_open()
  // receives just the level.
  menu->scene_num_(12);
  menu->parking_level_open(7);
  EXPECT_EQ(game::MenuManager::level_num, 7);
  EXPECT_TRUE(shown(menu->loading_panel));
  run_seconds(5.2);
  EXPECT_EQ(world.active_scene_build_index(), 12);
}

// menu_shown and fuel_notice are the panel states focal_set() finds; enabled and fov are what it
// should leave on the camera.
struct FocalCase {
  const char* name;
  const char* call;
  bool menu_shown, fuel_notice, enabled;
  float fov;
};
class FocalSet : public MenuWorld, public ::testing::WithParamInterface<FocalCase> {};
TEST_P(FocalSet, FramesTheGarageCamera) {
  const FocalCase& c = GetParam();
  build();
  // A value that none of the named framings sets, so a 30 afterwards means the field of view was
  // left alone.
  camera->field_of_view = 30;
  // Set after build(), so these states replace the ones the menu started with.
  menu->menu_panel->set_active(c.menu_shown);
  menu->fuel_notification_panel->set_active(c.fuel_notice);
  menu->focal_set(c.call);
  EXPECT_EQ(camera->enabled(), c.enabled);
  EXPECT_FLOAT_EQ(camera->field_of_view, c.fov);
}
// "modegarage" goes by the main panel: 47 while it is shown, 55 while it is hidden. "other"
// switches the camera off unless the fuel notice is up. An unknown name changes nothing.
INSTANTIATE_TEST_SUITE_P(Names, FocalSet,
                         ::testing::Values(FocalCase{"garage", "garage", true, false, true, 55},
                                           FocalCase{"menu", "menu", false, false, true, 47},
                                           FocalCase{"modegarage_on_menu", "modegarage", true, false, true, 47},
                                           FocalCase{"modegarage_in_garage", "modegarage", false, false, true, 55},
                                           FocalCase{"other", "other", true, false, false, 30},
                                           FocalCase{"other_under_fuel_notice", "other", true, true, true, 30},
                                           FocalCase{"unknown", "sideways", true, false, true, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, LinksOpenTheConfiguredPages) {
  build();
  // Links count from 1, so with two configured, 1 opens the first entry while 0 and 3 fall outside
  // the list.
  menu->our_game_links(1);
  menu->our_game_links(0);  // outside the list: nothing
  menu->our_game_links(3);
  // ASSERT rather than EXPECT, since the next line indexes the list and must not run if it is
  // empty.
  ASSERT_EQ(app.opened_urls().size(), 1u);
  EXPECT_EQ(app.opened_urls()[0], "https://example.test/one");
}

TEST_F(Menu, FreeCashPaysOnlyWhenTheVideoCompletes) {
  store.set_int(pref_keys::cash, 40);
  build();
  menu->free_cash_ad_click();
  EXPECT_EQ(game::AdsManager::last_reward, game::rewarde_type::freecredit);
  // The click just asks for the video and publishes the menu as the one to pay, so the cash has
  // not moved yet.
  EXPECT_EQ(store.get_int(pref_keys::cash), 40);
  ASSERT_EQ(game::published<game::FreeCashRewardPayee>::get(), menu);
  // Called by hand in place of a finished video: 40 + 150 = 190, in the store and in the top bar
  // text.
  menu->free_cash_ad_reward();
  EXPECT_EQ(store.get_int(pref_keys::cash), 190);
  EXPECT_EQ(menu->cash->text, "190");
}

TEST_F(Menu, QuittingAsksTheApplicationToClose) {
  // The flag and the login key are set first so the test can see quitting clear them.
  game::MenuManager::frommultiplayer = true;
  store.set_int(pref_keys::log_with_google, 1);
  build();
  menu->quit_panel_on();
  EXPECT_TRUE(shown(menu->quit_panel));
  EXPECT_FALSE(shown(menu->menu_panel));
  menu->quit_app();
  EXPECT_TRUE(app.quit_requested());
  EXPECT_FALSE(game::MenuManager::frommultiplayer);
  EXPECT_EQ(store.get_int(pref_keys::log_with_google), 0);
}

TEST_F(Menu, TheBackKeyClosesTheTopPanelAndAsksToQuitFromTheMainPanel) {
  build();
  // One press is a frame with the key down and a frame with it up, so two calls in a row count as
  // two presses.
  auto press_back = [&] {
    eng::Input& input = eng::Input::instance();
    input.set_key("Escape", true);
    frame();
    input.end_frame();
    input.set_key("Escape", false);
    frame();
    input.end_frame();
  };
  menu->mode_selection_open();  // before the tutorial: nothing
  EXPECT_FALSE(shown(menu->mode_panel));
  // Written after build() and still obeyed, so the tutorial key is read at the press and not just
  // at creation.
  store.set_int(pref_keys::tutorial, 1);
  menu->mode_selection_open();
  menu->mode_selection_close(1);
  EXPECT_TRUE(shown(menu->level_selection_panel));
  // Each press goes back one level: levels, mode panel, main panel, quit question. A press on the
  // quit question returns to the main panel rather than quitting.
  press_back();
  EXPECT_TRUE(shown(menu->mode_panel));
  EXPECT_FALSE(shown(menu->level_selection_panel));
  press_back();
  EXPECT_FALSE(shown(menu->mode_panel));
  EXPECT_TRUE(shown(menu->menu_panel));
  press_back();
  EXPECT_TRUE(shown(menu->quit_panel));
  press_back();
  EXPECT_FALSE(shown(menu->quit_panel));
  EXPECT_TRUE(shown(menu->menu_panel));
}

TEST_F(Menu, PanelsPressedTwiceLeaveOnePanel) {
  build();
  menu->setting_panel_on();
  // The repeated press must not stack: a single back_setting() has to be enough to reach the main
  // panel.
  menu->setting_panel_on();
  menu->back_setting();
  EXPECT_TRUE(shown(menu->menu_panel));
  EXPECT_FALSE(shown(menu->setting_panel));
  menu->license_panel_on();
  menu->license_panel_on();
  menu->license_panel_of();
  EXPECT_FALSE(shown(menu->license_panel));
}

// field is the index into editable_fields: 0 name, 1 gender, 2 age. type is the word given to the
// save call and key the preference it writes.
struct EditCase {
  const char* name;
  const char* type;
  int field;
  const char* typed;
  bool closes;
  const char* key;
  const char* stored;  // "" when nothing is written
};
class ProfileEdit : public MenuWorld, public ::testing::WithParamInterface<EditCase> {};
TEST_P(ProfileEdit, SavesWhatTheFieldHolds) {
  const EditCase& c = GetParam();
  build();
  // Opens the edit fields, which start hidden; the closing check below means nothing without this.
  menu->edit_changes();
  eng::InputField& f = *menu->editable_fields[static_cast<std::size_t>(c.field)];
  EXPECT_TRUE(f.game_object().active_self());
  f.set_text(c.typed);
  menu->save_edit_changes(c.type);
  // A field stays open when its text is refused, so the player can correct it.
  EXPECT_EQ(!f.game_object().active_self(), c.closes);
  // The age is kept as an int, so it is turned into text for the comparison, with a missing key as
  // "".
  if (std::string(c.key) == "avatar_age") {
    EXPECT_EQ(store.has_key(c.key) ? std::to_string(store.get_int(c.key)) : "", c.stored);
  } else {
    EXPECT_EQ(store.get_string(c.key), c.stored);
  }
}
// "Female" is stored in lower case, while "robot" is refused. An age left empty is no mistake: the
// field closes and nothing is written. An unknown type touches neither the field nor the store.
INSTANTIATE_TEST_SUITE_P(Fields, ProfileEdit,
                         ::testing::Values(EditCase{"name", "name", 0, "Ada", true, "avatar_name", "Ada"},
                                           EditCase{"gender", "gender", 1, "female", true, "gender", "female"},
                                           EditCase{"age", "age", 2, "34", true, "avatar_age", "34"},
                                           EditCase{"age_not_a_number", "age", 2, "abc", false, "avatar_age", ""},
                                           EditCase{"age_too_big", "age", 2, "99999999999", false, "avatar_age", ""},
                                           EditCase{"gender_in_capitals", "gender", 1, "Female", true, "gender",
                                                    "female"},
                                           EditCase{"gender_not_known", "gender", 1, "robot", false, "gender", ""},
                                           EditCase{"gender_left_empty", "gender", 1, "", true, "gender", ""},
                                           EditCase{"age_left_empty", "age", 2, "", true, "avatar_age", ""},
                                           EditCase{"unknown_type", "shoe", 0, "Ada", false, "avatar_name", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The helper tests have a struct of the same name; both sit in unnamed namespaces, so they stay
// separate types.
struct AgeCase {
  const char* name;
  const char* typed;
  bool ok;
  int value;
};
// Needs no menu or world, because parse_age() is a free function on text.
class AgeParse : public ::testing::TestWithParam<AgeCase> {};
TEST_P(AgeParse, OnlyWholeNumbersThatFitAreAges) {
  const std::optional<int> age = game::parse_age(GetParam().typed);
  ASSERT_EQ(age.has_value(), GetParam().ok);
  if (age) {
    EXPECT_EQ(*age, GetParam().value);
  }
}
// The whole text has to be a number: "27 " fails on its trailing space and "12.5" is not cut to
// 12. 99999999999 is past the int limit of 2147483647 and gives no value instead of wrapping. The
// sign is not judged, so -5 passes.
INSTANTIATE_TEST_SUITE_P(Typed, AgeParse,
                         ::testing::Values(AgeCase{"empty", "", false, 0}, AgeCase{"letters", "abc", false, 0},
                                           AgeCase{"negative", "-5", true, -5}, AgeCase{"decimal", "12.5", false, 0},
                                           AgeCase{"overflow", "99999999999", false, 0},
                                           AgeCase{"plain", "27", true, 27}, AgeCase{"trailing", "27 ", false, 0},
                                           AgeCase{"sign_only", "+", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
