/*
 * Runs the character's dialogue around the guided drive and gives the new player a starting
 * profile. start() picks the part from the stored racedemo value: at 1 the closing line with its
 * own button, otherwise the current line. next_diagloue() walks the lines before the drive and
 * key_click() loads the next scene. next_dialgou() and skip_tutorial() both end in hand_over(),
 * which writes the profile and then refreshes the menu and the garage stand.
 */
#include "game/tutorial/tutorialwork.h"

#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/garage_screen/modification.h"
#include "game/menu/car_showcase.h"
#include "game/menu/menu_manager.h"
#include "game/profile/pref_keys.h"
#include "game/progression/xp_levels.h"
#include "game/session/build_index.h"

namespace game {

void tutorialwork::register_operations(eng::OperationTable& ops) {
  ops.add("next_diagloue", &tutorialwork::next_diagloue);
  ops.add("key_click", &tutorialwork::key_click);
  ops.add("next_dialgou", &tutorialwork::next_dialgou);
  ops.add("skip_tutorial", &tutorialwork::skip_tutorial);
  ops.add("charac_demo_of", &tutorialwork::charac_demo_of);
}

void tutorialwork::start() {
  if (eng::Text* name = avatar_name.get()) name->text = eng::prefs().get_string(pref_keys::avatar_name);
  if (eng::prefs().get_int(pref_keys::racedemo) != 1) {
    show_line(num);
    return;
  }
  num = kClosingLine;
  show_line(num);
  show_button(next_line, false);
  show_button(after_demo, true);
  if (eng::Text* h = hey.get()) h->set_enabled(false);
  if (eng::Text* name = avatar_name.get()) name->set_enabled(false);
}

void tutorialwork::show_line(int i) {
  eng::Text* t = dialouge.get();
  // An index outside the list leaves the old line on screen.
  if (t && i >= 0 && static_cast<std::size_t>(i) < dialouges.size()) t->text = dialouges[static_cast<std::size_t>(i)];
}

void tutorialwork::show_button(Button b, bool on) { set_active(demo_scene_enter[static_cast<std::size_t>(b)], on); }

void tutorialwork::next_diagloue() {
  if (eng::prefs().get_int(pref_keys::racedemo) != 0) return;
  ++num;
  if (num > kLastLineBeforeDrive) {
    num = 0;
    show_line(0);
    game_object().set_active(false);
    return;
  }
  show_line(num);
  if (num == kDriveLine) {
    show_button(next_line, false);
    show_button(enter_demo, true);
  }
}

void tutorialwork::key_click() {
  game_object().set_active(false);
  videoalert::car_to_show = 0;
  if (MenuManager* menu = MenuManager::instance.get()) set_active(menu->character_tutorial_panel, false);
  load_scene(world(), BuildIndex::online_race);
}

void tutorialwork::next_dialgou() {
  ++next;
  // Counted from 0, the first press makes 1 and shows the line; the second makes 2, resets the
  // count and hands over.
  if (next < 2) {
    show_line(kHandOverLine);
    return;
  }
  next = 0;
  charac_demo_of();
  hand_over();
}

void tutorialwork::skip_tutorial() { hand_over(); }

void tutorialwork::charac_demo_of() {
  if (MenuManager* menu = MenuManager::instance.get()) set_active(menu->character_tutorial_panel, false);
}

void tutorialwork::hand_over() {
  Modification::car_index = kFirstCar;
  eng::PrefStore& store = eng::prefs();
  store.set_int(pref_keys::car_n(kFirstCar), 1);
  store.set_int(pref_keys::racedemo, 1);
  store.set_int(pref_keys::tutorial, 1);
  // 2 is the value that stays: demo_running() is false for it, and start() shows the closing line
  // only for 1.
  store.set_int(pref_keys::racedemo, 2);
  store.set_int(pref_keys::cash, kStartCash);
  store.set_int(pref_keys::carmodels, kFirstCar);
  store.set_int(pref_keys::xp, kStartXp);
  store.set_int(pref_keys::xplevel, 1);
  // The drive's 1000 XP ranked the driver; the main menu's ladder leaves the
  // rank alone below 100 XP, so the new driver's rank is set here.
  apply_rank_ladder(kStartXp, LadderVariant::award_panel);
  MenuManager* menu = MenuManager::instance.get();
  if (menu) menu->garage_open();
  put_first_car_on_stand();
  if (menu) {
    // Read back from the store, so this has to come after the cash is written above.
    if (eng::Text* cash = menu->cash.get()) cash->text = std::to_string(store.get_int(pref_keys::cash));
    menu->set_items();
  }
}

void tutorialwork::put_first_car_on_stand() {
  Modification* garage = Modification::instance.get();
  if (!garage) return;
  garage->car_in_garage();
  eng::GameObject* stand = garage->car_Instantiate_point[0].get();
  // Only a stand with exactly one child is cleared; with none, or with two or more, nothing is
  // removed.
  if (!stand || stand->children().size() != 1) return;
  eng::GameObject* tutorial_car = stand->children().front();
  tutorial_car->set_active(false);
  world().destroy(*tutorial_car);
}

}  // namespace game
