// The parking level's rules as tables of what the game must do.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/career/parking_layouts.h"
#include "game/career/parking_rules.h"
#include "game/profile/pref_keys.h"

namespace {

using game::LevelPlace;

// Checks the parking rules as plain functions, mostly through tables whose rows hold the input,
// the expected result and a name that becomes the test's name. No world is built here. The finish
// progress tests are the ones that install a store: they seed it, call the function that writes
// the progress, and read the keys back. The last test walks the real layout data instead of a
// table, so a newly added layout is checked without a new row.
struct IndexCase {
  const char* name;
  int level_num, scene_num, index;
  std::optional<game::Objectives> objectives;
};

class LevelIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LevelIndex, ComesFromLevelAndSceneNumbers) {
  const IndexCase& c = GetParam();
  const int index = game::parking_level_index(c.level_num, c.scene_num);
  EXPECT_EQ(index, c.index);
  const auto o = game::objectives_for_index(index);
  // Stops the test when only one side has objectives, because the lines below read both. An empty
  // value means that the level has no entry in the table and keeps what the scene set.
  ASSERT_EQ(o.has_value(), c.objectives.has_value());
  if (o) {
    EXPECT_EQ(o->timeobj, c.objectives->timeobj);
    EXPECT_EQ(o->colobj, c.objectives->colobj);
  }
}

// In scenes 11, 12 and 14 the index is the level minus 1, so level 18 gives 17. Scene 15 starts at
// level 21, so 21 gives 0. An index of 20 is past the table in either case and has no objectives.
INSTANTIATE_TEST_SUITE_P(Table, LevelIndex,
                         ::testing::Values(IndexCase{"level1_in_11", 1, 11, 0, game::Objectives{10, 0}},
                                           IndexCase{"level18_in_12", 18, 12, 17, game::Objectives{70, 2}},
                                           IndexCase{"level21_in_15", 21, 15, 0, game::Objectives{10, 0}},
                                           IndexCase{"level20_in_14", 20, 14, 19, game::Objectives{55, 2}},
                                           IndexCase{"level21_in_11_keeps_scene_values", 21, 11, 20, std::nullopt},
                                           IndexCase{"level41_in_15_keeps_scene_values", 41, 15, 20, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StarCase {
  const char* name;
  int collisions;
  float seconds;
  game::Objectives objectives;
  int stars, record;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, AwardAndRecordAreCountedApart) {
  const StarCase& c = GetParam();
  // The award adds one star for finishing, one for staying within the time and one for staying
  // within the allowed hits. The time limit itself still counts, so 10.0 seconds against 10 earns
  // the star.
  EXPECT_EQ(game::stars_awarded(c.collisions, c.seconds, c.objectives), c.stars);
  // The record looks at collisions alone: 0, 1 and 2 hits give 3, 2 and 1. Two hits within an
  // objective of 2 are therefore awarded 3 stars but recorded as 1.
  EXPECT_EQ(game::star_record(c.collisions), c.record);
}

INSTANTIATE_TEST_SUITE_P(Table, Stars,
                         ::testing::Values(StarCase{"clean_and_in_time", 0, 9.5f, {10, 0}, 3, 3},
                                           StarCase{"clean_but_slow", 0, 10.5f, {10, 0}, 2, 3},
                                           StarCase{"on_the_second", 0, 10.0f, {10, 0}, 3, 3},
                                           StarCase{"hits_and_slow", 2, 40, {30, 1}, 1, 1},
                                           StarCase{"one_hit_over_objective_in_time", 1, 12, {15, 0}, 2, 2},
                                           StarCase{"two_hits_within_objective", 2, 20, {55, 2}, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero stars are included: such a finish pays nothing.
TEST(Payout, EachStarPaysGoldXpAndCash) {
  for (int n = 0; n <= 3; ++n) {
    const game::Payout p = game::payout_for_stars(n);
    EXPECT_EQ(p.gold, n);
    EXPECT_EQ(p.xp, 10 * n);
    EXPECT_EQ(p.cash, 200 * n);
  }
}

class Progress : public ::testing::Test {
 protected:
  // The current store is a global pointer to this fixture's member. The destructor clears it
  // before the member goes away, so no later test can reach a dead store.
  Progress() { eng::set_current_prefs(&store); }
  ~Progress() override { eng::set_current_prefs(nullptr); }
  eng::PrefStore store;
};

TEST_F(Progress, NewestLevelMovesTheLadderAndPays) {
  // The stored progress is 2 and level 3 is finished, so the ladder moves to 3. Three stars then
  // pay 3 gold, 30 XP and 600 cash.
  store.set_int(pref_keys::level1, 2);
  game::write_finish_progress(3, 3);
  EXPECT_EQ(store.get_int(pref_keys::level1), 3);
  EXPECT_EQ(store.get_int("played3"), 1);
  EXPECT_EQ(store.get_int(pref_keys::played_levels), 3);
  EXPECT_EQ(store.get_int(pref_keys::earned_stars), 3);
  EXPECT_EQ(store.get_int(pref_keys::gold), 3);
  EXPECT_EQ(store.get_int(pref_keys::xp), 30);
  EXPECT_EQ(store.get_int(pref_keys::cash), 600);
}

TEST_F(Progress, AnOlderLevelPaysButNeverLowersTheLadder) {
  store.set_int(pref_keys::level1, 7);
  game::write_finish_progress(3, 2);
  EXPECT_EQ(store.get_int(pref_keys::level1), 7);
  // With the ladder already at 7, neither the played mark nor the count of played levels is
  // written. The payout is separate and still comes: 2 stars give 400 cash.
  EXPECT_FALSE(store.has_key("played3"));
  EXPECT_FALSE(store.has_key(pref_keys::played_levels));
  EXPECT_EQ(store.get_int(pref_keys::cash), 400);
}

TEST_F(Progress, EarnedStarsStopGrowingPastNinety) {
  // The limit is compared with the total before the new stars are added. From 90 the full 3 are
  // added, giving 93, while 91 is already past the limit and stays.
  store.set_int(pref_keys::earned_stars, 90);
  game::write_finish_progress(1, 3);
  EXPECT_EQ(store.get_int(pref_keys::earned_stars), 93);
  store.set_int(pref_keys::earned_stars, 91);
  game::write_finish_progress(1, 3);
  EXPECT_EQ(store.get_int(pref_keys::earned_stars), 91);
}

TEST_F(Progress, XpLevelFollowsThePayout) {
  // The XP level must be worked out after the payout: the 95 stored here would still be level 1.
  store.set_int(pref_keys::xp, 95);
  game::write_finish_progress(1, 1);
  EXPECT_EQ(store.get_int(pref_keys::xplevel), 2);  // 105 XP: level 2 starts at 100
}

// Seconds are rounded here, so 9.7 reads 10, unlike the times in the level list, which are cut.
// The minutes are split off first: 75.4 leaves 15.4, shown as 15.
TEST(Texts, TimeFormatRoundsEachPart) {
  EXPECT_EQ(game::SecondsToTime(9.7f), "00 : 10");
  EXPECT_EQ(game::SecondsToTime(9.2f), "00 : 09");
  EXPECT_EQ(game::SecondsToTime(75.4f), "01 : 15");
  EXPECT_EQ(game::SecondsToTime(125), "02 : 05");
  EXPECT_EQ(game::level_label(5), "-05");
  EXPECT_EQ(game::level_label(12), "-12");
  EXPECT_EQ(game::collision_counter_text(2), "02");
}

struct LayoutCase {
  const char* name;
  int control_side, control_option;
  bool pedals_left, pedals_right, steering_left, steering_right, arrows_left, arrows_right;
};

class Controls : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Controls, SettingsChooseTheLayout) {
  const LayoutCase& c = GetParam();
  // Every side other than 2 is treated as side 1, and every option other than 1 means arrows, so a
  // setting that was never stored still gives a complete layout.
  const game::ControlLayout l = game::control_layout(c.control_side != 2, c.control_option == 1);
  EXPECT_EQ(l.pedals_left, c.pedals_left);
  EXPECT_EQ(l.pedals_right, c.pedals_right);
  EXPECT_EQ(l.steering_left, c.steering_left);
  EXPECT_EQ(l.steering_right, c.steering_right);
  EXPECT_EQ(l.arrows_left, c.arrows_left);
  EXPECT_EQ(l.arrows_right, c.arrows_right);
}

// The pedals and the steering always take opposite sides, and each row shows either the wheel or
// the arrows, never both.
INSTANTIATE_TEST_SUITE_P(Table, Controls,
                         ::testing::Values(LayoutCase{"side1_wheel", 1, 1, false, true, true, false, false, false},
                                           LayoutCase{"side1_arrows", 1, 0, false, true, false, false, true, false},
                                           LayoutCase{"side2_wheel", 2, 1, true, false, false, true, false, false},
                                           LayoutCase{"side2_arrows", 2, 0, true, false, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NextCase {
  const char* name;
  LevelPlace now;
  // Empty means there is no level to go on to.
  std::optional<LevelPlace> next;
};

class NextLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, WalksTheSettingThenTheAddedLevels) {
  const NextCase& c = GetParam();
  EXPECT_EQ(game::next_level_step(c.now), c.next);
}

// A setting keeps its scene up to level 20. From there only scene 14 leads on, to level 21 in
// scene 15; scene 11 ends at its level 20. The added levels then run to 30, where the walk stops.
INSTANTIATE_TEST_SUITE_P(Table, NextLevel,
                         ::testing::Values(NextCase{"within_a_setting", {5, 12}, LevelPlace{6, 12}},
                                           NextCase{"last_setting_stays_before_20", {3, 14}, LevelPlace{4, 14}},
                                           NextCase{"last_setting_on_to_added", {20, 14}, LevelPlace{21, 15}},
                                           NextCase{"other_setting_ends_at_20", {20, 11}, std::nullopt},
                                           NextCase{"added_levels_walk_on", {21, 15}, LevelPlace{22, 15}},
                                           NextCase{"after_level_30_home", {30, 15}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene that was opened overrules the stored scene number, and the level is kept only if it
// belongs there. Level 1 in scene 15 becomes 21, the first added level, and level 25 in scene 11
// goes back to 1.
TEST(OpenedScene, PlaysItsOwnSceneNumberAndAValidLevel) {
  EXPECT_EQ(game::place_for_opened_scene({1, 1}, 11), (LevelPlace{1, 11}));
  EXPECT_EQ(game::place_for_opened_scene({7, 13}, 13), (LevelPlace{7, 13}));
  EXPECT_EQ(game::place_for_opened_scene({1, 1}, 15), (LevelPlace{21, 15}));
  EXPECT_EQ(game::place_for_opened_scene({25, 11}, 11), (LevelPlace{1, 11}));
}

TEST(Layouts, EverySceneHasAValidLayoutPerLevel) {
  EXPECT_EQ(static_cast<int>(game::setting_layouts().size()), game::kSettingLayouts);
  EXPECT_EQ(static_cast<int>(game::added_layouts().size()), game::kAddedLayouts);
  for (auto set : {game::setting_layouts(), game::added_layouts()}) {
    for (const game::ParkingLayout& l : set) {
      // A drive line needs a start and an end, and the message further down reads the second
      // point, so a shorter route has to stop the test here.
      ASSERT_GE(l.route.size(), 2u);
      const auto line = game::drive_line(l);
      const float length = game::line_length(line);
      for (const game::LayoutHazard& h : l.hazards) {
        EXPECT_LT(h.station, length - 6) << "a hazard in the bay of the layout starting " << l.route[1].x << ","
                                         << l.route[1].y;
      }
    }
  }
}

}  // namespace
