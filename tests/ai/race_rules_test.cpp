// The ladder's rules without a scene: progress, promotions and the clock.
#include "game/ai/race_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "game/profile/pref_keys.h"
#include "tests/progression/prefs_fixture.h"

namespace {

using RaceRules = progression_test::FreshProfile;

// The level won equals the level1 pref, which is what makes the win count. The stars are added to
// the 90 already held, giving 93, and level1 itself is expected to stay at 7, so moving it on is
// not this call's work.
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

// Level 4 lies below the 12 in level1, so nothing may be written. The last two checks ask has_key,
// because get_int could not tell a missing key from a stored 0.
TEST_F(RaceRules, WinningAnOlderLevelRecordsNoProgress) {
  store.set_int(pref_keys::level1, 12);
  store.set_int(pref_keys::earned_stars, 10);
  game::write_ladder_win_progress(4);
  EXPECT_EQ(store.get_int(pref_keys::level1), 12);
  EXPECT_EQ(store.get_int(pref_keys::earned_stars), 10);
  EXPECT_FALSE(store.has_key("levelstar4"));
  EXPECT_FALSE(store.has_key("played4"));
}

// The 3 is stored first so that the 0 read back comes from the call and not from a key that was
// never there.
TEST_F(RaceRules, FailingALevelClearsItsStars) {
  store.set_int("levelstar9", 3);
  game::write_ladder_fail_progress(9);
  EXPECT_EQ(store.get_int("levelstar9"), 0);
}

// Zero stands for no offer. The rows sit at the edges of each band: 16 offers nothing, 17 and 20
// both give 17 on a win, 21 and 24 both give 21, and from 25 to 29 the offer moves to the failing
// side.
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

// The steps share one store, so their order matters: haschecked17 outlives the showing, which is
// why the last raise still fails after call17 is back at 0.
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

// The pref is still 3 at the last check, so it is the shown mark that turns the offer off, not the
// level.
TEST_F(RaceRules, OnlinePlayIsPromotedFromLevelThreeUntilShown) {
  store.set_int(pref_keys::xplevel, 2);
  EXPECT_FALSE(game::online_promotion_due());
  store.set_int(pref_keys::xplevel, 3);
  EXPECT_TRUE(game::online_promotion_due());
  game::online_promotion_shown();
  EXPECT_FALSE(game::online_promotion_due());
}

// Seconds are cut, not rounded: 65.9 shows 01:05 and 9.99 shows 00:09. Below zero the text stays
// at 00:00.
TEST(RaceClock, ShowsWholeMinutesAndSeconds) {
  const struct {
    float seconds;
    const char* text;
  } rows[] = {{65, "01:05"}, {65.9f, "01:05"}, {10, "00:10"}, {9.99f, "00:09"},
              {0, "00:00"},  {-3, "00:00"},    {600, "10:00"}};
  for (const auto& r : rows) EXPECT_EQ(game::race_clock_text(r.seconds), r.text) << r.seconds;
}

// One frame of the clock. The fields up to dt go in; left_after and the four flags are what must
// come out.
struct ClockCase {
  const char* name;
  float left;
  bool stopped, ended;
  float dt;
  float left_after;
  bool show, red, hide, time_up;
};

class ClockFrame : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockFrame, RunsShowsAndEndsOnce) {
  const ClockCase& c = GetParam();
  float left = c.left;
  bool stopped = c.stopped, ended = c.ended;
  // The call changes its first three arguments in place, so they are local copies of the constant
  // case.
  const game::ClockTick tick = game::tick_race_clock(left, stopped, ended, c.dt);
  EXPECT_FLOAT_EQ(left, c.left_after);
  EXPECT_EQ(tick.show, c.show);
  EXPECT_EQ(tick.red, c.red);
  EXPECT_EQ(tick.hide, c.hide);
  EXPECT_EQ(tick.time_up, c.time_up);
  EXPECT_EQ(ended, c.ended || c.time_up);
  EXPECT_EQ(stopped, c.stopped || c.time_up);
}

// The times that must land on a limit are exact in binary: 10.25 less 0.25 is exactly 10, which
// already counts as red. Running out has two forms: 0.01 less 0.5 falls below zero, is held at 0
// and hides the clock, while 0.5 less 0.5 lands on 0 and ends the time without hiding it.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockFrame,
    ::testing::Values(ClockCase{"runs_down", 30, false, false, 0.5f, 29.5f, true, false, false, false},
                      ClockCase{"stopped_before_the_start", 30, true, false, 0.5f, 30, true, false, false, false},
                      ClockCase{"turns_red_at_ten", 10.25f, false, false, 0.25f, 10, true, true, false, false},
                      ClockCase{"runs_out", 0.01f, false, false, 0.5f, 0, true, true, true, true},
                      ClockCase{"lands_on_zero", 0.5f, false, false, 0.5f, 0, true, true, false, true},
                      ClockCase{"out_of_time_once", 0, true, true, 0.5f, 0, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
