// What each purchase does to the profile: the balance it tests and lowers,
// what it grants, and that a refused purchase writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/garage/garage_purchase.h"
#include "garage_fixture.h"

namespace {

namespace g = game::garage;
using g::Outcome;
using garage_test::FreshProfile;

// One purchase on a fresh profile. gold_side chooses which of the two buying functions is called,
// and outcome, cash_after and gold_after say what it must return and leave behind.
struct CarCase {
  std::string name;
  bool gold_side;
  int tutorial;
  int car;
  int cash, gold;
  Outcome outcome;
  int cash_after, gold_after;
  int carmodels_after;  // -1: unchanged (stays 0)
};

// Price and currency depend on the car, the side and the tutorial. Car 4 costs 40000 after the
// tutorial and 25000 before it, where being short gives nothing instead of short_cash. Car 3 takes
// 250 gold even on the cash side, so 9000 cash stays untouched. In these rows carmodels moves only
// for cars 1, 3, 4 and 5, bought on the cash side after the tutorial.
const CarCase kCars[] = {
    {"fiat_exact_cash", false, 1, 1, 7500, 0, Outcome::bought, 0, 0, 1},
    {"fiat_one_short", false, 1, 1, 7499, 0, Outcome::short_cash, 7499, 0, -1},
    {"mini_cash_side_takes_gold", false, 1, 3, 9000, 250, Outcome::bought, 9000, 0, 3},
    {"mini_cash_side_short_of_gold", false, 1, 3, 90000, 249, Outcome::short_gold, 90000, 249, -1},
    {"mini_gold_side", true, 1, 3, 0, 300, Outcome::bought, 0, 50, -1},
    {"gt89_after_tutorial", false, 1, 4, 40000, 0, Outcome::bought, 0, 0, 4},
    {"gt89_before_tutorial", false, 0, 4, 25000, 0, Outcome::bought, 0, 0, -1},
    {"gt89_before_tutorial_short_is_silent", false, 0, 4, 24999, 0, Outcome::nothing, 24999, 0, -1},
    {"mustang", false, 1, 5, 50001, 0, Outcome::bought, 1, 0, 5},
    {"lancer_does_not_select", false, 1, 6, 40000, 0, Outcome::bought, 0, 0, -1},
    {"lancer_gold_side", true, 1, 6, 0, 350, Outcome::bought, 0, 0, -1},
    {"golf_not_for_cash_after_tutorial", false, 1, 2, 999999, 0, Outcome::not_for_sale, 999999, 0, -1},
    {"golf_free_before_tutorial", false, 0, 2, 0, 0, Outcome::bought, 0, 0, -1},
    {"supra_only_for_gold", false, 1, 7, 999999, 999, Outcome::not_for_sale, 999999, 999, -1},
    {"supra_gold_exact", true, 0, 7, 0, 800, Outcome::bought, 0, 0, -1},
    {"ferrari_only_for_gold", false, 1, 9, 999999, 0, Outcome::not_for_sale, 999999, 0, -1},
    {"ferrari_gold_one_short", true, 1, 9, 0, 1049, Outcome::short_gold, 0, 1049, -1},
    {"chiron_gold", true, 1, 10, 0, 1350, Outcome::bought, 0, 0, -1},
    {"range_rover", false, 1, 13, 100000, 0, Outcome::bought, 0, 0, -1},
    {"fiat_not_on_the_gold_side", true, 1, 1, 99999, 99999, Outcome::not_for_sale, 99999, 99999, -1},
    {"tutorial_car_never_sold", false, 1, 0, 999999, 999, Outcome::not_for_sale, 999999, 999, -1},
};

class CarPurchase : public FreshProfile, public ::testing::WithParamInterface<CarCase> {};

TEST_P(CarPurchase, ChangesTheBalanceAndOwnershipAsTheListSays) {
  const CarCase& c = GetParam();
  set(pref_keys::tutorial, c.tutorial);
  set(pref_keys::cash, c.cash);
  set(pref_keys::gold, c.gold);
  auto result = c.gold_side ? g::buy_car_gold_side(c.car) : g::buy_car_cash_side(c.car);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(get(pref_keys::cash), c.cash_after);
  EXPECT_EQ(get(pref_keys::gold), c.gold_after);
  const bool bought = c.outcome == Outcome::bought;
  EXPECT_EQ(get(pref_keys::car_n(c.car)), bought ? 1 : 0);
  // The key must exist after a purchase and be absent after a refusal. Comparing its value alone
  // would not show whether a refusal had written a 0.
  EXPECT_EQ(store.has_key(pref_keys::car), bought);
  if (bought) {
    EXPECT_EQ(get(pref_keys::car), c.car);
  }
  // In a fresh profile carmodels reads 0, so -1 in the table is turned into 0 here.
  EXPECT_EQ(get(pref_keys::carmodels), c.carmodels_after < 0 ? 0 : c.carmodels_after);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarPurchase, ::testing::ValuesIn(kCars),
                         [](const auto& info) { return info.param.name; });

TEST_F(FreshProfile, TheFirstCarAfterTheTutorialMarksTheTutorialDone) {
  set(pref_keys::tutorial, 1);
  set(pref_keys::cash, 8000);
  EXPECT_EQ(g::buy_car_cash_side(1).outcome, Outcome::bought);
  EXPECT_EQ(get(pref_keys::tutorial), 1);
}

// The 60000 left after the first purchase would still pay the 40000 again, so it is ownership and
// not the balance that stops the second tap. Both sides must answer nothing and leave the cash
// alone.
TEST_F(FreshProfile, ASecondTapOnBuyBuysNothing) {
  driver(100000);
  EXPECT_EQ(g::buy_car_cash_side(4).outcome, Outcome::bought);
  EXPECT_EQ(g::buy_car_cash_side(4).outcome, Outcome::nothing);
  EXPECT_EQ(g::buy_car_gold_side(4).outcome, Outcome::nothing);
  EXPECT_EQ(get(pref_keys::cash), 60000);
}

// No write may still be waiting once the call returns. The kill test leans on this: its child
// reports a purchase straight after the call, without a commit of its own.
TEST_F(FreshProfile, ThePurchaseIsCommittedBeforeTheCallReturns) {
  driver(40000);
  g::buy_car_cash_side(4);
  EXPECT_EQ(store.pending_writes(), 0u);
}

// Any other number is refused with false, and car 3 stays unowned. Car 2 is granted without a
// payment, and it also becomes the current car in both the car and carmodels keys.
TEST_F(FreshProfile, TheRewardedCarIsCarTwoOnly) {
  EXPECT_FALSE(g::grant_rewarded_car(3));
  EXPECT_EQ(get(pref_keys::car_n(3)), 0);
  EXPECT_TRUE(g::grant_rewarded_car(2));
  EXPECT_EQ(get(pref_keys::car_n(2)), 1);
  EXPECT_EQ(get(pref_keys::car), 2);
  EXPECT_EQ(get(pref_keys::carmodels), 2);
}

// An empty optional means that the cart holds no item of that kind; bought is the value buy_cart
// must return.
struct CartCase {
  std::string name;
  int cash;
  std::optional<int> paint, decal;
  bool bought;
  int cash_after;
};

// Paint 2 costs 700 and decal 1 costs 500, so 1200 buys both and 1199 buys neither, although it
// would cover either one alone. Paint 3 takes 900 of 1000 and leaves 100. An empty cart counts as
// not bought, whatever the cash.
const CartCase kCarts[] = {
    {"paint_2_and_decal_1_exact", 1200, 2, 1, true, 0}, {"paint_2_and_decal_1_one_short", 1199, 2, 1, false, 1199},
    {"paint_3_alone", 1000, 3, {}, true, 100},          {"decal_4_alone", 1100, {}, 4, true, 0},
    {"empty_cart", 5000, {}, {}, false, 5000},
};

class CartPurchase : public FreshProfile, public ::testing::WithParamInterface<CartCase> {};

TEST_P(CartPurchase, TakesTheTotalAndGrantsEverythingOrNothing) {
  const CartCase& c = GetParam();
  driver(c.cash);
  EXPECT_EQ(g::buy_cart(5, {c.paint, c.decal}), c.bought);
  EXPECT_EQ(get(pref_keys::cash), c.cash_after);
  // The optional may be read only when it holds a value. The colour is stored together with the
  // model name of the car it was bought for, which is Mustang_final for car 5; after a refusal
  // that name must still be empty.
  if (c.paint) {
    EXPECT_EQ(g::paint_owned(*c.paint), c.bought);
    EXPECT_EQ(store.get_string(pref_keys::garinamecolor_n(*c.paint)), c.bought ? "Mustang_final" : "");
    if (c.bought) {
      EXPECT_EQ(get(pref_keys::gariclor), *c.paint);
    }
  }
  if (c.decal) {
    EXPECT_EQ(g::decal_owned(*c.decal), c.bought);
    if (c.bought) {
      EXPECT_EQ(get(pref_keys::garidecal), *c.decal);
    }
  }
  EXPECT_EQ(store.get_string(pref_keys::gariname), c.bought ? "Mustang_final" : "");
}

INSTANTIATE_TEST_SUITE_P(Carts, CartPurchase, ::testing::ValuesIn(kCarts),
                         [](const auto& info) { return info.param.name; });

// The sold key holds the price paid and not a plain 1, and it is numbered by the paint, not by the
// car the cart was for. The kill test tells an owned paint from a missing one by this value.
TEST_F(FreshProfile, BuyingPaintThreeRecordsItsPrice) {
  driver(900);
  ASSERT_TRUE(g::buy_cart(1, {3, {}}));
  EXPECT_EQ(get(pref_keys::sold_n(3)), 900);
  EXPECT_EQ(get(pref_keys::cash), 0);
}

TEST_F(FreshProfile, BuyingDecalFourRecordsItsPrice) {
  driver(2000);
  ASSERT_TRUE(g::buy_cart(1, {{}, 4}));
  EXPECT_EQ(get(pref_keys::solddecal_n(4)), 1100);
}

// taken is the amount settle_apply_charges must return, and cash_after the balance it leaves.
struct ChargeCase {
  std::string name;
  int cash;
  bool paint, decal;
  int taken, cash_after;
};

// Paint costs 150 and a decal 60, and the only test is whether the cash is above zero, not whether
// it covers the charge. With 100 the full 150 is taken, which leaves -50; with 0 or -40 nothing is
// taken.
const ChargeCase kCharges[] = {
    {"paint_150", 1000, true, false, 150, 850},
    {"decal_60", 1000, false, true, 60, 940},
    {"both_210", 1000, true, true, 210, 790},
    {"paint_at_100_goes_below_zero", 100, true, false, 150, -50},
    {"paint_at_0_is_free", 0, true, false, 0, 0},
    {"both_at_0_are_free", 0, true, true, 0, 0},
    {"decal_below_zero_is_free", -40, false, true, 0, -40},
};

class ApplyCharge : public FreshProfile, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ApplyCharge, TakesTheChargeWhileCashIsAboveZeroAndStoresTheLook) {
  const ChargeCase& c = GetParam();
  driver(c.cash);
  g::ApplyCharges charges;
  // The numbers 7 and 2 say which look is applied; leaving a member unset means that no charge is
  // made for it.
  if (c.paint) charges.paint = 7;
  if (c.decal) charges.decal = 2;
  EXPECT_EQ(g::settle_apply_charges(3, charges), c.taken);
  EXPECT_EQ(get(pref_keys::cash), c.cash_after);
  EXPECT_EQ(store.get_string(pref_keys::gariname), "mini_Cooper_final_offline_3");
  // The look is stored even when nothing was taken, as in the rows with no cash. A kind that was
  // not applied keeps reading 0.
  EXPECT_EQ(get(pref_keys::gariclor), c.paint ? 7 : 0);
  EXPECT_EQ(get(pref_keys::garidecal), c.decal ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Charges, ApplyCharge, ::testing::ValuesIn(kCharges),
                         [](const auto& info) { return info.param.name; });

}  // namespace
