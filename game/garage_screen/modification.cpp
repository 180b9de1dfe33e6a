/*
 * Runs the garage screen: it puts one roster car at a time on the turntable, matches the buy,
 * lock, start and shop controls to its ownership, and handles buying it for cash, gold or a video.
 * The shared state is car_index, the car on show, and obj, its visual copy; put_car_on_stand sets
 * both. Later changes of car go through show_car, which first clears up after the old car. Looks
 * are passed to the CarDetail of the current stand, while ownership and prices come from the
 * garage functions and the stored prefs. start must run first to put a car up, and enter_garage
 * and leave_garage then bracket each visit.
 */
#include "game/garage_screen/modification.h"

#include "engine/core/log.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/analytics_events.h"
#include "game/art/art.h"
#include "game/garage/car_appearance.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage_screen/car_detail.h"
#include "game/garage_screen/decal_purchase.h"
#include "game/garage_screen/garage_builders.h"
#include "game/garage_screen/paint_purchase.h"
#include "game/menu/menu_manager.h"
#include "game/menu/setting.h"
#include "game/profile/pref_keys.h"

namespace game {

namespace {

// While this is zero, car 0 can be reached and is shown as owned. With any other value, the
// opening choice and both arrows skip car 0.
int tutorial_flag() { return eng::prefs().get_int(pref_keys::tutorial); }

}  // namespace

// The strings are lookup keys, odd spellings included, so renaming a method does not mean its key
// may change. Methods such as enter_garage and show_car have no key here.
void Modification::register_operations(eng::OperationTable& ops) {
  ops.add("car_in_garage", &Modification::car_in_garage);
  ops.add("car_set", &Modification::car_set);
  ops.add("ingarage", &Modification::ingarage);
  ops.add("backgarage", &Modification::backgarage);
  ops.add("next_car", &Modification::next_car);
  ops.add("pervs_car", &Modification::pervs_car);
  ops.add("buy_car", &Modification::buy_car);
  ops.add("buy_car_gold", &Modification::buy_car_gold);
  ops.add("check_rewarded_to_get_car", &Modification::check_rewarded_to_get_car);
  ops.add("reward_of_car", &Modification::reward_of_car);
  ops.add("check_car_unlocked", &Modification::check_car_unlocked);
  ops.add("check_car_unlocked_not", &Modification::check_car_unlocked_not);
  ops.add("paint_bar_open", &Modification::paint_bar_open);
  ops.add("rim_bar_open", &Modification::rim_bar_open);
  ops.add("decal_bar_open", &Modification::decal_bar_open);
  ops.add("vinyl_bar_open", &Modification::vinyl_bar_open);
  ops.add("close_bars", &Modification::close_bars);
  ops.add("decals_btn_open", &Modification::decals_btn_open);
  ops.add("close_refusal", &Modification::close_refusal);
  ops.add("color_final", &Modification::color_final);
  ops.add("temp_color_final", &Modification::temp_color_final);
  ops.add("temp_decals_final", &Modification::temp_decals_final);
  ops.add("decals_final", &Modification::decals_final);
  ops.add("rim_final", &Modification::rim_final);
  ops.add("dealy_called", &Modification::dealy_called);
  ops.add("car_unlock_menu", &Modification::car_unlock_menu);
  ops.add("set_values_gold_cash", &Modification::set_values_gold_cash);
}

void Modification::start() {
  instance = eng::Ref<Modification>(*this);
  published<CarRewardPayee>::set(*this);
  set_garage(*this);
  show_balances();
  car_in_garage();
  // Delayed so that car_in_garage has already put a car up and enabled its CarDetail, as car_set
  // works through CarDetail::instance.
  invoke(&Modification::car_set, 1);
}

// Undoes what start published. The instance is reset only if it still points here, so a garage
// that has since taken over is not wiped out.
void Modification::on_destroy() {
  published<CarRewardPayee>::clear(*this);
  clear_garage(*this);
  if (instance.get() == this) instance.reset();
}

// Returns null for an index outside the roster, an empty stand or a stand without a CarDetail.
// Callers test the result, so a missing stand just skips the step.
CarDetail* Modification::detail_of(int i) const {
  if (i < 0 || i >= kRosterSize) return nullptr;
  eng::GameObject* stand = car_Instantiate_point[static_cast<std::size_t>(i)].get();
  return stand ? stand->get<CarDetail>() : nullptr;
}

// Checks only the range, not ownership, so the garage may open on a car still for sale;
// car_in_garage then shows its buy controls.
int Modification::start_car_index() const {
  if (tutorial_flag() == 0) return 0;
  const int stored = eng::prefs().get_int(pref_keys::carmodels);
  // A stored index that is no roster car (or the tutorial car, gone once the
  // tutorial has started) opens on the first car a driver can own.
  return stored >= 1 && stored < kRosterSize ? stored : 1;
}

void Modification::car_in_garage() {
  const int i = start_car_index();
  // Called directly and not through show_car, as there is no earlier car, cart or look to clear
  // up.
  put_car_on_stand(i);
  // The screen's buy and lock parts, and the shops, follow the car from the first frame.
  show_ownership(garage::car_owned(i) || (tutorial_flag() == 0 && i == 0));
}

void Modification::car_set() {
  if (CarDetail* detail = CarDetail::instance.get()) {
    detail->sold_color_check_1();
    detail->sold_decal_check();
  }
}

// The index must lie within the roster, as it is used below unchecked. This neither removes the
// previous copy nor updates the ownership controls; show_car does both around it.
void Modification::put_car_on_stand(int i) {
  car_index = i;
  car_chosen = true;
  if (auto* label = car_name_label.get()) label->set_text(car_display_name(i));
  eng::GameObject* stand = car_Instantiate_point[static_cast<std::size_t>(i)].get();
  if (stand) {
    eng::GameObject& copy = world().create(std::string(garage::car_name(i)), stand);
    copy.transform().set_local_position({});
    copy.transform().set_local_rotation({});
    art::attach_car_visuals(copy, garage::car_name(i));
    // Nothing on the stand casts a shadow: the turntable is dark under the car
    // anyway, and a camera that never stops turning would redraw the shadow map
    // every frame.
    for (eng::MeshRenderer* r : copy.get_all_in_children<eng::MeshRenderer>(true)) r->cast_shadows = false;
    // Kept so that show_car can destroy this copy when the next car arrives.
    obj = eng::Ref<eng::GameObject>(copy);
  }
  if (CarDetail* detail = detail_of(i)) {
    detail->set_enabled(false);  // enabling again refreshes the panel even if it was on
    detail->set_enabled(true);
  }
  if (DecalPurchase* decals = DecalPurchase::instance.get()) decals->refresh_icons();
}

// The order matters: everything up to the destroy still works on the old car through car_index,
// which put_car_on_stand overwrites. Going from car 2 to car 3, settle_look must get 2.
void Modification::show_car(int i) {
  if (CarDetail* old = detail_of(car_index)) old->set_enabled(false);
  // What the cart held was chosen for the car leaving the stand.
  empty_cart();
  garage::settle_look(car_index);
  if (eng::GameObject* copy = obj.get()) world().destroy(*copy);
  // If the next car has no stand, put_car_on_stand leaves obj alone, so it must not keep pointing
  // at the destroyed copy.
  obj.reset();
  put_car_on_stand(i);
  show_ownership(garage::car_owned(i));
}

// Start and the buy and lock parts are opposites, so one flag drives them all. Callers pass true
// for the tutorial car, which the catalogue may not count as owned.
void Modification::show_ownership(bool owned) {
  set_active(buy_button, !owned);
  set_active(start_button, owned);
  set_active(locked_obj, !owned);
  // The paint and decal shops work only on a car the driver owns.
  if (customize) customize->set_interactable(owned);
  if (decal_btn) decal_btn->set_interactable(owned);
  // An open bar would otherwise still offer paints for a car that is not owned. With an owned car,
  // an open bar stays open.
  if (!owned) close_bars();
}

// Calls the same four operations as the cart's remove buttons. It does not look at what the cart
// holds, so they must also cope with an empty cart.
void Modification::empty_cart() {
  if (PaintPurchase* paints = PaintPurchase::instance.get()) {
    paints->minus_values();
    paints->minus_paint_charges_details();
  }
  if (DecalPurchase* decals = DecalPurchase::instance.get()) {
    decals->minus_values();
    decals->minus_paint_charges_details();
  }
}

void Modification::enter_garage() {
  // A repeated call does nothing; leave_garage has the matching test.
  if (in_garage_) return;
  in_garage_ = true;
  backgarage();  // enabling again refreshes the panel (prices follow the tutorial)
  ingarage();
  show_balances();
  show_ownership(car_owned(car_index) || (tutorial_flag() == 0 && car_index == 0));
}

void Modification::leave_garage() {
  if (!in_garage_) return;
  in_garage_ = false;
  // Comes before backgarage, so the details are finalised while the panel is still enabled.
  if (CarDetail* detail = detail_of(car_index)) detail->finalized_deatils();
  backgarage();
  close_bars();
  empty_cart();
  garage::settle_look(car_index);
  // A car only looked at does not stay the driver's car.
  car_unlock_menu();
}

bool Modification::car_owned(int index) const { return garage::car_owned(index); }

void Modification::close_dialogs() { eng::set_active(out_of_cash_gold_panel, false); }

void Modification::ingarage() {
  if (CarDetail* detail = detail_of(car_index)) detail->set_enabled(true);
}

void Modification::backgarage() {
  if (CarDetail* detail = detail_of(car_index)) detail->set_enabled(false);
}

void Modification::next_car() {
  play_click("next_car");
  int i = car_index + 1;
  // Past the last car the arrow wraps to car 1, or to car 0 while the tutorial flag is zero.
  if (i >= kRosterSize) i = tutorial_flag() != 0 ? 1 : 0;
  show_car(i);
  // show_car has just set the controls from the catalogue; this overrides them for the tutorial
  // car.
  if (tutorial_flag() == 0 && i == 0) show_ownership(true);
  // Just looking at a car for sale stores nothing. This key is not carmodels, the one that
  // start_car_index and car_unlock_menu read.
  if (garage::car_owned(i)) eng::prefs().set_int(pref_keys::car, i);
  stop_engine();
}

void Modification::pervs_car() {
  play_click("perv_car");
  const int previous = car_index;
  int i = car_index - 1;
  if (tutorial_flag() != 0) {
    // With the flag set, going back from car 1 leads to the last car, kRosterSize - 1, and not to
    // car 0. With the flag at zero, car 1 leads to 0 and 0 leads to the last.
    if (previous <= 1 || i < 0) i = kRosterSize - 1;
  } else if (i < 0) {
    i = kRosterSize - 1;
  }
  show_car(i);
  if (tutorial_flag() == 0 && i == 0) show_ownership(true);
  if (garage::car_owned(i)) eng::prefs().set_int(pref_keys::car, i);
  stop_engine();
}

void Modification::buy_car() {
  // Read before the purchase, so that after_purchase judges by the state in which the buying
  // began, even if the purchase itself changes it.
  const bool done = garage::tutorial_done();
  const garage::CarPurchase result = garage::buy_car_cash_side(car_index);
  if (result.outcome == garage::Outcome::bought) {
    after_purchase(result, done);
  } else if (result.outcome != garage::Outcome::nothing) {
    // A car not for sale is shown as a lack of cash, while the outcome "nothing" passes without a
    // message.
    refuse(result.outcome == garage::Outcome::not_for_sale ? garage::Outcome::short_cash : result.outcome);
  }
}

void Modification::buy_car_gold() {
  const garage::CarPurchase result = garage::buy_car_gold_side(car_index);
  if (result.outcome == garage::Outcome::bought) {
    // Passing true means that a gold purchase rings the till whatever the tutorial's state, and
    // reports its analytics key if it has one.
    after_purchase(result, true);
  } else if (result.outcome != garage::Outcome::nothing) {
    refuse(garage::Outcome::short_gold);
  }
}

void Modification::after_purchase(const garage::CarPurchase& bought, bool tutorial_was_done) {
  show_ownership(true);
  set_values_gold_cash();
  // Before the tutorial only the first car rings the till.
  if (tutorial_was_done || car_index == 1) play_click("buycash");
  // The price may be null and its key empty; in both cases no event is sent.
  if (tutorial_was_done && bought.price && !bought.price->analytics_key.empty()) {
    events::send_call_key(bought.price->analytics_key);
  }
  if (CarDetail* detail = detail_of(car_index)) detail->set_car_details();
}

void Modification::refuse(garage::Outcome outcome) {
  eng::GameObject* panel = out_of_cash_gold_panel.get();
  if (panel) {
    panel->set_active(true);
    const auto& kids = panel->children();
    // Child 1 is the message for cash and child 2 the one for gold, so their order in the panel
    // matters. With fewer than three children the panel opens without choosing between them.
    if (kids.size() > 2) {
      kids[1]->set_active(outcome != garage::Outcome::short_gold);
      kids[2]->set_active(outcome == garage::Outcome::short_gold);
    }
  }
  // The back button stays hidden until close_refusal brings it back.
  set_active(back_btn, false);
}

void Modification::close_refusal() {
  set_active(out_of_cash_gold_panel, false);
  set_active(back_btn, true);
}

void Modification::check_rewarded_to_get_car() {
  if (car_index != garage::kRewardedCar) return;
  // Set before the video starts, so the kind of reward is already known when it ends.
  AdsManager::last_reward = rewarde_type::car_reward;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
}

void Modification::reward_of_car() {
  // The car is tested again because another one may be on the stand by the time the reward
  // arrives. If the grant is refused, there is no sound, event or refresh.
  if (car_index != garage::kRewardedCar || !garage::grant_rewarded_car(car_index)) return;
  show_ownership(true);
  play_click("buycash");
  events::send_call_key("golfrewarded");
  if (CarDetail* detail = detail_of(car_index)) detail->set_car_details();
}

// Only ever enables the PAINT button, and the next method only disables it; when its test fails,
// each leaves the button as it was.
void Modification::check_car_unlocked() {
  if (garage::car_owned(car_index) && customize) customize->set_interactable(true);
}

void Modification::check_car_unlocked_not() {
  if (!garage::car_owned(car_index) && customize) customize->set_interactable(false);
}

// Shows the bar whose index equals the number and hides the others: 2 leaves only the decals open,
// and -1 matches none, so close_bars hides them all.
void Modification::open_bar(int bar, const std::string& trigger) {
  if (auto* anim = customize_bar_anim.get()) anim->set_trigger(trigger);
  for (std::size_t k = 0; k < customize_bars.size(); ++k) set_active(customize_bars[k], static_cast<int>(k) == bar);
}

void Modification::paint_bar_open() { open_bar(0, "paint_in"); }
void Modification::rim_bar_open() { open_bar(1, "rim_in"); }
void Modification::decal_bar_open() { open_bar(2, "decal_in"); }
void Modification::vinyl_bar_open() { open_bar(3, "vinyl_in"); }
void Modification::close_bars() { open_bar(-1, "bars_out"); }

void Modification::decals_btn_open() {
  if (decal_btn && garage::car_owned(car_index)) decal_btn->set_interactable(true);
}

void Modification::color_final(int n) {
  if (CarDetail* d = detail_of(car_index)) d->color_selection(n);
}
void Modification::temp_color_final(int n) {
  if (CarDetail* d = detail_of(car_index)) d->temp_color_selection(n);
}
void Modification::temp_decals_final(int n) {
  if (CarDetail* d = detail_of(car_index)) d->temp_decal_selection(n);
}
void Modification::decals_final(int n) {
  if (CarDetail* d = detail_of(car_index)) d->decal_selection(n);
  // Stored even when the stand has no CarDetail to show the decal on.
  garage::store_decal(car_index, n);
}
void Modification::rim_final(int n) {
  if (CarDetail* d = detail_of(car_index)) d->rim_selection(n);
}

void Modification::dealy_called() {
  if (CarDetail* detail = CarDetail::instance.get()) detail->set_car_details();
}

void Modification::car_unlock_menu() {
  // Leaving the garage from a car that is not owned brings back the stored
  // selection when that one is owned, else the first owned car.
  if (garage::car_owned(car_index)) return;
  int i = eng::prefs().get_int(pref_keys::carmodels);
  if (i < 0 || i >= kRosterSize || !garage::car_owned(i)) {
    i = -1;
    // Starts at 1, so the tutorial car is never the fallback, and stops at the first hit: with
    // cars 2 and 4 owned it picks 2. If none is owned, i stays -1 and the car on show remains.
    for (int k = 1; k < kRosterSize && i < 0; ++k) {
      if (garage::car_owned(k)) i = k;
    }
  }
  if (i >= 0) show_car(i);
}

void Modification::show_balances() {
  if (auto* t = cash_label.get()) t->set_text(garage::price_text(eng::prefs().get_int(pref_keys::cash)));
  if (auto* t = gold_label.get()) t->set_text(garage::price_text(eng::prefs().get_int(pref_keys::gold)));
}

// To be called after a change of cash or gold: it updates this screen's labels, then the menu's,
// then the flag for the rest.
void Modification::set_values_gold_cash() {
  show_balances();
  if (MenuManager* menu = MenuManager::instance.get()) menu->set_values_gold_cash("cg");
  // Other screens showing the balances refresh on the scheduler's flag.
  if (AdsManager* ads = AdsManager::Instance()) ads->updatecash = true;
}

void Modification::stop_engine() {
  if (Setting* settings = Setting::instance.get()) settings->stop_engine();
}

void Modification::play_click(const std::string& clip) {
  // Through the settings' sound player when the menu has one, at its volumes.
  if (Setting* settings = Setting::instance.get()) {
    settings->sfx_click(clip);
    return;
  }
  // Without a Setting, the sound needs an AudioSource on this object and a clip under "ui/", such
  // as ui/buycash. If either is missing, the click is silent.
  auto* source = game_object().get<eng::AudioSource>();
  auto sound = art::clip("ui/" + clip);
  if (source && sound) source->play_one_shot(sound);
}

}  // namespace game
