// When a won level shows an interstitial.
#include "game/ads/win_interstitial.h"

#include <gtest/gtest.h>

#include "game/profile/pref_keys.h"
#include "tests/progression/prefs_fixture.h"

namespace {

class WinInterstitial : public progression_test::FreshProfile {
 protected:
  // The rule takes this count by reference and changes it, so each test starts its own at 0.
  int wins = 0;
};

TEST_F(WinInterstitial, NoneBeforeLevelFive) {
  for (int level = 1; level <= 4; ++level) EXPECT_FALSE(game::win_interstitial_due(level, wins));
  EXPECT_EQ(store.get_int(pref_keys::startcompads), 0);
  EXPECT_EQ(wins, 0) << "wins before the first ad are not counted";
}

TEST_F(WinInterstitial, LevelFiveShowsTheFirstThenEveryThirdWin) {
  EXPECT_TRUE(game::win_interstitial_due(5, wins));
  EXPECT_EQ(store.get_int(pref_keys::startcompads), 1);
  // Wins 1 and 2 only count; win 3 shows and puts the count back to 0, so six wins show two and
  // end at 0.
  const bool expected[] = {false, false, true, false, false, true};
  for (bool due : expected) EXPECT_EQ(game::win_interstitial_due(6, wins), due);
  EXPECT_EQ(wins, 0);
}

TEST_F(WinInterstitial, LevelFiveAgainCountsAsAnyWin) {
  // With the switch already stored, level 5 loses its special case and the win just raises the
  // count to 1.
  store.set_int(pref_keys::startcompads, 1);
  EXPECT_FALSE(game::win_interstitial_due(5, wins));
  EXPECT_EQ(wins, 1);
}

}  // namespace
