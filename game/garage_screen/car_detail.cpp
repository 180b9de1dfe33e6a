/*
 * Keeps one stand's description of its car and shows it on the garage screen. Enabling a stand
 * first recomputes its fields from the roster and price tables, then draws the panel, restores the
 * stored appearance and updates the class tabs, which all need those fields or the car on display.
 * Paint and decal calls act on the displayed car, not on stand_index. The final choices are
 * session values shared by all stands, and they reach the preference store only through
 * finalized_deatils.
 */
#include "game/garage_screen/car_detail.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/art/art.h"
#include "game/garage/car_appearance.h"
#include "game/garage/car_performance.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage_screen/modification.h"
#include "game/profile/pref_keys.h"

namespace game {

namespace {

void set_text(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (auto* text = t.get()) text->set_text(s);
}

void fill(const eng::Ref<eng::Image>& bar, float amount) {
  if (auto* image = bar.get()) image->set_fill_amount(amount);
}

// The tab a class belongs to, and which tabs a class shows.
int tab_of(art::CarClass c, int car_index) {
  switch (c) {
    case art::CarClass::sedan: return 1;
    case art::CarClass::hatchback:
    case art::CarClass::suv: return 2;
    // Sports cars fill two tabs by roster index: car 8 goes to tab 3, car 9 to tab 4.
    case art::CarClass::sports: return car_index >= 9 ? 4 : 3;
  }
  return 0;
}

// Returns a count, not an index: 3 means tabs 0 to 2. It compares label text, so the strings must
// match what art::car_class_label gives; an unknown label returns 0 and the tabs are left alone.
int visible_tabs(std::string_view car_class) {
  if (car_class == "SEDAN") return 2;
  if (car_class == "HATCH BACK" || car_class == "SUV") return 3;
  if (car_class == "SPORTS") return 5;
  return 0;
}

int on_display() { return Modification::car_index; }

}  // namespace

void CarDetail::register_operations(eng::OperationTable& ops) {
  ops.add("color_selection", &CarDetail::color_selection);
  ops.add("temp_color_selection", &CarDetail::temp_color_selection);
  ops.add("decal_selection", &CarDetail::decal_selection);
  ops.add("temp_decal_selection", &CarDetail::temp_decal_selection);
  ops.add("rim_selection", &CarDetail::rim_selection);
  ops.add("temp_rim_selection", &CarDetail::temp_rim_selection);
  ops.add("vinyl_selection", &CarDetail::vinyl_selection);
  ops.add("finalized_deatils", &CarDetail::finalized_deatils);
  ops.add("sold_color_check_1", &CarDetail::sold_color_check_1);
  ops.add("sold_decal_check", &CarDetail::sold_decal_check);
  ops.add("set_car_details", &CarDetail::set_car_details);
  ops.add("dealy_setting", &CarDetail::dealy_setting);
  ops.add("set_btn_pos", &CarDetail::set_btn_pos);
  ops.add("car_class_no_btn", &CarDetail::car_class_no_btn);
}

// The index is used unchecked, so it must be a valid position in car_templates().
void CarDetail::configure_for(int car_index) {
  stand_index = car_index;
  const CarTemplate& t = car_templates()[static_cast<std::size_t>(car_index)];
  car_class = std::string(art::car_class_label(class_of(t)));
  vehicle_no = fmt::format("KB-{:02d}", car_index);
  const bool done = garage::tutorial_done();
  price_value_cash = garage::cash_price_text(car_index, done);
  price_value_gold = garage::gold_price_text(car_index);
  // A car without a gold price of its own may still have its cash-side price set in gold; that
  // amount then fills the gold text.
  if (price_value_gold.empty()) {
    auto cash_row = garage::cash_side_price(car_index, done);
    if (cash_row && cash_row->currency == garage::Currency::gold)
      price_value_gold = garage::price_text(cash_row->amount);
  }
  const garage::PriceKind kind = garage::price_kind(car_index, done);
  ispricecash = kind.cash;
  ispricegold = kind.gold;
  iscomingsoon = kind.coming_soon;
  isonrewared = kind.rewarded;
  // Has to follow the price lookup, which would otherwise overwrite it. The panel shows this word
  // through the ordinary cash text.
  if (iscomingsoon) price_value_cash = "SOON";
  const garage::Performance p = garage::performance_of(car_index);
  speed_value = p.speed;
  acceleration_value = p.acceleration;
  brake_value = p.brake;
  handling_value = p.handling;
  category_car_index = tab_of(class_of(t), car_index);
}

void CarDetail::on_enable() {
  // Later stands do not replace a live instance, so it need not be the stand now showing.
  if (!instance) instance = eng::Ref<CarDetail>(*this);
  // The price lists change with the tutorial; the texts follow them.
  configure_for(stand_index);
  set_car_details();
  sold_color_check_1();
  sold_decal_check();
  car_class_no_btn();
}

void CarDetail::color_selection(int c) {
  // A paint with no slots for this car is ignored, and the previous final choice stays.
  if (!garage::paint_slots(on_display(), c)) return;
  final_color = c;
  // Choosing paint 0 leaves static_color at the last numbered paint.
  if (c >= 1) static_color = garage::paint_slots(on_display(), c)->main;
  garage::apply_paint(on_display(), c);
}

void CarDetail::temp_color_selection(int c) {
  // Recorded before the check, so previewed_color() also reports a paint that was not applied.
  // final_color is untouched, which keeps a preview out of the saved choice.
  temp_color = c;
  if (c < 1 || !garage::paint_slots(on_display(), c)) return;
  p1 = garage::paint_slots(on_display(), c)->main;
  garage::apply_paint(on_display(), c);
}

void CarDetail::decal_selection(int d) {
  // Unlike paint, the number is recorded without a check here.
  final_decal = d;
  garage::apply_decal(on_display(), d);
}

void CarDetail::temp_decal_selection(int d) {
  temp_decal = d;
  if (d >= 1 && d <= garage::kRegularDecals) garage::apply_decal(on_display(), d);
}

void CarDetail::finalized_deatils() {
  eng::PrefStore& s = eng::prefs();
  s.set_int(pref_keys::last_Color, final_color);
  s.set_int(pref_keys::last_decal, final_decal);
  s.set_int(pref_keys::last_rim, final_rim);
  s.set_int(pref_keys::last_vinyl, final_vinyl);
}

void CarDetail::sold_color_check_1() { garage::restore_paint(); }
void CarDetail::sold_decal_check() { garage::restore_decal(); }

void CarDetail::set_car_details() {
  fill(speed, speed_value);
  fill(handling, handling_value);
  fill(brake, brake_value);
  fill(acceleration, acceleration_value);
  set_text(current_car_class, car_class);
  set_text(current_vehicle_no, vehicle_no);
  Modification* garage = Modification::instance.get();
  // The local `garage` does not hide the namespace: lookup before `::` ignores variables.
  // Ownership is asked of the car on display, while the bars and texts above come from this
  // stand's fields.
  if (garage::car_owned(on_display())) {
    if (garage) set_active(garage->start_button, true);
    return;
  }
  show_price_parts();
}

void CarDetail::show_price_parts() {
  Modification* garage = Modification::instance.get();
  if (!garage) return;
  // Sets all four parts on every call, so nothing stays lit from an earlier price kind.
  auto parts = [&](bool p0, bool p1on, bool p2, bool p4) {
    set_active(garage->buy_button_child_0, p0);
    set_active(garage->buy_button_child_1, p1on);
    set_active(garage->buy_button_child_2, p2);
    set_active(garage->buy_button_child_4, p4);
  };
  if (ispricecash) {
    set_text(current_vehicle_price_cash, price_value_cash);
    parts(true, false, false, false);
  }
  if (ispricegold) {
    set_text(current_vehicle_price_gold, price_value_gold);
    parts(false, false, true, false);
  }
  // The checks run in order and the last match wins. A car with both prices passes through cash
  // only, then gold only, which fills both texts, and ends here with parts 0, 1 and 2. Coming soon
  // and rewarded come later and override this.
  if (ispricecash && ispricegold) parts(true, true, true, false);
  if (iscomingsoon) {
    set_text(current_vehicle_price_cash, price_value_cash);
    parts(true, false, false, false);
  }
  if (isonrewared) parts(false, false, false, true);
}

void CarDetail::set_btn_pos() {
  // The builder lays the cash part out for a cash-only price; nothing moves it.
}

void CarDetail::car_class_no_btn() {
  if (eng::prefs().get_int(pref_keys::tutorial) != 1) return;
  const int shown = visible_tabs(car_class);
  if (shown == 0) return;
  // Every tab is reset before one is selected, so no highlight or caption remains from another
  // class. A sedan shows tabs 0 and 1, and tab 1 is then selected below.
  for (int k = 0; k < 5; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (auto* tab = total_button[i].get()) {
      tab->game_object().set_active(k < shown);
      tab->sprite = non_selected;
      tab->color = eng::Color{0.72f, 0.75f, 0.82f, 1};
    }
    if (auto* caption = total_text[i].get()) caption->game_object().set_active(false);
    if (auto* inner = inner_text[i].get()) inner->color = dark_blue;
  }
  const int t = category_car_index;
  // Guards the array accesses below, which use the tab number as an index into five entries.
  if (t < 0 || t >= 5) return;
  const auto i = static_cast<std::size_t>(t);
  if (t >= 1 && total_text[i - 1]) total_text[i - 1]->game_object().set_active(false);
  if (auto* caption = total_text[i].get()) {
    caption->set_text(car_class);
    caption->game_object().set_active(true);
  }
  // Must come after the loop, which gave this tab the unselected sprite and colour.
  if (auto* tab = total_button[i].get()) {
    tab->sprite = selected;
    tab->color = eng::Color{0.95f, 0.62f, 0.1f, 1};
  }
  if (auto* inner = inner_text[i].get()) inner->color = eng::Color{1, 1, 1, 1};
}

}  // namespace game
