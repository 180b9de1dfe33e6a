/*
 * Runs the profile form, the menu's fade-in and the hand-over to the garage or race screens. The
 * form's steps write straight to the preference store, and first_time_prefs finishes the form only
 * once a name is stored there. canvas_state_5 schedules firs_session_check, which reads requests
 * left in the store, clears each one and presses the matching button. MenuManager and garagecamer
 * are reached through their shared instances, and the steps that need them are skipped while they
 * are absent.
 */
#include "game/menu/helper.h"

#include "engine/core/object_toggles.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "game/garage/garagecamer.h"
#include "game/menu/menu_manager.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {

// Where garage_out puts the garage camera back: the menu's three-quarter view.
constexpr float kMenuCameraPitch = 21, kMenuCameraYaw = -42, kMenuCameraDistance = 16;

bool in_progress(int racedemo) { return racedemo == 0 || racedemo == 1; }

}  // namespace

// Control characters go first, so that spaces hidden behind them are trimmed too: a tab followed
// by " Ann " gives "Ann". Spaces inside the name are kept.
std::string clean_driver_name(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (char c : typed) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The
    // cast keeps the bytes of UTF-8 letters such as "é".
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) continue;
    out.push_back(c);
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // The + 1 counts both ends: in " Ann  Lee " first is 1 and the last non-space is 8, so 8
  // characters are kept.
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The strings are the names operations are looked up by, separate from the C++ names. When a
// method is renamed, its string has to stay as it is for existing bindings to keep working.
void Helper::register_operations(eng::OperationTable& ops) {
  ops.add("store_text", &Helper::store_text);
  ops.add("store_age", &Helper::store_age);
  ops.add("store_cash", &Helper::store_cash);
  ops.add("_avatar_icon", &Helper::_avatar_icon);
  ops.add("store_character_gender", &Helper::store_character_gender);
  ops.add("store_icon_male", &Helper::store_icon_male);
  ops.add("store_icon_female", &Helper::store_icon_female);
  ops.add("store_icon_other", &Helper::store_icon_other);
  ops.add("selected_btn_glow_male", &Helper::selected_btn_glow_male);
  ops.add("selected_btn_glow_female", &Helper::selected_btn_glow_female);
  ops.add("selected_btn_glow_other", &Helper::selected_btn_glow_other);
  ops.add("first_time_prefs", &Helper::first_time_prefs);
  ops.add("canvas_state_0", &Helper::canvas_state_0);
  ops.add("canvas_state_1", &Helper::canvas_state_1);
  ops.add("canvas_state_2", &Helper::canvas_state_2);
  ops.add("canvas_state_3", &Helper::canvas_state_3);
  ops.add("canvas_state_4", &Helper::canvas_state_4);
  ops.add("canvas_state_5", &Helper::canvas_state_5);
  ops.add("firs_session_check", &Helper::firs_session_check);
  ops.add("top_bar_anim", &Helper::top_bar_anim);
  ops.add("garage_out", &Helper::garage_out);
  ops.add("garage_cam_anim_off", &Helper::garage_cam_anim_off);
  ops.add("garge_panel_off", &Helper::garge_panel_off);
  ops.add("zero_zero", &Helper::zero_zero);
  ops.add("enternace_done", &Helper::enternace_done);
}

void Helper::store_text() {
  const eng::InputField* field = avatar_name_input.get();
  if (!field || field->text().empty()) return;
  const std::string name = clean_driver_name(field->text());
  // A field holding just spaces passes the test above but cleans to nothing. Returning here leaves
  // the stored name and cash untouched.
  if (name.empty()) return;
  if (eng::Text* shown = avatar_name.get()) shown->text = name;
  eng::PrefStore& store = eng::prefs();
  store.set_string(pref_keys::avatar_name, name);
  store.set_int(pref_keys::cash, kStartingCash);
  store.set_int(pref_keys::asguest, 1);
  set_active(name_needed, false);
  // The top bar shows the name and the starting cash at once.
  if (MenuManager* menu = MenuManager::instance.get()) menu->_topbar_details_player_ai();
}

void Helper::store_age() {
  const eng::InputField* field = _avatar_age_input.get();
  if (!field || field->text().empty()) return;
  const std::optional<int> age = parse_age(field->text());
  // Tests whether a number was parsed, not its value, so a parsed 0 would still be stored.
  if (!age) return;
  avg = *age;
  if (eng::Text* shown = avatar_age.get()) shown->text = std::to_string(*age);
  eng::prefs().set_int(pref_keys::avatar_age, *age);
}

void Helper::store_cash() { eng::prefs().set_int(pref_keys::cash, kStartingCash); }

void Helper::store_character_gender(const std::string& tex) { eng::prefs().set_string(pref_keys::gender, tex); }

// Shared by the three store_icon_ methods, which differ in the picture set they pass. The range
// test guards the array access: 0 to 5 change the picture, while any other number leaves the
// picture and its colour alone.
void Helper::show_icon(const std::array<std::shared_ptr<eng::Sprite>, kDriverPictures>& set, int no) {
  if (no >= 0 && no < kDriverPictures) {
    if (eng::Image* icon = avatar_icon.get()) {
      icon->sprite = set[static_cast<std::size_t>(no)];
      icon->color = eng::Color::white();
    }
  }
  eng::prefs().set_int(pref_keys::avatar_icon, no);
  set_active(next_to_load_guest_btn, true);
}

void Helper::store_icon_male(int no) { show_icon(males, no); }
void Helper::store_icon_female(int no) { show_icon(females, no); }
void Helper::store_icon_other(int no) { show_icon(others, no); }

// The gender has to be stored before a picture is picked. The comparison is exact, so "Male" would
// match no set and nothing would be written.
void Helper::_avatar_icon(int icon_no) {
  const std::string gender = eng::prefs().get_string(pref_keys::gender);
  if (gender == "male") store_icon_male(icon_no);
  if (gender == "female") store_icon_female(icon_no);
  if (gender == "other") store_icon_other(icon_no);
}

// The pressed control is found through the UI's current selection, not passed in. With nothing
// selected, the frame is still shown, at its previous position.
void Helper::glow_on_selected(const eng::Ref<eng::GameObject>& frame) {
  eng::GameObject* glow = frame.get();
  if (!glow) return;
  glow->set_active(true);
  eng::UiEvents* ui = eng::UiEvents::attached();
  const eng::Selectable* selected = ui ? ui->selected() : nullptr;
  if (!selected) return;
  const auto* from = selected->game_object().get<eng::RectTransform>();
  auto* to = glow->get<eng::RectTransform>();
  if (from && to) to->anchored_position = from->anchored_position;
  // Read after the anchored position is set, so that the x and y written back belong to the new
  // place and just the depth is flattened to 0.
  eng::Vec3 p = glow->transform().local_position();
  glow->transform().set_local_position({p.x, p.y, 0});
}

void Helper::selected_btn_glow_male() { glow_on_selected(glow_btn_male); }
void Helper::selected_btn_glow_female() { glow_on_selected(glow_btn_female); }
void Helper::selected_btn_glow_other() { glow_on_selected(glow_btn_others); }

void Helper::first_time_prefs() {
  // A name typed but not yet confirmed counts; without one the form stays and
  // says what it is missing.
  if (eng::prefs().get_string(pref_keys::avatar_name).empty()) store_text();
  // Read again because store_text reports no result and may have rejected what was typed. The
  // store is the test of whether a name exists.
  if (eng::prefs().get_string(pref_keys::avatar_name).empty()) {
    set_active(name_needed, true);
    return;
  }
  // Reached only with a stored name. LoadScene::start reads enter_in_game, and a 1 there turns its
  // welcome-note step into loading_to_main_menu.
  eng::prefs().set_int(pref_keys::loginwithoutguest, 1);
  eng::prefs().set_int(pref_keys::enter_in_game, 1);
}

void Helper::set_canvas_alpha(float alpha) {
  if (eng::CanvasGroup* group = main_canvas.get()) group->set_alpha(alpha);
}

void Helper::canvas_state_4() { set_active(scriptable, true); }

void Helper::canvas_state_5() { invoke(&Helper::firs_session_check, kFirstSessionDelay); }

// Both requests can be served in one call, the garage first. The first-run panel does not stop
// them: it is activated, and the requests are still checked.
void Helper::firs_session_check() {
  eng::PrefStore& store = eng::prefs();
  MenuManager* menu = MenuManager::instance.get();
  if (menu && in_progress(store.get_int(pref_keys::racedemo))) set_active(menu->character_tutorial_panel, true);
  // Interactive before a requested panel is opened: its button takes the press.
  if (eng::CanvasGroup* group = main_canvas.get()) {
    group->set_alpha(1);
    group->set_interactable(true);
  }
  if (store.get_int(pref_keys::garage) == 1) {
    // Cleared before the press, so the request is used up even when garage_btn is not set and
    // cannot come back on the next entry.
    store.set_int(pref_keys::garage, 0);
    if (eng::Button* b = garage_btn.get()) b->press();
  }
  if (store.get_int(pref_keys::modepanel) == 1) {
    store.set_int(pref_keys::modepanel, 0);
    open_online_or_modes(menu);
  }
}

void Helper::open_online_or_modes(MenuManager* menu) {
  // The offer of online races goes on to the lobby through the main panel's
  // ONLINE, which is open from driver level 3; below it, DRIVE's mode panel.
  // Each is pressed as a tap would press it, over the main panel.
  eng::Button* online = menu ? menu->multiplayer_btn.get() : nullptr;
  // press() tells whether the button took the tap. When it returns false, or there is no menu or
  // button, control falls through to DRIVE, so one request never presses both successfully.
  if (online && online->press()) return;
  if (eng::Button* b = drive_btn.get()) b->press();
}

void Helper::top_bar_anim() {
  if (eng::Animator* a = top_bar.get()) a->set_enabled(true);
}

void Helper::enternace_done() { eng::prefs().set_int(pref_keys::enternace_done_logo, 1); }

// The trigger, the menu's close call and the camera reset are independent: a missing camera
// animator, for example, does not keep the menu from closing the garage.
void Helper::garage_out() {
  if (eng::Animator* a = camera_pos.get()) a->set_trigger("garageout");
  if (MenuManager* menu = MenuManager::instance.get()) menu->garage_close_menu();
  if (garagecamer* cam = garagecamer::gc.get()) {
    cam->rotationXAxis = kMenuCameraPitch;
    cam->rotationYAxis = kMenuCameraYaw;
    cam->distance = kMenuCameraDistance;
  }
}

// Two different objects are involved: the orbit control is enabled on the menu_garage_camera
// object, while the animator switched off is the one on this component's own object, not
// camera_pos or top_bar.
void Helper::garage_cam_anim_off() {
  if (eng::Camera* cam = menu_garage_camera.get()) {
    if (auto* orbit = cam->game_object().get<garagecamer>()) orbit->set_enabled(true);
  }
  if (auto* own = game_object().get<eng::Animator>()) own->set_enabled(false);
}

void Helper::garge_panel_off() {
  if (MenuManager* menu = MenuManager::instance.get()) menu->garage_panel_open_delay();
}

void Helper::zero_zero() {
  if (garagecamer* cam = garagecamer::gc.get()) cam->set_zero();
}

}  // namespace game
