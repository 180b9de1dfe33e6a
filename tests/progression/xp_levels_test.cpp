// The level table, the next-level threshold and both rank ladders.
#include <gtest/gtest.h>

#include <string>

#include "game/profile/pref_keys.h"
#include "game/progression/xp_levels.h"
#include "prefs_fixture.h"

namespace {

using game::LadderVariant;
using progression_test::FreshProfile;

// Level n starts at 50 * (n - 1) * n, which gives 100, 300, 600 and 1000 for levels 2 to 5 and
// 495000 here.
constexpr int kLevel100 = 50 * 99 * 100;  // first total of level 100

struct LevelCase {
  int xp;
  int level;
};

// GoogleTest builds a new fixture for each parameter, so every case starts with an empty store and
// no level left by the case before.
class LevelTable : public FreshProfile, public ::testing::WithParamInterface<LevelCase> {};

// getxplevel both returns the level and writes it to the store, while level_of_xp only computes
// it; the two have to give the same answer for these totals.
TEST_P(LevelTable, StoresAndReturnsTheLevelOfTheTotal) {
  const auto [xp, level] = GetParam();
  EXPECT_EQ(game::getxplevel(xp), level) << xp << " XP";
  EXPECT_EQ(store.get_int(pref_keys::xplevel), level);
  EXPECT_EQ(game::level_of_xp(xp), level) << "the store-free table must agree";
}

// Pairs such as 99 and 100 or 299 and 300 sit on either side of a step, and three times kLevel100
// shows that the level stays capped at 100. Test names are built from the totals, so a total may
// appear only once and must not be negative, since a minus sign is not allowed in a name.
INSTANTIATE_TEST_SUITE_P(Boundaries, LevelTable,
                         ::testing::Values(LevelCase{0, 1}, LevelCase{99, 1}, LevelCase{100, 2}, LevelCase{299, 2},
                                           LevelCase{300, 3}, LevelCase{600, 4}, LevelCase{1000, 5},
                                           LevelCase{kLevel100 - 1, 99}, LevelCase{kLevel100, 100},
                                           LevelCase{kLevel100 * 3, 100}),
                         [](const auto& info) { return "xp_" + std::to_string(info.param.xp); });

// A negative total makes getxplevel fall back on the stored level, here 7, without rewriting it.
// level_of_xp has no store to fall back on and answers 1.
TEST_F(FreshProfile, NegativeTotalLeavesTheStoredLevel) {
  store.set_int(pref_keys::xplevel, 7);
  EXPECT_EQ(game::getxplevel(-1), 7);
  EXPECT_EQ(game::getxplevel(-100000), 7);
  EXPECT_EQ(store.get_int(pref_keys::xplevel), 7);
  EXPECT_EQ(game::level_of_xp(-5), 1) << "a remote negative total still shows as level 1";
}

// Within level n the threshold is 50 * n * (n + 1): 300 XP is level 3, so 50 * 3 * 4 = 600.
// Negative totals get the threshold of level 1. At the cap it stays at 505000, even for a total of
// 990000 that is already past it.
TEST(Threshold, IsTheFirstTotalOfTheNextLevel) {
  const struct {
    int xp;
    float threshold;
  } cases[] = {
      {0, 100},
      {99, 100},
      {100, 300},
      {299, 300},
      {300, 600},
      {-1, 100},
      {-100000, 100},
      {kLevel100 - 1, float(kLevel100)},
      {kLevel100, 50.f * 100 * 101},
      {kLevel100 * 2, 50.f * 100 * 101},
  };
  for (const auto& c : cases) EXPECT_EQ(game::getthreashhold(c.xp), c.threshold) << c.xp << " XP";
}

// The expected strings are held as plain pointers, so they have to outlive the test run, as string
// literals do.
struct LadderCase {
  LadderVariant variant;
  int xp;
  const char* liscence;
  const char* rank;
};

class RankLadder : public FreshProfile, public ::testing::WithParamInterface<LadderCase> {};

// Stored beforehand so a case that matches no row shows the values untouched.
constexpr const char* kBefore = "before";

// The ladder's result is read back from the store, where both keys are seeded first. A main menu
// total of 1750, for example, has to end as Silver and Pro.
TEST_P(RankLadder, LastMatchingRowWins) {
  const LadderCase c = GetParam();
  store.set_string(pref_keys::rank, kBefore);
  store.set_string(pref_keys::liscence, kBefore);
  game::apply_rank_ladder(c.xp, c.variant);
  EXPECT_EQ(store.get_string(pref_keys::liscence), c.liscence) << c.xp << " XP";
  EXPECT_EQ(store.get_string(pref_keys::rank), c.rank) << c.xp << " XP";
}

// "xp_1750", "xp_minus_5".
std::string ladder_case_name(const ::testing::TestParamInfo<LadderCase>& info) {
  const int xp = info.param.xp;
  return xp < 0 ? "xp_minus_" + std::to_string(-xp) : "xp_" + std::to_string(xp);
}

constexpr auto kMenu = LadderVariant::main_menu;
constexpr auto kPanel = LadderVariant::award_panel;

// In the main menu ladder, totals of 0 and below give Learner, but 1 to 99 match no row and keep
// what was stored. From 100 up the cases probe row edges such as 499 and 500.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, RankLadder,
    ::testing::Values(LadderCase{kMenu, -5, "Bronze", "Learner"}, LadderCase{kMenu, 0, "Bronze", "Learner"},
                      LadderCase{kMenu, 1, kBefore, kBefore}, LadderCase{kMenu, 50, kBefore, kBefore},
                      LadderCase{kMenu, 99, kBefore, kBefore}, LadderCase{kMenu, 100, "Bronze", "Rookie"},
                      LadderCase{kMenu, 499, "Bronze", "Rookie"}, LadderCase{kMenu, 500, "Bronze", "Amature"},
                      LadderCase{kMenu, 999, "Bronze", "Amature"}, LadderCase{kMenu, 1000, "Silver", "SemiPro"},
                      LadderCase{kMenu, 1750, "Silver", "Pro"}, LadderCase{kMenu, 2499, "Silver", "Pro"},
                      LadderCase{kMenu, 2500, "Gold", "Expert"}, LadderCase{kMenu, 3500, "Gold", "Master"},
                      LadderCase{kMenu, 4999, "Gold", "Master"}, LadderCase{kMenu, 5000, "Diamond", "Legend"},
                      LadderCase{kMenu, 7499, "Diamond", "Legend"}, LadderCase{kMenu, 7500, "Black", "Mcp Certified"},
                      LadderCase{kMenu, 1000000, "Black", "Mcp Certified"}),
    ladder_case_name);

// Here the low end is the other way round: 0 and below match no row, and Learner starts at 1. The
// separate suite prefix lets names such as xp_0 occur in both instantiations.
INSTANTIATE_TEST_SUITE_P(
    AwardPanel, RankLadder,
    ::testing::Values(LadderCase{kPanel, 0, kBefore, kBefore}, LadderCase{kPanel, -1, kBefore, kBefore},
                      LadderCase{kPanel, 1, "Bronze", "Learner"}, LadderCase{kPanel, 50, "Bronze", "Learner"},
                      LadderCase{kPanel, 100, "Bronze", "Rookie"}, LadderCase{kPanel, 500, "Bronze", "Amateur"},
                      LadderCase{kPanel, 1000, "Silver", "SemiPro"},
                      LadderCase{kPanel, 7500, "Black", "Mcp Certified"}),
    ladder_case_name);

// Both result flags start at 1, so reading 0 afterwards proves that they were cleared. With no XP
// stored, the total counts as 0, which gives level 1 and the main menu's Learner row.
TEST_F(FreshProfile, MainMenuMarksOnAFreshProfile) {
  store.set_int(pref_keys::iswinner, 1);
  store.set_int(pref_keys::islooser, 1);
  EXPECT_EQ(game::store_main_menu_marks(), 1);
  EXPECT_EQ(store.get_int(pref_keys::xplevel), 1);
  EXPECT_EQ(store.get_string(pref_keys::rank), "Learner");
  EXPECT_EQ(store.get_string(pref_keys::liscence), "Bronze");
  EXPECT_EQ(store.get_int(pref_keys::iswinner), 0);
  EXPECT_EQ(store.get_int(pref_keys::islooser), 0);
}

// Level 6 runs from 50 * 5 * 6 = 1500 to 2099, and the Pro row starts at 1750, so 1800 falls in
// both.
TEST_F(FreshProfile, MainMenuMarksAfterXpIsPaid) {
  store.set_int(pref_keys::xp, 1800);
  EXPECT_EQ(game::store_main_menu_marks(), 6);
  EXPECT_EQ(store.get_string(pref_keys::rank), "Pro");
  EXPECT_EQ(store.get_string(pref_keys::liscence), "Silver");
}

}  // namespace
