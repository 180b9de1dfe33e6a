#pragma once
// What the garage sells and for how much: car prices by roster index, paint
// and decal prices, and how ownership is recognised in the profile. Every
// screen reads these tables; none keeps its own copy of a price.
//
// Cars (roster index i, 14 cars). The cash-side buy uses one of two lists,
// chosen by "tutorial" = 1 (after the tutorial) or not; the gold-side buy one
// list in every tutorial state. A purchase succeeds when the paying balance
// is at least the price and lowers it by exactly the price.
//   cash side, after the tutorial:  1 7500 cash (also writes "tutorial" = 1),
//     3 250 gold, 4 40000, 5 50000, 6 40000, 8 50000, 10 60000, 11 70000,
//     12 80000, 13 100000 cash; 1, 3, 4 and 5 also select the car
//     ("carmodels"); 3, 4, 5 report "minicoopercash", "gt89cash",
//     "mustangcash".
//   cash side, before the tutorial: 1 7500 cash, 2 free, 3 250 gold,
//     4 25000 cash (too little cash does nothing at all, no refusal), 6 40000,
//     8 50000, 10 60000, 11 70000, 12 80000, 13 100000 cash; nothing selects
//     the car or reports.
//   gold side: 3 250, 6 350, 7 800, 9 1050, 10 1350 gold; 3 reports
//     "minicoopercash".
//   Car 2 after the tutorial is earned only by a rewarded video; 7 and 9 only
//   with gold; 0 (the tutorial car) is never sold.
// Paints N = 1..17 cost 300 + 200·N (1..11 cash, 12..17 rewarded video) and
// decals D = 1..5 cost 300 + 200·D cash. A paint or decal is owned when its
// key ("sold_"N, "solddecal_"D) holds exactly its price; any other value reads
// as not owned. The apply charge of an owned paint is 150, of an owned decal 60.
#include <optional>
#include <string>
#include <string_view>

namespace game::garage {

inline constexpr int kCars = 14;
inline constexpr int kPaints = 18;  // colour indices 0..17; 0 is the factory colour, never sold
inline constexpr int kFirstTwoTone = 12;
inline constexpr int kRegularDecals = 5;  // decals 1..5; 9..11 are the Halloween set
inline constexpr int kPaintApplyCharge = 150;
inline constexpr int kDecalApplyCharge = 60;
inline constexpr int kRewardedCar = 2;

enum class Currency { cash, gold };
std::string_view currency_key(Currency c);  // "cash" or "gold"

struct CarPrice {
  Currency currency = Currency::cash;
  int amount = 0;                  // 0: free (no balance test)
  bool selects_car = false;        // also writes "carmodels"
  bool silent_when_short = false;  // too little balance does nothing, not even the refusal panel
  bool marks_tutorial = false;     // writes "tutorial" = 1 before granting
  std::string_view analytics_key;  // call key for the analytics reporter, or empty
};

// The row of the cash-side list for car i, or nullopt when the list has none.
std::optional<CarPrice> cash_side_price(int car_index, bool tutorial_done);
// The row of the gold-side list for car i, or nullopt.
std::optional<CarPrice> gold_side_price(int car_index);

// How the info panel offers a car (the price parts of the buy button).
struct PriceKind {
  bool cash = false, gold = false, coming_soon = false, rewarded = false;
};
PriceKind price_kind(int car_index, bool tutorial_done);
// "7,500"; the texts the panel shows for a car's cash and gold prices ("" when none).
std::string price_text(int amount);
std::string cash_price_text(int car_index, bool tutorial_done);
std::string gold_price_text(int car_index);

int paint_price(int paint);         // 300 + 200·N for 1..17, 0 otherwise
int decal_price(int decal);         // 300 + 200·D for 1..5, 0 otherwise
bool is_rewarded_paint(int paint);  // 12..17
// Display names of the paints (0..17) and decals (0..5, 9..11).
std::string_view paint_name(int paint);
std::string decal_name(int decal);

// Ownership in the current profile (eng::prefs()).
bool tutorial_done();  // "tutorial" = 1
bool car_owned(int car_index);
bool paint_owned(int paint);
bool decal_owned(int decal);

}  // namespace game::garage
