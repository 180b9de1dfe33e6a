#pragma once
// What the garage's purchases do to the profile (eng::prefs()). Balances change
// by read, add, write; each purchase's writes (the balance and what it grants)
// are committed together as one transaction before the call returns, so a
// killed game never keeps the money without the item or the item without the
// money. A purchase the balance does not cover writes nothing.
//
// Cars (prices: garage_catalogue.h). An owned car is never bought again, so a
// second tap on BUY changes nothing. A granted car writes "car"i = 1 and
// "car" = i, and "carmodels" = i when its row says so.
//
// The shops' cart holds at most one paint and one decal to buy (total: their
// prices) and the apply charges of an owned paint (150) and an owned decal (60).
//   buy_cart:   with "cash" below the total nothing happens; otherwise "cash"
//               goes down by the total, the paint is owned ("sold_"N = its
//               price, "garinamecolor_"N = the car), the decal is owned
//               ("solddecal_"D = its price), and the look is stored on the car
//               on display ("gariname", "gariclor", "garidecal").
//   settle_apply_charges: the paint and the decal are stored as the car's look
//               at once; the charge (150, 60, or 210 for both) is taken only
//               while "cash" is above 0, and is not tested against it (100 cash
//               and a paint charge leave -50; at 0 cash applying is free).
#include <optional>

#include "game/garage/garage_catalogue.h"

namespace game::garage {

enum class Outcome {
  bought,        // granted, balance lowered
  short_cash,    // refused: not enough cash (the refusal panel's cash message)
  short_gold,    // refused: not enough gold (its gold message)
  not_for_sale,  // refused: this list has no row for the car (cash message on the cash side, gold on the gold side)
  nothing,       // nothing happens at all (already owned, or a silent row)
};

struct CarPurchase {
  Outcome outcome = Outcome::nothing;
  std::optional<CarPrice> price;  // the row used
};

CarPurchase buy_car_cash_side(int car_index);
CarPurchase buy_car_gold_side(int car_index);
// The rewarded car's payout: car 2 only, "car2" = 1, "car" = 2, "carmodels" = 2.
bool grant_rewarded_car(int car_index);

struct CartContents {
  std::optional<int> paint;  // 1..11 (a paint for cash)
  std::optional<int> decal;  // 1..5
  int total() const;
};
// Returns whether the cart was bought.
bool buy_cart(int car_index, const CartContents& cart);
// A rewarded paint's payout: paint owned and stored on the car, no cash.
void grant_rewarded_paint(int car_index, int paint);

struct ApplyCharges {
  std::optional<int> paint;  // an owned paint to apply for 150
  std::optional<int> decal;  // an owned decal to apply for 60
  int total() const;
};
// Returns the charge taken (0 when cash was 0 or less).
int settle_apply_charges(int car_index, const ApplyCharges& charges);

// Stores car i's look with paint or decal `n` ("gariname" and "gariclor" or
// "garidecal"), without charge: an owned paint or decal applied for free.
void store_paint(int car_index, int paint);
void store_decal(int car_index, int decal);

}  // namespace game::garage
