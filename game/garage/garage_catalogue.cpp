/*
 * Answers price and ownership questions from three constant tables and the current profile.
 * Callers pass the tutorial state in, which picks the cash-side table, while the gold-side table
 * is the same in both states. The text helpers build on the same lookups, so a changed row alters
 * the offer and its label together. Nothing here writes to the profile.
 */
#include "game/garage/garage_catalogue.h"

#include <array>

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

namespace game::garage {

namespace {

using C = Currency;

// The braces in the tables follow CarPrice's member order: currency, amount, selects_car,
// silent_when_short, marks_tutorial, analytics_key.
struct Row {
  int index;
  CarPrice price;
};

const std::array<Row, 10> kCashAfter{{
    {1, {C::cash, 7500, true, false, true, {}}},
    {3, {C::gold, 250, true, false, false, "minicoopercash"}},
    {4, {C::cash, 40000, true, false, false, "gt89cash"}},
    {5, {C::cash, 50000, true, false, false, "mustangcash"}},
    {6, {C::cash, 40000}},
    {8, {C::cash, 50000}},
    {10, {C::cash, 60000}},
    {11, {C::cash, 70000}},
    {12, {C::cash, 80000}},
    {13, {C::cash, 100000}},
}};

const std::array<Row, 10> kCashBefore{{
    {1, {C::cash, 7500}},
    {2, {C::cash, 0}},
    {3, {C::gold, 250}},
    {4, {C::cash, 25000, false, true}},
    {6, {C::cash, 40000}},
    {8, {C::cash, 50000}},
    {10, {C::cash, 60000}},
    {11, {C::cash, 70000}},
    {12, {C::cash, 80000}},
    {13, {C::cash, 100000}},
}};

const std::array<Row, 5> kGold{{
    {3, {C::gold, 250, false, false, false, "minicoopercash"}},
    {6, {C::gold, 350}},
    {7, {C::gold, 800}},
    {9, {C::gold, 1050}},
    {10, {C::gold, 1350}},
}};

// A linear search that returns the first match, so a car should have one row per table. A missing
// row means this side does not sell the car.
template <std::size_t N>
std::optional<CarPrice> find_row(const std::array<Row, N>& rows, int index) {
  for (const Row& r : rows) {
    if (r.index == index) return r.price;
  }
  return std::nullopt;
}

}  // namespace

std::string_view currency_key(Currency c) { return c == Currency::gold ? pref_keys::gold : pref_keys::cash; }

std::optional<CarPrice> cash_side_price(int car_index, bool done) {
  return done ? find_row(kCashAfter, car_index) : find_row(kCashBefore, car_index);
}

std::optional<CarPrice> gold_side_price(int car_index) { return find_row(kGold, car_index); }

PriceKind price_kind(int car_index, bool done) {
  PriceKind k;
  // Must come before the lookups: car 2 has no row after the tutorial and would otherwise end as
  // coming soon.
  if (car_index == kRewardedCar && done) {
    k.rewarded = true;
    return k;
  }
  auto cash = cash_side_price(car_index, done);
  auto gold = gold_side_price(car_index);
  k.cash = cash && cash->currency == Currency::cash;
  // A cash-side row may itself be priced in gold, as car 3's is, and then counts as a gold offer.
  // Car 6 has a row of each currency and sets both flags.
  k.gold = gold.has_value() || (cash && cash->currency == Currency::gold);
  // Car 5 before the tutorial is in neither table and gets this flag; car 0 is left out because it
  // is never offered.
  k.coming_soon = !k.cash && !k.gold && car_index != 0;
  return k;
}

std::string price_text(int amount) {
  std::string digits = std::to_string(amount < 0 ? -amount : amount);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 40000 gets one before its
    // third digit, giving "40,000". The i > 0 test keeps 100000 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return amount < 0 ? "-" + out : out;
}

std::string cash_price_text(int car_index, bool done) {
  auto cash = cash_side_price(car_index, done);
  // Car 3's cash-side row is in gold, so its cash text stays empty.
  if (!cash || cash->currency != Currency::cash) return {};
  return cash->amount == 0 ? "FREE" : price_text(cash->amount);
}

std::string gold_price_text(int car_index) {
  auto gold = gold_side_price(car_index);
  return gold ? price_text(gold->amount) : std::string{};
}

int paint_price(int paint) { return paint >= 1 && paint < kPaints ? 300 + 200 * paint : 0; }
int decal_price(int decal) { return decal >= 1 && decal <= kRegularDecals ? 300 + 200 * decal : 0; }
bool is_rewarded_paint(int paint) { return paint >= kFirstTwoTone && paint < kPaints; }

std::string_view paint_name(int paint) {
  static constexpr std::array<std::string_view, kPaints> names{
      "FACTORY",   "RED",        "GREEN",     "BLUE",       "WHITE",        "YELLOW",
      "ORANGE",    "BLACK",      "PINK",      "PURPLE",     "GREY",         "DARK BLUE",
      "BLACK/RED", "WHITE/BLUE", "RED/BLACK", "BLUE/WHITE", "YELLOW/BLACK", "GREEN/WHITE"};
  return paint >= 0 && paint < kPaints ? names[static_cast<std::size_t>(paint)] : std::string_view{};
}

std::string decal_name(int decal) {
  if (decal == 0) return "NO DECAL";
  if (decal >= 1 && decal <= kRegularDecals) return "DECAL " + std::to_string(decal);
  // The Halloween set is numbered from 1 for the player, so decal 9 reads "HALLOWEEN 1"; 6 to 8
  // have no name.
  if (decal >= 9 && decal <= 11) return "HALLOWEEN " + std::to_string(decal - 8);
  return {};
}

bool tutorial_done() { return eng::prefs().get_int(pref_keys::tutorial) == 1; }
bool car_owned(int car_index) { return eng::prefs().get_int(pref_keys::car_n(car_index)) == 1; }
bool paint_owned(int paint) {
  // The test for a price above 0 matters for paint 0: its price is 0, so a stored 0 would
  // otherwise count as owned. Paint 3 is owned when its key holds 900.
  return paint_price(paint) > 0 && eng::prefs().get_int(pref_keys::sold_n(paint)) == paint_price(paint);
}
bool decal_owned(int decal) {
  return decal_price(decal) > 0 && eng::prefs().get_int(pref_keys::solddecal_n(decal)) == decal_price(decal);
}

}  // namespace game::garage
