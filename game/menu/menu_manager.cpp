/*
 * Switches the main menu's panels, fills its labels from the preference store and starts the race
 * and parking scenes after a delay. Controls reach the methods by the names given in
 * register_operations, and the choices they carry go into statics shared with the session, which
 * outlive the menu. A level runs from the mode panel to the level panel to the loading panel,
 * where a pending invoke does the load unless cancel_loading removes it first. No variable holds
 * the current panel: back_pressed and the closing methods ask the panels themselves, so each
 * switch must hide what it replaces.
 */
#include "game/menu/menu_manager.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

#include "engine/app/application.h"
#include "engine/app/current_config.h"
#include "engine/core/object_toggles.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/audio_listener.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/ads/reward.h"
#include "game/analytics/analytics_events.h"
#include "game/art/art.h"
#include "game/garage/garagecamer.h"
#include "game/menu/garage_interface.h"
#include "game/menu/helper.h"
#include "game/menu/load_scene.h"
#include "game/menu/setting.h"
#include "game/profile/pref_keys.h"
#include "game/progression/main_menu_ladder.h"
#include "game/progression/xp_levels.h"
#include "game/session/build_index.h"

namespace game {
namespace {

constexpr int kOnlineTracks = 6;
// The number of configured links, read under the keys links.our_games.game_1 to game_3 when the
// scene supplies no list of its own.
constexpr int kOurGamesLinks = 3;
// What the licence's back shows for a field the driver never gave.
constexpr std::string_view kNotGiven = "-";

// A label that is gone is skipped, so callers can write to any text field without checking it
// first.
void show_text(const eng::Ref<eng::Text>& t, const std::string& value) {
  if (eng::Text* text = t.get()) text->text = value;
}

void stop_garage_engine() {
  if (Setting* s = Setting::instance.get()) s->stop_engine();
}

// Both flags are cleared together on the ways out of the garage, so neither stays set on the
// shared camera after its panel is hidden.
void garage_camera_still() {
  if (garagecamer* cam = garagecamer::gc.get()) {
    cam->autoRotateOn = false;
    cam->isdrag = false;
  }
}

// Takes the configuration key of a link, not the address itself.
void open_link(std::string_view key) { eng::Application::instance().open_url(eng::config().get_string(key)); }

// The driver's own picture, from the choice made on the first-run panel.
std::shared_ptr<eng::Sprite> chosen_picture() {
  // The path joins the stored gender and icon number: "female" with icon 2 gives
  // "driver/female/2". With no gender stored the male set is used. A picture that cannot be found
  // gives null, and the top bar then keeps the icon it has.
  const eng::PrefStore& store = eng::prefs();
  std::string gender = store.get_string(pref_keys::gender);
  if (gender.empty()) gender = "male";
  auto texture = art::texture(fmt::format("driver/{}/{}", gender, store.get_int(pref_keys::avatar_icon)));
  return texture ? eng::Sprite::whole(texture) : nullptr;
}

}  // namespace

// from_chars accepts a leading minus but no plus, so a plus is stepped over by hand before the
// digits are read.
std::optional<int> parse_age(std::string_view typed) {
  int value = 0;
  const char* first = typed.data();
  const char* last = typed.data() + typed.size();
  if (!typed.empty() && typed.front() == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be used up: "12.5" stops at the point and fails, a number too large for an
  // int comes back as an error, and a lone "+" leaves nothing to read.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// Drops spaces and lowers the case before comparing, so " Fe Male" becomes "female". The result is
// the exact form that is stored and that chosen_picture builds its path from.
std::optional<std::string> parse_gender(std::string_view typed) {
  std::string word;
  for (char c : typed) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    if (c != ' ') word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (word == "male" || word == "female" || word == "other") return word;
  return std::nullopt;
}

std::string gender_label(std::string_view gender) {
  std::string label;
  for (char c : gender) label.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return label;
}

// The strings are what the scene's controls are bound to, odd spellings included. A method can be
// renamed freely as long as its string stays; changing a string cuts off the controls that use it.
void MenuManager::register_operations(eng::OperationTable& ops) {
  ops.add("menu_open", &MenuManager::menu_open);
  ops.add("garage_open", &MenuManager::garage_open);
  ops.add("garage_close_mode", &MenuManager::garage_close_mode);
  ops.add("garage_close_menu", &MenuManager::garage_close_menu);
  ops.add("garage_panel_open_delay", &MenuManager::garage_panel_open_delay);
  ops.add("mode_selection_open", &MenuManager::mode_selection_open);
  ops.add("mode_selection_close", &MenuManager::mode_selection_close);
  ops.add("mode_selection_close_garage", &MenuManager::mode_selection_close_garage);
  ops.add("level_selection_open", &MenuManager::level_selection_open);
  ops.add("level_selection_back", &MenuManager::level_selection_back);
  ops.add("level_selection_close", &MenuManager::level_selection_close);
  ops.add("cancel_loading", &MenuManager::cancel_loading);
  ops.add("delay_loading", &MenuManager::delay_loading);
  ops.add("set_level_time", &MenuManager::set_level_time);
  ops.add("level_difficluty", &MenuManager::level_difficluty);
  ops.add("scene_num_", &MenuManager::scene_num_);
  ops.add("parking_level_open", &MenuManager::parking_level_open);
  ops.add("delay_loading_parking", &MenuManager::delay_loading_parking);
  ops.add("Load_Multiplayer", &MenuManager::Load_Multiplayer);
  ops.add("tutorial_menu_start", &MenuManager::tutorial_menu_start);
  ops.add("tutorial_menu_end", &MenuManager::tutorial_menu_end);
  ops.add("tutorial_garage_start", &MenuManager::tutorial_garage_start);
  ops.add("tutorial_garage_end", &MenuManager::tutorial_garage_end);
  ops.add("mode_selection_tutorial_on", &MenuManager::mode_selection_tutorial_on);
  ops.add("mode_selection_tutorial_off_level_selection_tutorial_on",
          &MenuManager::mode_selection_tutorial_off_level_selection_tutorial_on);
  ops.add("level_selection_tutorial_of", &MenuManager::level_selection_tutorial_of);
  ops.add("setting_panel_on", &MenuManager::setting_panel_on);
  ops.add("back_setting", &MenuManager::back_setting);
  ops.add("quit_panel_on", &MenuManager::quit_panel_on);
  ops.add("back_quit", &MenuManager::back_quit);
  ops.add("quit_app", &MenuManager::quit_app);
  ops.add("license_panel_on", &MenuManager::license_panel_on);
  ops.add("license_panel_of", &MenuManager::license_panel_of);
  ops.add("games_panel_on", &MenuManager::games_panel_on);
  ops.add("games_panel_of", &MenuManager::games_panel_of);
  ops.add("fuel_notice_on", &MenuManager::fuel_notice_on);
  ops.add("fuel_notice_off", &MenuManager::fuel_notice_off);
  ops.add("notification_off", &MenuManager::notification_off);
  ops.add("free_cash_ad_click", &MenuManager::free_cash_ad_click);
  ops.add("free_cash_ad_reward", &MenuManager::free_cash_ad_reward);
  ops.add("rate_us", &MenuManager::rate_us);
  ops.add("app_open", &MenuManager::app_open);
  ops.add("app_open_privacy", &MenuManager::app_open_privacy);
  ops.add("our_game_links", &MenuManager::our_game_links);
  ops.add("focal_set", &MenuManager::focal_set);
  ops.add("edit_changes", &MenuManager::edit_changes);
  ops.add("save_edit_changes", &MenuManager::save_edit_changes);
  ops.add("set_values_gold_cash", &MenuManager::set_values_gold_cash);
  ops.add("set_items", &MenuManager::set_items);
  ops.add("_topbar_details_player_ai", &MenuManager::_topbar_details_player_ai);
  ops.add("back_pressed", &MenuManager::back_pressed);
}

// --- creation, first frame, every frame ---

void MenuManager::awake() {
  dohide = true;
  setcaroff = true;
  main_menu_ladder_step(multiplayer_btn.get());  // "iswinner"/"islooser" 0, level, rank, licence, the gate
  // Taken after the ladder step has worked from the same XP, so follow_xp stays idle until the
  // stored XP really changes.
  followed_xp_ = eng::prefs().get_int(pref_keys::xp);
}

// Runs every frame but costs one read while the XP is unchanged. The new value is remembered
// before the work, so one change is handled once. The label never falls below "LV 1", even for
// level 0.
void MenuManager::follow_xp() {
  const int xp = eng::prefs().get_int(pref_keys::xp);
  if (xp == followed_xp_) return;
  followed_xp_ = xp;
  const int level = getxplevel(xp);
  show_online_gate(multiplayer_btn.get(), level);
  show_text(driver_level, "LV " + std::to_string(std::max(1, level)));
}

void MenuManager::start() {
  instance = this;
  published<FreeCashRewardPayee>::set(*this);
  if (AdsManager* ads = AdsManager::Instance()) ads->ispause = false;
  eng::AudioListener::volume = 1;
  // The flag is only read here. It stays set so that mode_selection_close_garage knows to lead
  // back to the main panel instead of the garage, and it is cleared there.
  if (frommultiplayer) {
    set_active(menu_panel, false);
    set_active(mode_panel, true);
  }
  set_items();
}

// Both flags are cleared before the refresh, so one refresh serves the two and does not repeat on
// the next frame. The back key comes last and closes at most one panel per frame.
void MenuManager::update() {
  if (AdsManager* ads = AdsManager::Instance(); ads && (ads->updatecash || ads->isimagenull)) {
    ads->updatecash = false;
    ads->isimagenull = false;
    _topbar_details_player_ai();
  }
  follow_xp();
  if (eng::Input::instance().back_pressed()) back_pressed();
}

void MenuManager::on_destroy() {
  published<FreeCashRewardPayee>::clear(*this);
  // Another menu may have published itself before this one is destroyed; its instance must not be
  // wiped.
  if (instance.get() == this) instance.reset();
}

void MenuManager::set_items() {
  set_values_gold_cash("cg");
  _topbar_details_player_ai();
}

// Reads everything again from the store, so it can be called after any change to the profile. A
// missing name shows as "DRIVER" and a level below 1 as "LV 1".
void MenuManager::_topbar_details_player_ai() {
  eng::PrefStore& store = eng::prefs();
  set_values_gold_cash("cg");
  const std::string name = store.get_string(pref_keys::avatar_name);
  show_text(avatar_name, name.empty() ? "DRIVER" : name);
  show_text(driver_level, "LV " + std::to_string(std::max(1, store.get_int(pref_keys::xplevel))));
  show_text(driver_rank, store.get_string(pref_keys::rank));
  // A picture set in avtar_sprite wins over the one chosen on the first-run panel. If neither
  // exists, the icon is left as it is.
  std::shared_ptr<eng::Sprite> picture = avtar_sprite ? avtar_sprite : chosen_picture();
  if (eng::Image* icon = avatar_icon.get(); icon && picture) {
    icon->sprite = picture;
    // White leaves the sprite's own colours untinted, whatever colour the icon had before.
    icon->color = eng::Color::white();
  }
}

// "cash" and "gold" refresh one label each and "cg" refreshes both; any other value does nothing.
void MenuManager::set_values_gold_cash(const std::string& value) {
  const eng::PrefStore& store = eng::prefs();
  if (value == "cash" || value == "cg") show_text(cash, std::to_string(store.get_int(pref_keys::cash)));
  if (value == "gold" || value == "cg") show_text(gold, std::to_string(store.get_int(pref_keys::gold)));
}

// --- garage ---

void MenuManager::menu_open() {
  // The first-run panel is hidden as well, because back_pressed ignores the back key for as long
  // as that panel is shown.
  set_active(menu_panel, true);
  set_active(character_tutorial_panel, false);
}

// The camera move is optional: without the Helper or its animator the garage still opens, just
// without the trigger.
void MenuManager::garage_open() {
  isbackpressd = false;
  if (Helper* h = Helper::instance.get()) {
    if (eng::Animator* cam = h->camera_pos.get()) cam->set_trigger("garagein");
  }
  set_active(garage_panel, true);
  set_active(menu_panel, false);
  garage_enter();
}

// The full way out of the garage to the main panel: it pairs with garage_open by calling
// garage_leave, which garage_close_mode does not do.
void MenuManager::garage_close_menu() {
  set_active(garage_panel, false);
  set_active(menu_panel, true);
  garage_camera_still();
  garage_leave();
  stop_garage_engine();
}

// The garage is hidden here but not left: mode_selection_close_garage can show its panel again
// without another garage_enter.
void MenuManager::garage_close_mode() {
  stop_garage_engine();
  set_active(garage_panel, false);
  mode_selection_open();
  garage_camera_still();
  eng::prefs().set_int(pref_keys::carmodels, garage_selected_car());
}

// Does nothing until the stored "tutorial" is 1. After that an owned car opens the modes and is
// stored as the chosen one, while a car not owned brings up the notice and leaves the stored
// choice alone.
void MenuManager::mode_selection_open() {
  eng::PrefStore& store = eng::prefs();
  if (store.get_int(pref_keys::tutorial) != 1) return;
  const int car = garage_selected_car();
  if (garage_car_owned(car)) {
    set_active(mode_panel, true);
    store.set_int(pref_keys::carmodels, car);
  } else {
    set_active(notification_panel, true);
  }
}

// --- modes and levels ---

void MenuManager::mode_selection_close(int num) {
  mode_num = num;
  set_active(mode_panel, false);
  set_active(level_selection_panel, true);
}

// Goes back to where the mode panel was entered from. After online play that is the main panel,
// and the flag is used up so the next visit behaves normally. Otherwise it is the garage, unless
// the main panel is already on underneath.
void MenuManager::mode_selection_close_garage() {
  set_active(mode_panel, false);
  if (frommultiplayer) {
    frommultiplayer = false;
    if (!shown(menu_panel)) set_active(menu_panel, true);
  } else if (!shown(menu_panel)) {
    set_active(garage_panel, true);
  }
}

void MenuManager::level_selection_open() {
  set_active(mode_panel, false);
  set_active(level_selection_panel, true);
}

void MenuManager::level_selection_back() {
  set_active(level_selection_panel, false);
  set_active(mode_panel, true);
}

void MenuManager::level_selection_close(int num) {
  ai_level_no = num;
  isofflinemode = true;
  isaimode = false;
  // Removing the pending call first restarts the wait: a second call one second after the first
  // loads at second 6, and only once.
  cancel_invoke(&MenuManager::delay_loading);
  invoke(&MenuManager::delay_loading, kLevelLoadingSeconds);
  set_active(level_selection_panel, false);
  set_active(loading_panel, true);
}

// The level start is reported here and not when the level is pressed, so a load cancelled during
// the wait is not counted.
void MenuManager::delay_loading() {
  events::level_start(ai_level_no);
  load_scene(world(), BuildIndex::ai_race);
}

// Which call is pending tells which panel the loading came from, so is_invoking must be asked
// before the parking call is cancelled. A race level, chosen normally or from the tutorial, goes
// back to the level panel.
void MenuManager::cancel_loading() {
  set_active(loading_panel, false);
  cancel_invoke(&MenuManager::delay_loading);
  // A parking level was chosen on the mode panel: back there.
  if (is_invoking(&MenuManager::delay_loading_parking)) {
    cancel_invoke(&MenuManager::delay_loading_parking);
    set_active(mode_panel, true);
    return;
  }
  set_active(level_selection_panel, true);
}

// Only the level is set here. scene_num comes from the separate scene_num_ operation and is read
// when the wait ends, so it must be right by then.
void MenuManager::parking_level_open(int level) {
  level_num = level;
  cancel_invoke(&MenuManager::delay_loading_parking);
  invoke(&MenuManager::delay_loading_parking, kLevelLoadingSeconds);
  set_active(mode_panel, false);
  set_active(loading_panel, true);
}

void MenuManager::delay_loading_parking() {
  const int index = menu_to_gameplay_index(scene_num);
  // A scene number without a build index gives -1, and then no load is started.
  if (index >= 0) world().load_scene(index);
}

// Here i is the build index to open, not a level. The track is drawn at random into ai_level_no,
// and the scene loads at once, with no loading panel and nothing for cancel_loading to stop.
void MenuManager::Load_Multiplayer(int i) {
  ai_level_no = eng::default_random().range_int(1, kOnlineTracks + 1);
  ai_car_textute += 1;
  events::send_call_key("multiplayercount");
  world().load_scene(i);
}

// --- the menu tutorial chain ---

void MenuManager::tutorial_menu_start() { set_active(menu_tutorial_panel, true); }

// Each end step of the tutorial opens the next panel itself: main panel, garage, modes, levels,
// loading.
void MenuManager::tutorial_menu_end() {
  set_active(menu_tutorial_panel, false);
  set_active(menu_panel, false);
  tutorial_garage_start();
}

// Shows the panels directly instead of calling garage_open, so neither the camera trigger nor
// garage_enter runs in the tutorial.
void MenuManager::tutorial_garage_start() {
  set_active(garage_panel, true);
  set_active(garage_tutorial_panel, true);
}

void MenuManager::tutorial_garage_end() {
  set_active(garage_panel, false);
  set_active(garage_tutorial_panel, false);
  mode_selection_tutorial_on();
}

// Bypasses mode_selection_open on purpose of the chain: that method refuses while the stored
// "tutorial" is not 1, and it would also check that the car is owned.
void MenuManager::mode_selection_tutorial_on() {
  set_active(mode_panel, true);
  set_active(mode_panel_tutorial, true);
}

void MenuManager::mode_selection_tutorial_off_level_selection_tutorial_on() {
  set_active(mode_panel, false);
  set_active(mode_panel_tutorial, false);
  set_active(level_selection_panel, true);
  set_active(level_selection_tutorial, true);
  // The tutorial offers no choice of mode, so the number that mode_selection_close would receive
  // is fixed at 1.
  mode_num = 1;
}

void MenuManager::level_selection_tutorial_of() {
  set_active(level_selection_panel, false);
  set_active(level_selection_tutorial, false);
  level_num = 1;
  set_active(loading_panel, true);
  // Uses the same delayed call as a normal level with a wait of 2 seconds instead of 5, so
  // cancel_loading stops this one too.
  cancel_invoke(&MenuManager::delay_loading);
  invoke(&MenuManager::delay_loading, kTutorialLoadingSeconds);
}

// --- panels ---

void MenuManager::setting_panel_on() {
  set_active(menu_panel, false);
  set_active(setting_panel, true);
}

void MenuManager::back_setting() {
  set_active(setting_panel, false);
  set_active(menu_panel, true);
}

void MenuManager::quit_panel_on() {
  set_active(menu_panel, false);
  set_active(quit_panel, true);
}

void MenuManager::back_quit() {
  set_active(quit_panel, false);
  set_active(menu_panel, true);
}

// The stored sign-in mark and the online flag are reset and the event is sent before the quit is
// requested, while the application is still running.
void MenuManager::quit_app() {
  frommultiplayer = false;
  eng::prefs().set_int(pref_keys::log_with_google, 0);
  events::game_killed();
  eng::Application::instance().request_quit();
}

// Name and picture are copied from the top bar, so the licence matches what is on screen even when
// the picture came from avtar_sprite. Age and gender are not on the bar and come from the store.
// The main panel stays on underneath.
void MenuManager::license_panel_on() {
  set_active(license_panel, true);
  if (const eng::Text* name = avatar_name.get()) show_text(license_panel_avtar_name, name->text);
  show_stored_age_and_gender();
  const eng::Image* from = avatar_icon.get();
  if (eng::Image* to = license_panel_avtar_icon.get(); from && to) {
    to->sprite = from->sprite;
    to->color = from->color;
  }
}

void MenuManager::show_stored_age_and_gender() {
  const eng::PrefStore& store = eng::prefs();
  const int age = store.get_int(pref_keys::avatar_age);
  // An age of 0 or below counts as not given and shows "-"; 25 shows "25".
  show_text(avatar_age, age > 0 ? std::to_string(age) : std::string(kNotGiven));
  const std::string gender = store.get_string(pref_keys::gender);
  show_text(avatar_gender, gender.empty() ? std::string(kNotGiven) : gender_label(gender));
}

void MenuManager::games_panel_on() { set_active(games_panel, true); }
void MenuManager::games_panel_of() {
  set_active(games_panel, false);
  _topbar_details_player_ai();  // a guest name or the service's picture shows at once
}

void MenuManager::license_panel_of() { set_active(license_panel, false); }
// One dialog at a time: the fuel offer (the top bar's +, which stays in reach over
// the garage) takes the place of the garage's "not enough" notice.
void MenuManager::fuel_notice_on() {
  garage_close_dialogs();
  set_active(fuel_notification_panel, true);
}
void MenuManager::fuel_notice_off() { set_active(fuel_notification_panel, false); }
void MenuManager::notification_off() { set_active(notification_panel, false); }

// --- free cash, links ---

void MenuManager::free_cash_ad_click() {
  // The kind of reward is set before the video is requested. Nothing is paid here: the payment is
  // made in free_cash_ad_reward, which the ads side can reach because start published this object
  // as the payee.
  AdsManager::last_reward = rewarde_type::freecredit;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
  events::freecash_clicked();
}

// Pays first, because the label is then read back from the store.
void MenuManager::free_cash_ad_reward() {
  pay_free_cash();
  set_values_gold_cash("cash");
}

void MenuManager::rate_us() { open_link("links.rate"); }
void MenuManager::app_open() { open_link("links.app"); }
void MenuManager::app_open_privacy() { open_link("links.privacy"); }

// Links are counted from 1, so value 1 opens entry 0 of the list.
void MenuManager::our_game_links(int value) {
  // Filled on the first use and kept, so the configuration is read once for this menu.
  if (our_games_links.empty()) {  // the configured list, unless the scene gave one
    for (int i = 1; i <= kOurGamesLinks; ++i)
      our_games_links.push_back(eng::config().get_string("links.our_games.game_" + std::to_string(i)));
  }
  // With three links, 0 and 4 are ignored instead of reaching outside the list.
  if (value < 1 || value > static_cast<int>(our_games_links.size())) return;
  eng::Application::instance().open_url(our_games_links[static_cast<std::size_t>(value - 1)]);
}

// "garage" sets 55 degrees and "menu" 47, while "modegarage" takes 47 if the main panel is on and
// 55 if not. These three also switch the camera on. "other" switches it off, except while the fuel
// offer is shown; any other name changes nothing.
void MenuManager::focal_set(const std::string& name) {
  eng::Camera* cam = garage_camera.get();
  if (!cam) return;
  if (name == "garage" || name == "menu" || name == "modegarage") {
    float fov = name == "garage" ? kGarageFieldOfView : kMenuFieldOfView;
    if (name == "modegarage") fov = shown(menu_panel) ? kMenuFieldOfView : kGarageFieldOfView;
    cam->set_enabled(true);
    cam->field_of_view = fov;
  } else if (name == "other" && !shown(fuel_notification_panel)) {
    cam->set_enabled(false);
  }
}

// --- profile edit ---

void MenuManager::edit_changes() {
  for (const auto& field : editable_fields) {
    if (eng::InputField* f = field.get()) f->game_object().set_active(true);
  }
}

// Each kind follows the same order: check the field, update the labels and the store, then hide
// the field. Returning before the last step is what keeps a field open for another try. An unknown
// kind does nothing.
void MenuManager::save_edit_changes(const std::string& edittype) {
  // The index must be 0 to 2, in the order name, gender, age; it is not checked against the array.
  auto field = [&](int i) { return editable_fields[static_cast<std::size_t>(i)].get(); };
  eng::PrefStore& store = eng::prefs();
  if (edittype == "name") {
    eng::InputField* f = field(0);
    if (!f) return;
    const std::string name = clean_driver_name(f->text());
    // A name with nothing left after cleaning is not stored: the old one stays and the field
    // closes all the same.
    if (!name.empty()) {
      show_text(avatar_name, name);
      show_text(license_panel_avtar_name, name);
      store.set_string(pref_keys::avatar_name, name);
    }
    f->game_object().set_active(false);
  } else if (edittype == "gender") {
    eng::InputField* f = field(1);
    if (!f) return;
    // A field left empty keeps the stored gender; one that is no gender of the
    // picture sets stays open.
    if (!f->text().empty()) {
      const std::optional<std::string> gender = parse_gender(f->text());
      if (!gender) return;
      // The label gets capitals and the store gets lower case: typing "Female" shows "FEMALE" and
      // stores "female".
      show_text(avatar_gender, gender_label(*gender));
      store.set_string(pref_keys::gender, *gender);
    }
    f->game_object().set_active(false);
  } else if (edittype == "age") {
    eng::InputField* f = field(2);
    if (!f) return;
    if (f->text().empty()) {  // left as it was: the stored age stays
      f->game_object().set_active(false);
      return;
    }
    const std::optional<int> age = parse_age(f->text());
    if (!age) return;  // the field stays open
    avg = *age;
    // The parsed number is shown, not the typed text, so "+25" and "025" both appear as 25.
    show_text(avatar_age, std::to_string(*age));
    store.set_int(pref_keys::avatar_age, *age);
    f->game_object().set_active(false);
  }
}

// --- the back key ---

void MenuManager::back_pressed() {
  // The order of the checks is the stacking order. Dialogs that can lie over another panel come
  // first, and the main panel comes last because several of them leave it switched on. Moving it
  // up would ask to quit while a dialog is still open.
  if (shown(character_tutorial_panel)) return;  // the first-run panel ends by its own control
  if (shown(quit_panel)) return back_quit();
  if (shown(setting_panel)) return back_setting();
  if (shown(license_panel)) return license_panel_of();
  if (shown(games_panel)) return games_panel_of();
  if (shown(fuel_notification_panel)) return fuel_notice_off();
  if (shown(notification_panel)) return notification_off();
  // Also removes the pending load, so the scene does not open after the player has gone back.
  if (shown(loading_panel)) return cancel_loading();
  if (shown(level_selection_panel)) return level_selection_back();
  if (shown(mode_panel)) return mode_selection_close_garage();
  if (shown(garage_panel)) {
    // The Helper's own way out is preferred; the direct switch to the main panel is the fallback
    // when there is no Helper.
    if (Helper* h = Helper::instance.get()) return h->garage_out();
    return garage_close_menu();
  }
  if (shown(menu_panel)) return quit_panel_on();
  // No panel at all on screen: the back key brings the main panel back rather
  // than leave an empty menu.
  menu_open();
}

}  // namespace game
