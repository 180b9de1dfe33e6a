// The garage's price lists, one row per roster index, and how ownership of
// paints and decals is recognised.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/art/car_specs.h"
#include "game/garage/car_templates.h"
#include "game/garage/garage_catalogue.h"
#include "garage_fixture.h"

namespace {

using game::garage::Currency;
namespace g = game::garage;

// Compares the garage's prices with figures written out here, so a price changed in the catalogue
// must be changed here too. A car can be listed on the cash side, whose rows differ before and
// after the tutorial, and on the gold side; an empty optional means that list does not offer it.
// CarPrices runs once for each row of kRows, and the later tests cover row flags, paint and decal
// prices, sold marks, car classes and number format. Only the ownership test needs a profile.
struct PriceRow {
  int car;
  std::optional<std::pair<Currency, int>> after, before, gold;
};

constexpr auto cash = Currency::cash;
constexpr auto gold = Currency::gold;

// The side does not fix the currency: car 3 costs 250 gold on the cash side too. A price of 0, as
// for car 2 before the tutorial, is a listed row and differs from an empty one.
const PriceRow kRows[] = {
    {0, {}, {}, {}},
    {1, {{cash, 7500}}, {{cash, 7500}}, {}},
    {2, {}, {{cash, 0}}, {}},
    {3, {{gold, 250}}, {{gold, 250}}, {{gold, 250}}},
    {4, {{cash, 40000}}, {{cash, 25000}}, {}},
    {5, {{cash, 50000}}, {}, {}},
    {6, {{cash, 40000}}, {{cash, 40000}}, {{gold, 350}}},
    {7, {}, {}, {{gold, 800}}},
    {8, {{cash, 50000}}, {{cash, 50000}}, {}},
    {9, {}, {}, {{gold, 1050}}},
    {10, {{cash, 60000}}, {{cash, 60000}}, {{gold, 1350}}},
    {11, {{cash, 70000}}, {{cash, 70000}}, {}},
    {12, {{cash, 80000}}, {{cash, 80000}}, {}},
    {13, {{cash, 100000}}, {{cash, 100000}}, {}},
};

// Keeps only currency and amount, since the other fields of a row are checked separately; a
// missing row stays empty.
std::optional<std::pair<Currency, int>> as_pair(std::optional<g::CarPrice> p) {
  if (!p) return std::nullopt;
  return std::pair{p->currency, p->amount};
}

class CarPrices : public ::testing::TestWithParam<PriceRow> {};

TEST_P(CarPrices, EachListHasTheCarAtItsPriceAndCurrency) {
  const PriceRow& row = GetParam();
  EXPECT_EQ(as_pair(g::cash_side_price(row.car, true)), row.after) << "cash side after the tutorial";
  EXPECT_EQ(as_pair(g::cash_side_price(row.car, false)), row.before) << "cash side before the tutorial";
  EXPECT_EQ(as_pair(g::gold_side_price(row.car)), row.gold) << "gold side";
}

INSTANTIATE_TEST_SUITE_P(Roster, CarPrices, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "car_" + std::to_string(info.param.car); });

TEST(CarPriceRows, OnlyTheDesignatedRowsSelectTheCarOrReport) {
  for (int i = 0; i < g::kCars; ++i) {
    auto after = g::cash_side_price(i, true);
    const bool selects = i == 1 || i == 3 || i == 4 || i == 5;
    // A car without a row counts as not selecting, and the test on after also guards the
    // dereference.
    EXPECT_EQ(after && after->selects_car, selects) << i;
    const char* key = i == 3 ? "minicoopercash" : i == 4 ? "gt89cash" : i == 5 ? "mustangcash" : "";
    EXPECT_EQ(after ? after->analytics_key : std::string_view{}, key) << i;
    auto before = g::cash_side_price(i, false);
    EXPECT_FALSE(before && (before->selects_car || !before->analytics_key.empty())) << i;
    // Only car 4 has this flag in the list used before the tutorial.
    EXPECT_EQ(before && before->silent_when_short, i == 4) << i;
  }
  EXPECT_EQ(g::gold_side_price(3)->analytics_key, "minicoopercash");
}

// The price is 300 + 200 * n: paint 1 costs 500 and paint 17 costs 3700. Numbers outside 1 to 17
// for paints, or 1 to 5 for decals, give 0.
TEST(ShopPrices, PaintsAndDecalsCostThreeHundredPlusTwoHundredEach) {
  const int paints[] = {500,  700,  900,  1100, 1300, 1500, 1700, 1900, 2100,
                        2300, 2500, 2700, 2900, 3100, 3300, 3500, 3700};
  for (int n = 1; n <= 17; ++n) EXPECT_EQ(g::paint_price(n), paints[n - 1]) << n;
  EXPECT_EQ(g::paint_price(0), 0);
  EXPECT_EQ(g::paint_price(18), 0);
  const int decals[] = {500, 700, 900, 1100, 1300};
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(g::decal_price(d), decals[d - 1]) << d;
  for (int d : {0, 6, 9, 11}) EXPECT_EQ(g::decal_price(d), 0) << d;
}

using Ownership = garage_test::FreshProfile;

// The profile stores the price paid, not a yes or no. Paint 3 costs 300 + 3 * 200 = 900, so 900
// reads as owned and 899 does not. Changing a price would therefore make earlier purchases read as
// not owned.
TEST_F(Ownership, AValueOtherThanTheExactPriceReadsAsNotOwned) {
  set(pref_keys::sold_n(3), 900);
  set(pref_keys::sold_n(4), 1099);
  set(pref_keys::sold_n(5), 1);
  set(pref_keys::solddecal_n(4), 1100);
  set(pref_keys::solddecal_n(2), 701);
  EXPECT_TRUE(g::paint_owned(3));
  EXPECT_FALSE(g::paint_owned(4));
  EXPECT_FALSE(g::paint_owned(5));
  EXPECT_TRUE(g::decal_owned(4));
  EXPECT_FALSE(g::decal_owned(2));
  set(pref_keys::sold_n(3), 899);
  EXPECT_FALSE(g::paint_owned(3));
}

TEST(CarClasses, EveryCarHasOneClassForItsLooksSoundsPanelAndPhysics) {
  for (const game::CarTemplate& t : game::car_templates()) {
    const auto* look = game::art::find_car_spec(t.name);
    // Stops the test here on an unknown name, before look is dereferenced.
    ASSERT_NE(look, nullptr) << t.name;
    EXPECT_EQ(game::class_of(t), look->car_class) << t.name;
    // Compared exactly, so spec_of must give the class's top speed times the car's own factor with
    // no further rounding.
    EXPECT_EQ(game::spec_of(t).top_speed_kmh, game::class_spec(look->car_class).top_speed_kmh * t.top) << t.name;
  }
  const game::CarTemplate& gt = game::car_templates()[4];
  EXPECT_EQ(gt.name, "toyota_89gt_final_ofline 1");
  EXPECT_EQ(game::class_of(gt), game::art::CarClass::sports) << "the 89 GT drives, looks and sounds as a sports car";
}

// Separators start at four digits, and a minus sign does not count as one.
TEST(PriceTexts, ReadWithThousandsSeparators) {
  EXPECT_EQ(g::price_text(7500), "7,500");
  EXPECT_EQ(g::price_text(100000), "100,000");
  EXPECT_EQ(g::price_text(250), "250");
  EXPECT_EQ(g::price_text(-50), "-50");
}

}  // namespace
