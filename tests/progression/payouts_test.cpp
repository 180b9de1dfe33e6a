// The one payout table of the races and the profile writes a result makes.
#include "game/progression/payouts.h"

#include <gtest/gtest.h>

#include <string>

#include "game/profile/pref_keys.h"
#include "prefs_fixture.h"

namespace {

using game::RaceKind;

// One row of the payout table: kind and prize go in, while cash, gold, xp and fuel are the
// expected changes to the balances, so a cost is negative.
struct PayoutCase {
  const char* name;
  RaceKind kind;
  int prize;
  int cash, gold, xp, fuel;
};

// FreshProfile already derives from testing::Test, so adding WithParamInterface is enough for
// TEST_P, and each row starts with its own store.
class RaceWin : public progression_test::FreshProfile, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(RaceWin, PaysItsRowIntoTheProfile) {
  const PayoutCase& c = GetParam();
  store.set_int(pref_keys::cash, 1000);
  store.set_int(pref_keys::fuel_points, 20);
  game::pay(game::race_win_payout(c.kind, c.prize));
  EXPECT_EQ(store.get_int(pref_keys::cash), 1000 + c.cash);
  EXPECT_EQ(store.get_int(pref_keys::gold), c.gold);
  EXPECT_EQ(store.get_int(pref_keys::xp), c.xp);
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 20 + c.fuel);
}

// The ladder row gives a prize of 400 yet expects 1000 + 300 = 1300 cash. The last row shows that
// gold and xp do not depend on the prize.
INSTANTIATE_TEST_SUITE_P(Table, RaceWin,
                         ::testing::Values(PayoutCase{"ladder_ignores_the_prize", RaceKind::ladder, 400, 300, 3, 30, 0},
                                           PayoutCase{"stand_in_takes_fuel", RaceKind::stand_in, 400, 400, 5, 100, -5},
                                           PayoutCase{"online", RaceKind::online, 400, 400, 5, 100, 0},
                                           PayoutCase{"online_without_prize", RaceKind::online, 0, 0, 5, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using Results = progression_test::FreshProfile;

// Asks for the key itself, because a stored 0 would look the same as no change in a comparison of
// values.
TEST_F(Results, ARaceWithoutFuelLeavesTheFuelKeyAlone) {
  game::pay(game::race_win_payout(RaceKind::online, 100));
  EXPECT_FALSE(store.has_key(pref_keys::fuel_points));
}

// Both results run on one store, so each must write both flags: the loss has to clear the iswinner
// left by the win.
TEST_F(Results, AWinGrowsTheStreakAndALossEndsIt) {
  store.set_int(pref_keys::wonstreak, 2);
  store.set_int(pref_keys::wongames, 7);
  game::record_race_result(true);
  EXPECT_EQ(store.get_int(pref_keys::wonstreak), 3);
  EXPECT_EQ(store.get_int(pref_keys::wongames), 8);
  EXPECT_EQ(store.get_int(pref_keys::iswinner), 1);
  EXPECT_EQ(store.get_int(pref_keys::islooser), 0);
  game::record_race_result(false);
  EXPECT_EQ(store.get_int(pref_keys::wonstreak), 0);
  EXPECT_EQ(store.get_int(pref_keys::wongames), 8) << "a loss keeps the games won";
  EXPECT_EQ(store.get_int(pref_keys::iswinner), 0);
  EXPECT_EQ(store.get_int(pref_keys::islooser), 1);
}

TEST_F(Results, EachStartCountsOneRacePlayed) {
  game::record_race_started();
  game::record_race_started();
  EXPECT_EQ(store.get_int(pref_keys::gameplayed), 2);
}

// Tries both sides of the boundary: 499 against a bet of 500 fails, 500 passes and leaves exactly
// 0.
TEST_F(Results, TheStakeIsCoveredFromExactlyItsAmount) {
  store.set_int(pref_keys::mybet, 500);
  store.set_int(pref_keys::cash, 499);
  EXPECT_FALSE(game::stake_covered());
  store.set_int(pref_keys::cash, 500);
  ASSERT_TRUE(game::stake_covered());
  game::take_stake();
  EXPECT_EQ(store.get_int(pref_keys::cash), 0);
}

}  // namespace
