// The roster against real cars of each car's kind: the figures the garage
// keeps for a car (its road test, car_figures.cpp) sit within 20 % of a
// typical real car of its kind, and no car is beaten at everything (0-100
// km/h, top speed, the stop from 100 km/h and cornering grip) by a car that
// costs the same or less in the same currency.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/garage/car_figures.h"
#include "game/garage/car_templates.h"
#include "game/garage/garage_catalogue.h"
#include "tests/vehicle/roster_rules.h"

namespace {

using test::beats_somewhere;
using test::is_off_roader;
using test::price_in;

// A typical real car's figures; a range where the kind spans one.
struct Kind {
  const char* name;
  float zero_100_lo, zero_100_hi;  // s
  float top_lo, top_hi;            // km/h
  float brake_lo, brake_hi;        // m from 100 km/h
  float grip_lo, grip_hi;          // g
};

constexpr Kind kCityCar{"city car", 13, 13, 160, 160, 39, 39, 0.82f, 0.82f};
constexpr Kind kCompact{"compact", 8, 10, 200, 210, 35, 36, 0.9f, 0.9f};
constexpr Kind kEightiesCoupe{"1980s coupe", 9, 9, 195, 195, 42, 42, 0.82f, 0.82f};
constexpr Kind kMuscleCar{"muscle car", 5, 5, 250, 250, 35, 35, 0.97f, 0.97f};
constexpr Kind kSportsCoupe{"sports coupe", 4.5f, 4.5f, 250, 250, 34, 34, 1.0f, 1.0f};
constexpr Kind kSupercar{"supercar", 3.3f, 3.3f, 325, 325, 32, 32, 1.05f, 1.05f};
constexpr Kind kHypercar{"hypercar", 2.4f, 2.4f, 420, 420, 32, 32, 1.1f, 1.1f};
constexpr Kind kOffRoader{"off-roader", 7, 12, 170, 225, 38, 44, 0.7f, 0.8f};

struct CarKind {
  int car;
  Kind kind;
};

void PrintTo(const CarKind& c, std::ostream* os) { *os << "car " << c.car << " (" << c.kind.name << ")"; }

// Every car but the saloon (6), the computer's car in the career races,
// which is still quicker off the line than a saloon (7.7 s against 8 at the
// least): the ladder's time limits are measured against the races it drives.
const CarKind kTuned[] = {{0, kSportsCoupe}, {1, kCityCar},     {2, kCompact},     {3, kCompact},  {4, kEightiesCoupe},
                          {5, kMuscleCar},   {7, kSportsCoupe}, {8, kSportsCoupe}, {9, kSupercar}, {10, kHypercar},
                          {11, kOffRoader},  {12, kOffRoader},  {13, kOffRoader}};

class TunedCar : public ::testing::TestWithParam<CarKind> {};

void expect_within(const char* figure, float got, float lo, float hi) {
  EXPECT_GE(got, lo * 0.8f) << figure;
  EXPECT_LE(got, hi * 1.2f) << figure;
}

TEST_P(TunedCar, LandsWithinAFifthOfItsKind) {
  const Kind& k = GetParam().kind;
  const game::RoadTest r = game::measured_figures(GetParam().car);
  expect_within("0-100 km/h", r.zero_to_100_s, k.zero_100_lo, k.zero_100_hi);
  expect_within("top speed", r.top_kmh, k.top_lo, k.top_hi);
  expect_within("100-0 km/h", r.brake_100_m, k.brake_lo, k.brake_hi);
  expect_within("grip", r.grip_g, k.grip_lo, k.grip_hi);
}

INSTANTIATE_TEST_SUITE_P(Roster, TunedCar, ::testing::ValuesIn(kTuned),
                         [](const auto& info) { return "car" + std::to_string(info.param.car); });

// On the road; the off-roaders are held to it against each other only (they
// are to earn their place against the others off the road).
TEST(Roster, NoCarIsBeatenAtEverythingByOneThatCostsNoMore) {
  int compared = 0;
  for (const game::garage::Currency currency : {game::garage::Currency::cash, game::garage::Currency::gold}) {
    for (int a = 0; a < game::kRosterSize; ++a) {
      const auto price_a = price_in(currency, a);
      if (!price_a || *price_a == 0) continue;
      for (int b = 0; b < game::kRosterSize; ++b) {
        const auto price_b = price_in(currency, b);
        if (a == b || !price_b || *price_b > *price_a || is_off_roader(a) != is_off_roader(b)) continue;
        ++compared;
        EXPECT_TRUE(beats_somewhere(game::measured_figures(a), game::measured_figures(b)))
            << "car " << a << " (" << *price_a << " " << game::garage::currency_key(currency)
            << ") is beaten at everything by car " << b << " (" << *price_b << ")";
      }
    }
  }
  EXPECT_GT(compared, 20) << "the prices were read";
}

}  // namespace
