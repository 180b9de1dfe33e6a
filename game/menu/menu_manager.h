#pragma once
// The main menu's controller: switches the menu's panels, hands the player's
// choices to the session state (SessionState's statics, reached as
// MenuManager::ai_level_no and so on), shows the top bar, edits the profile,
// opens online play from driver level 3, offers free cash for a video, opens
// the outside links and quits. It publishes itself through
// MenuManager::instance while the main menu is loaded.
//
// Creation (awake): "iswinner" and "islooser" 0, driver level, rank and
//   licence recomputed from "xp" and stored, and from driver level 3 the
//   online button made interactable with its lock (fourth child) hidden.
// First frame (start): publishes itself, clears the ad pause, master volume
//   1, the mode panel instead of the main panel when back from the lobby, and
//   the top bar filled.
// Every frame: a paid reward or a missing picture flagged by the ad scheduler
//   refreshes the top bar; Escape (the back key) closes the top-most panel,
//   asks to quit from the main panel, and brings the main panel back when no
//   panel is shown.
//
// Panels switch at once, so pressing twice in a frame lands on the same
// panel; a level chosen twice still loads once (the pending load is renewed,
// not doubled).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/media/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/ads/reward_payees.h"
#include "game/profile/session_state.h"

namespace game {

// The seconds of loading panel before a chosen level loads, and from the
// menu tutorial.
inline constexpr float kLevelLoadingSeconds = 5;
inline constexpr float kTutorialLoadingSeconds = 2;
inline constexpr float kGarageFieldOfView = 55;
inline constexpr float kMenuFieldOfView = 47;

class MenuManager : public eng::Component, public SessionState, public FreeCashRewardPayee {
  KB_COMPONENT(MenuManager)
 public:
  eng::Ref<eng::GameObject> menu_panel;
  eng::Ref<eng::GameObject> menu_tutorial_panel;
  eng::Ref<eng::GameObject> garage_panel;
  eng::Ref<eng::GameObject> garage_tutorial_panel;
  eng::Ref<eng::GameObject> mode_panel;
  eng::Ref<eng::GameObject> level_selection_panel;
  eng::Ref<eng::GameObject> loading_panel;
  eng::Ref<eng::GameObject> license_panel;
  eng::Ref<eng::GameObject> setting_panel;
  eng::Ref<eng::GameObject> quit_panel;
  eng::Ref<eng::GameObject> fuel_notification_panel;
  eng::Ref<eng::GameObject> mode_panel_tutorial;
  eng::Ref<eng::GameObject> level_selection_tutorial;
  eng::Ref<eng::Text> avatar_name;
  eng::Ref<eng::Text> cash;
  eng::Ref<eng::Text> gold;
  eng::Ref<eng::Text> license_panel_avtar_name;
  eng::Ref<eng::Text> avatar_gender;
  eng::Ref<eng::Text> avatar_age;
  eng::Ref<eng::Image> avatar_icon;
  eng::Ref<eng::Image> license_panel_avtar_icon;
  bool isbackpressd = false;
  eng::Ref<eng::GameObject> character_tutorial_panel;
  eng::Ref<eng::GameObject> notification_panel;
  std::vector<std::string> our_games_links;
  eng::Ref<eng::Camera> garage_camera;
  std::array<eng::Ref<eng::InputField>, 3> editable_fields;  // 0 name, 1 gender, 2 age
  int avg = 0;
  eng::Ref<eng::Button> multiplayer_btn;
  eng::Ref<eng::GameObject> games_panel;  // the games service's sign-in and screens
  // Shown beside the top bar: the driver level and rank (kept fresh with the name).
  eng::Ref<eng::Text> driver_level;
  eng::Ref<eng::Text> driver_rank;

  static void register_operations(eng::OperationTable& ops);

  void menu_open();
  void garage_open();
  void garage_close_mode();
  void garage_close_menu();
  void garage_panel_open_delay() {}
  void mode_selection_open();
  void mode_selection_close(int num);
  void mode_selection_close_garage();
  void level_selection_open();
  void level_selection_back();
  void level_selection_close(int num);
  void cancel_loading();
  void delay_loading();
  void set_level_time(float t) { level_time = t; }
  void level_difficluty(const std::string& define) { ai_difficluty = define; }
  void scene_num_(int num) { scene_num = num; }
  // A parking level from the mode panel: level_num and scene_num, then the
  // loading panel opens it with the menu_to_gameplay loader.
  void parking_level_open(int level);
  void delay_loading_parking();
  void Load_Multiplayer(int i);
  void tutorial_menu_start();
  void tutorial_menu_end();
  void tutorial_garage_start();
  void tutorial_garage_end();
  void mode_selection_tutorial_on();
  void mode_selection_tutorial_off_level_selection_tutorial_on();
  void level_selection_tutorial_of();
  void setting_panel_on();
  void back_setting();
  void quit_panel_on();
  void back_quit();
  void quit_app();
  void license_panel_on();
  void license_panel_of();
  void games_panel_on();
  void games_panel_of();
  void fuel_notice_on();
  void fuel_notice_off();
  void notification_off();
  void free_cash_ad_click();
  void free_cash_ad_reward() override;
  void rate_us();
  void app_open();
  void app_open_privacy();
  void our_game_links(int value);
  void focal_set(const std::string& name);
  // The licence's EDIT opens the three fields; SAVE runs save_edit_changes for
  // "name", "gender" and "age" in turn, and each writes only a field the driver
  // typed in: an empty field closes and keeps the stored value; an age that is
  // no number or a gender that is none of the three stays open.
  void edit_changes();
  void save_edit_changes(const std::string& edittype);
  void set_values_gold_cash(const std::string& value);
  void set_items();
  void _topbar_details_player_ai();
  // Escape: closes what is on top (see the header comment).
  void back_pressed();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  // The driver level follows the stored XP while the menu runs: any change
  // (a reward, the tutorial's hand-over) stores the level again, sets the
  // online gate and the top bar's level.
  void follow_xp();
  // The licence's back: the stored "avatar_age" and "gender" ("-" when not given).
  void show_stored_age_and_gender();
  int followed_xp_ = 0;
};

// The stored age for a typed age: digits with an optional sign that fit an
// int; anything else (empty, "abc", "12.5", "99999999999") fails.
std::optional<int> parse_age(std::string_view typed);

// The stored gender for a typed one: "male", "female" or "other" in any case,
// spaces ignored; anything else fails (the picture sets know only these).
std::optional<std::string> parse_gender(std::string_view typed);
// A stored gender as the licence shows it: "female" is "FEMALE".
std::string gender_label(std::string_view gender);

}  // namespace game
