// The ladder's rules without a scene: progress, promotions and the clock.
#include "game/ai/race_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

namespace {

class RaceRules : public ::testing::Test {
 protected:
  RaceRules() { eng::set_current_prefs(&store); }
  ~RaceRules() override { eng::set_current_prefs(nullptr); }
  eng::PrefStore store;
};

TEST_F(RaceRules, WinningTheFurthestLevelRecordsThreeStars) {
  store.set_int(pref_keys::level1, 7);
  store.set_int(pref_keys::earned_stars, 90);
  game::write_ladder_win_progress(7);
  EXPECT_EQ(store.get_int(pref_keys::level1), 7);
  EXPECT_EQ(store.get_int("played7"), 1);
  EXPECT_EQ(store.get_int(pref_keys::played_levels), 7);
  EXPECT_EQ(store.get_int(pref_keys::earned_stars), 93);
  EXPECT_EQ(store.get_int("levelstar7"), 3);
}

TEST_F(RaceRules, WinningAnOlderLevelRecordsNoProgress) {
  store.set_int(pref_keys::level1, 12);
  store.set_int(pref_keys::earned_stars, 10);
  game::write_ladder_win_progress(4);
  EXPECT_EQ(store.get_int(pref_keys::level1), 12);
  EXPECT_EQ(store.get_int(pref_keys::earned_stars), 10);
  EXPECT_FALSE(store.has_key("levelstar4"));
  EXPECT_FALSE(store.has_key("played4"));
}

TEST_F(RaceRules, FailingALevelClearsItsStars) {
  store.set_int("levelstar9", 3);
  game::write_ladder_fail_progress(9);
  EXPECT_EQ(store.get_int("levelstar9"), 0);
}

TEST(RacePromotions, EachLevelRaisesItsOffer) {
  const struct {
    int level, on_win, on_fail;
  } rows[] = {{16, 0, 0},  {17, 17, 0}, {20, 17, 0}, {21, 21, 0}, {24, 21, 0}, {25, 0, 25},
              {26, 0, 25}, {27, 0, 27}, {28, 0, 27}, {29, 0, 29}, {30, 30, 0}, {5, 0, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(game::win_promotion(r.level), r.on_win) << "won level " << r.level;
    EXPECT_EQ(game::fail_promotion(r.level), r.on_fail) << "failed level " << r.level;
  }
}

TEST_F(RaceRules, APromotionIsRaisedOnceAndShownOnce) {
  EXPECT_TRUE(game::raise_promotion(17));
  EXPECT_EQ(store.get_int("haschecked17"), 1);
  EXPECT_FALSE(game::raise_promotion(17)) << "the second win raises nothing";
  EXPECT_TRUE(game::take_promotion(17));
  EXPECT_EQ(store.get_int("call17"), 0);
  EXPECT_FALSE(game::take_promotion(17));
  EXPECT_FALSE(game::raise_promotion(17)) << "never again once shown";
}

TEST_F(RaceRules, NoOfferRaisesNothing) {
  EXPECT_FALSE(game::raise_promotion(0));
  EXPECT_FALSE(store.has_key("haschecked0"));
}

TEST_F(RaceRules, OnlinePlayIsPromotedFromLevelThreeUntilShown) {
  store.set_int(pref_keys::xplevel, 2);
  EXPECT_FALSE(game::online_promotion_due());
  store.set_int(pref_keys::xplevel, 3);
  EXPECT_TRUE(game::online_promotion_due());
  game::online_promotion_shown();
  EXPECT_FALSE(game::online_promotion_due());
}

TEST(RaceClock, ShowsWholeMinutesAndSeconds) {
  const struct {
    float seconds;
    const char* text;
  } rows[] = {{65, "01:05"}, {65.9f, "01:05"}, {10, "00:10"}, {9.99f, "00:09"}, {0, "00:00"}, {-3, "00:00"}, {600, "10:00"}};
  for (const auto& r : rows) EXPECT_EQ(game::race_clock_text(r.seconds), r.text) << r.seconds;
}

}  // namespace
