/*
 * Switches the shared cart's objects on and off as one shop's lines come and go. No separate
 * record is kept: a line is in the cart exactly while its object is shown, so each function
 * changes its own line first and then looks at the other side to decide what stays.
 */
#include "game/garage_screen/shop_cart.h"

#include <string>

#include "engine/core/object_toggles.h"

namespace game {

namespace {

void set_text(const eng::Ref<eng::Text>& t, int value) {
  if (auto* text = t.get()) text->set_text(std::to_string(value));
}

}  // namespace

bool CartSide::buy_line_in_cart() const { return shown(buy_line); }
bool CartSide::charge_line_in_cart() const { return shown(charge_line); }

bool take_out_buy_line(const CartSide& mine, const CartSide& other, bool car_owned) {
  set_active(mine.buy_line, false);
  set_active(mine.buy_minus, false);
  const bool other_left = other.buy_line_in_cart();
  if (other_left) {
    set_active(mine.buy_btn, true);
  } else {
    set_active(mine.buy_btn, false);
    set_active(mine.total_row, false);
    // A paint earned by video turns the cash icon off, so emptying the buy lines turns it back on.
    set_active(mine.cash_icon, true);
    if (auto* t = mine.per_item_price.get()) t->set_enabled(false);
  }
  // Any one of the three remaining lines keeps DRIVE hidden, even on an owned car.
  const bool pending = other_left || mine.charge_line_in_cart() || other.charge_line_in_cart();
  set_active(mine.next_, car_owned && !pending);
  return other_left;
}

void put_in_charge_line(const CartSide& mine, const CartSide& other) {
  set_active(mine.charge_line, true);
  set_active(mine.charge_minus, true);
  set_active(mine.checkout, true);
  set_active(mine.charge_popup, false);
  set_active(mine.next_, false);
  set_text(mine.per_item_cost, mine.charge);
  const bool both = other.charge_line_in_cart();
  // With paint (150) joining decal (60), both sides' labels get 210; alone, paint shows 150.
  const int total = both ? mine.charge + other.charge : mine.charge;
  set_text(mine.total_per_item_cost, total);
  if (both) set_text(other.total_per_item_cost, total);
}

void take_out_charge_line(const CartSide& mine, const CartSide& other) {
  set_active(mine.charge_line, false);
  set_active(mine.charge_minus, false);
  if (other.charge_line_in_cart()) {
    // Taking paint out of a 210 total leaves the decal's label at 60.
    set_text(other.total_per_item_cost, other.charge);
  } else {
    set_active(mine.checkout, false);
    set_active(mine.charge_popup, false);
  }
}

}  // namespace game
