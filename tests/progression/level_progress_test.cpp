// The furthest level and the earned stars that parking levels and ladder races share.
#include "game/progression/level_progress.h"

#include <gtest/gtest.h>

#include "game/profile/pref_keys.h"
#include "prefs_fixture.h"

namespace {

using LevelProgress = progression_test::FreshProfile;

// An equal level counts as progress: 4 against a stored 4 returns true and marks "played4". Level
// 6 then raises both level1 and played_levels.
TEST_F(LevelProgress, TheFurthestLevelAndItsEqualMoveTheLadder) {
  store.set_int(pref_keys::level1, 4);
  EXPECT_TRUE(game::record_furthest_level(4));
  EXPECT_EQ(store.get_int("played4"), 1);
  EXPECT_TRUE(game::record_furthest_level(6));
  EXPECT_EQ(store.get_int(pref_keys::level1), 6);
  EXPECT_EQ(store.get_int(pref_keys::played_levels), 6);
}

// Level 3 lies below the stored 9, so the call returns false and leaves no trace, not even the
// played mark.
TEST_F(LevelProgress, AnOlderLevelWritesNothing) {
  store.set_int(pref_keys::level1, 9);
  EXPECT_FALSE(game::record_furthest_level(3));
  EXPECT_EQ(store.get_int(pref_keys::level1), 9);
  EXPECT_FALSE(store.has_key("played3"));
  EXPECT_FALSE(store.has_key(pref_keys::played_levels));
}

TEST_F(LevelProgress, EarnedStarsGrowUpToTheCapAndOnceOverIt) {
  // The cap is tested against the total before adding, not after: 89 + 2 gives 91, and a total
  // exactly at the cap of 90 still takes 3 and ends at 93. From 91 on nothing is added.
  const struct {
    int before, stars, after;
  } rows[] = {{0, 3, 3}, {89, 2, 91}, {game::kEarnedStarsCap, 3, 93}, {91, 3, 91}, {95, 1, 95}};
  for (const auto& r : rows) {
    store.set_int(pref_keys::earned_stars, r.before);
    game::add_earned_stars(r.stars);
    EXPECT_EQ(store.get_int(pref_keys::earned_stars), r.after) << "from " << r.before;
  }
}

}  // namespace
