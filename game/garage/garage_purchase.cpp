/*
 * Applies garage purchases to the preference store. A buying function tests its refusals before
 * the first write, so a refused purchase leaves the store as it was; an accepted one writes
 * balance, ownership and look, then commits once. Both car lists find their price row first and
 * then share buy_from_row. Paints and decals reach the car through store_paint and store_decal,
 * which call record_car for the car on display before writing the look and leave the commit to
 * their caller.
 */
#include "game/garage/garage_purchase.h"

#include "engine/prefs/prefs.h"
#include "game/garage/car_appearance.h"
#include "game/profile/pref_keys.h"

namespace game::garage {

namespace {

eng::PrefStore& store() { return eng::prefs(); }

// Adds without a clamp, so a charge passed as a negative amount can take a balance below zero.
void add_to(std::string_view key, int amount) { store().set_int(key, store().get_int(key) + amount); }

// One purchase, one transaction: whatever the purchase wrote is committed now.
void commit() { store().commit_now(); }

void grant_car(int car_index, bool select) {
  store().set_int(pref_keys::car_n(car_index), 1);
  store().set_int(pref_keys::car, car_index);
  if (select) store().set_int(pref_keys::carmodels, car_index);
}

Outcome shortfall(Currency c) { return c == Currency::gold ? Outcome::short_gold : Outcome::short_cash; }

CarPurchase buy_from_row(int car_index, const CarPrice& row) {
  const std::string_view balance = currency_key(row.currency);
  // A row priced 0 skips the balance test, and a balance equal to the price is enough: 500 buys a
  // car for 500.
  if (row.amount > 0 && store().get_int(balance) < row.amount) {
    return {row.silent_when_short ? Outcome::nothing : shortfall(row.currency), row};
  }
  if (row.marks_tutorial) store().set_int(pref_keys::tutorial, 1);
  grant_car(car_index, row.selects_car);
  if (row.amount > 0) add_to(balance, -row.amount);
  commit();
  return {Outcome::bought, row};
}

}  // namespace

CarPurchase buy_car_cash_side(int car_index) {
  if (car_owned(car_index)) return {};
  auto row = cash_side_price(car_index, tutorial_done());
  if (!row) return {Outcome::not_for_sale, std::nullopt};
  return buy_from_row(car_index, *row);
}

CarPurchase buy_car_gold_side(int car_index) {
  if (car_owned(car_index)) return {};
  auto row = gold_side_price(car_index);
  if (!row) return {Outcome::not_for_sale, std::nullopt};
  return buy_from_row(car_index, *row);
}

bool grant_rewarded_car(int car_index) {
  if (car_index != kRewardedCar) return false;
  grant_car(car_index, true);
  commit();
  return true;
}

int CartContents::total() const { return (paint ? paint_price(*paint) : 0) + (decal ? decal_price(*decal) : 0); }

int ApplyCharges::total() const { return (paint ? kPaintApplyCharge : 0) + (decal ? kDecalApplyCharge : 0); }

bool buy_cart(int car_index, const CartContents& cart) {
  if (!cart.paint && !cart.decal) return false;
  const int total = cart.total();
  if (store().get_int(pref_keys::cash) < total) return false;
  // The total was fixed before any write, so the test above and this deduction use the same
  // figure.
  add_to(pref_keys::cash, -total);
  if (cart.paint) {
    store().set_int(pref_keys::sold_n(*cart.paint), paint_price(*cart.paint));
    store().set_string(pref_keys::garinamecolor_n(*cart.paint), car_name(car_index));
    store_paint(car_index, *cart.paint);
  }
  if (cart.decal) {
    store().set_int(pref_keys::solddecal_n(*cart.decal), decal_price(*cart.decal));
    store_decal(car_index, *cart.decal);
  }
  commit();
  return true;
}

void grant_rewarded_paint(int car_index, int paint) {
  // A price of 0 would write a "sold_" value of 0, so such a paint is turned away before any
  // write.
  if (paint_price(paint) == 0) return;
  store().set_int(pref_keys::sold_n(paint), paint_price(paint));
  store().set_string(pref_keys::garinamecolor_n(paint), car_name(car_index));
  store_paint(car_index, paint);
  commit();
}

int settle_apply_charges(int car_index, const ApplyCharges& charges) {
  // The look is stored before cash is looked at, so it stays even when no charge is taken. With
  // 200 cash, both charges take 210 and leave -10.
  if (charges.paint) store_paint(car_index, *charges.paint);
  if (charges.decal) store_decal(car_index, *charges.decal);
  int taken = 0;
  if (store().get_int(pref_keys::cash) > 0) {
    taken = charges.total();
    add_to(pref_keys::cash, -taken);
  }
  commit();
  return taken;
}

void store_paint(int car_index, int paint) {
  record_car(car_index);
  store().set_int(pref_keys::gariclor, paint);
}

void store_decal(int car_index, int decal) {
  record_car(car_index);
  store().set_int(pref_keys::garidecal, decal);
}

}  // namespace game::garage
