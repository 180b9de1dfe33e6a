#pragma once
// What the roster's "no pointless car" rules compare: a car's class, its price
// in one currency, and whether one car's road figures beat another's anywhere.
#include <cstddef>
#include <optional>

#include "game/garage/car_templates.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage/road_test.h"

namespace test {

inline bool is_off_roader(int car) {
  return game::class_of(game::car_templates()[static_cast<std::size_t>(car)]) == game::CarClass::suv;
}

// What a car costs in `currency` once the tutorial is over: the rewarded
// video's car costs nothing in either.
inline std::optional<int> price_in(game::garage::Currency currency, int car) {
  if (game::garage::price_kind(car, true).rewarded) return 0;
  const auto p = currency == game::garage::Currency::cash ? game::garage::cash_side_price(car, true)
                                                          : game::garage::gold_side_price(car);
  if (!p || p->currency != currency || p->amount <= 0) return std::nullopt;
  return p->amount;
}

// Car a is better than car b at one figure at least.
inline bool beats_somewhere(const game::RoadTest& a, const game::RoadTest& b) {
  return a.zero_to_100_s < b.zero_to_100_s || a.top_kmh > b.top_kmh || a.brake_100_m < b.brake_100_m ||
         a.grip_g > b.grip_g;
}

}  // namespace test
