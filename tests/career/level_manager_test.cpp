// The level list: which levels open, their labels, stars, times and totals,
// on a list laid out the way the menu lays it out.
#include "game/career/level_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "career_fixture.h"
#include "engine/media/animator.h"
#include "engine/ui/button.h"
#include "game/profile/pref_keys.h"

namespace {

using career_test::FreshWorld;
// Lays out the career level menu in a test world and checks what the list component makes of a
// given profile. build() creates the cards, labels, stars and totals, then ticks once so that the
// component reads the profile, which means progress must be stored before it is called. The
// helpers take level numbers from 1: two of them find a card by its path, the other two index the
// list's vectors from 0. Cards start locked and stars unlit, so any change seen later comes from
// the component.
constexpr eng::Color kUnlit{0.3f, 0.3f, 0.3f, 1};

class LevelList : public FreshWorld {
 protected:
  // Thirty locked cards: button / face / badge / {number, lock with its animator}.
  void build(int buttons = game::kCareerLevelCount) {
    eng::GameObject& root = world.create("levels_root");
    eng::GameObject& levels = world.create("levels", &root);
    list = &root.add<game::LevelManager>();
    list->levels = &levels;
    for (int i = 0; i < game::kCareerLevelCount; ++i) {
      game::LevelManager::dataclass entry;
      // A smaller count leaves out cards only. Labels, stars and times are still made for every
      // level, so build(10) gives 10 buttons beside a full set of labels, which is how a short
      // list is tested.
      if (i < buttons) {
        eng::GameObject& card = world.create("level_" + std::to_string(i + 1), &levels);
        card.add<eng::Button>().interactable = false;
        eng::GameObject& badge = world.create("badge", &world.create("face", &card));
        world.create("number", &badge);
        // The lock's animator starts disabled, and finding it enabled later is how unlocking()
        // knows that the level was opened.
        world.create("lock", &badge).add<eng::Animator>().set_enabled(false);
      }
      list->level_condition.push_back(&world.create("condition", &root).add<eng::Text>());
      for (auto& star : entry.stars) {
        star = &world.create("star", &root).add<eng::Image>();
        star->color = kUnlit;
      }
      entry.hitcount.push_back(&world.create("time", &root).add<eng::Text>());
      list->datainlevels.push_back(entry);
      // Each level gets its own time, 30 seconds for level 1 and 90 for level 5, so a versus label
      // cannot be the result of one special time.
      list->map_time_set.push_back(30.0f + 15.0f * static_cast<float>(i));
    }
    list->earned_stars_mode1 = &world.create("earned", &root).add<eng::Text>();
    // A marker text: as long as it is still there, the component has not written the total.
    list->earned_stars_mode1->text = "scene";
    list->total_levels_played_mode1 = &world.create("played", &root).add<eng::Text>();
    run_seconds(1.0 / 60);
  }
  eng::Button* button(int level) {
    return world.find("levels_root/levels/level_" + std::to_string(level))->get<eng::Button>();
  }
  bool unlocking(int level) {
    // The path repeats the names and nesting used in build(), so the two must change together. The
    // result is used without a null check, so ask only for levels that have a card.
    return world.find("levels_root/levels/level_" + std::to_string(level) + "/face/badge/lock")
        ->get<eng::Animator>()
        ->enabled();
  }
  std::string label(int level) { return list->level_condition[static_cast<std::size_t>(level - 1)]->text; }
  // Counts stars whose colour equals the lit colour exactly; a star left in the scene's grey is
  // not counted.
  int lit(int level) {
    int n = 0;
    for (auto& s : list->datainlevels[static_cast<std::size_t>(level - 1)].stars) n += s->color == game::kStarLit;
    return n;
  }
  game::LevelManager* list = nullptr;
};

TEST_F(LevelList, ANewProfileOpensLevelOneOnly) {
  build();
  EXPECT_TRUE(button(1)->interactable);
  EXPECT_TRUE(unlocking(1));
  EXPECT_EQ(label(1), "OPEN");
  for (int level = 2; level <= 30; ++level) {
    EXPECT_FALSE(button(level)->interactable) << level;
    EXPECT_FALSE(unlocking(level)) << level;
    EXPECT_EQ(label(level), "LOCKED") << level;
  }
}

TEST_F(LevelList, AllThirtyOpenAtLevelThirtyAndNothingPastTheLastIsTouched) {
  // At the last level there is no next card to open, so this is where a step too far would run off
  // the end of the list.
  store.set_int(pref_keys::level1, 30);
  build();
  for (int level = 1; level <= 30; ++level) EXPECT_TRUE(button(level)->interactable) << level;
  EXPECT_EQ(game::open_level_buttons(30, 30), 30);
}

TEST_F(LevelList, APlayedLevelShowsPlayedEvenAsTheNewestOpenOne) {
  store.set_int(pref_keys::level1, 2);
  // Level 3 lies beyond the stored progress of 2, but its played mark alone is enough to open it
  // and label it PLAYED. Level 2 is within the progress and unplayed, so it reads OPEN, and level
  // 4 has neither and stays LOCKED.
  store.set_int(pref_keys::played_n(3), 1);
  store.set_int(pref_keys::played_n(1), 1);
  build();
  EXPECT_EQ(label(1), "PLAYED");
  EXPECT_EQ(label(2), "OPEN");
  EXPECT_EQ(label(3), "PLAYED");
  EXPECT_TRUE(button(3)->interactable);
  EXPECT_EQ(label(4), "LOCKED");
}

TEST_F(LevelList, AShorterListOpensWhatItHas) {
  store.set_int(pref_keys::level1, 30);
  build(10);
  EXPECT_EQ(label(10), "OPEN");
  EXPECT_EQ(label(11), "LOCKED");  // no button: never interactable
}

struct StarCase {
  int stored;
  int lit;
};
class StarTable : public LevelList, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTable, ColoursThatManyStarsOfTheLevel) {
  store.set_int(pref_keys::levelstar_n(7), GetParam().stored);
  build();
  EXPECT_EQ(lit(7), GetParam().lit);
  // The level before must stay dark, which would catch stars being coloured one index off.
  EXPECT_EQ(lit(6), 0);
}

// Values outside 0 to 3 light no star at all: 4 is not cut down to 3, and -1 counts as none.
INSTANTIATE_TEST_SUITE_P(Stored, StarTable,
                         ::testing::Values(StarCase{3, 3}, StarCase{2, 2}, StarCase{1, 1}, StarCase{0, 0},
                                           StarCase{4, 0}, StarCase{-1, 0}),
                         [](const auto& info) {
                           const int v = info.param.stored;
                           return v < 0 ? "minus" + std::to_string(-v) : "stars" + std::to_string(v);
                         });

TEST_F(LevelList, TotalsArePaddedAndStarsAbove90LeaveTheText) {
  store.set_int(pref_keys::earned_stars, 7);
  store.set_int(pref_keys::played_levels, 12);
  build();
  EXPECT_EQ(list->earned_stars_mode1->text, "07");
  EXPECT_EQ(list->total_levels_played_mode1->text, "12");

  // The limit for showing the total lies between 90 and 95: 95 leaves the marker text alone and 90
  // is still written. The method is called again directly, so the list need not be rebuilt.
  store.set_int(pref_keys::earned_stars, 95);
  list->earned_stars_mode1->text = "scene";
  list->mode_selection_data_set();
  EXPECT_EQ(list->earned_stars_mode1->text, "scene");
  store.set_int(pref_keys::earned_stars, 90);
  list->mode_selection_data_set();
  EXPECT_EQ(list->earned_stars_mode1->text, "90");
}

TEST_F(LevelList, VersusLevelsShowOneVersusOneWhateverTheirTime) {
  build();
  for (int level = 1; level <= 30; ++level) {
    // The last two levels of every six are versus levels: 5 and 6, 11 and 12, and so on up to 29
    // and 30. The function under test counts from 0, so level 5 is passed as 4.
    const bool versus = level % 6 == 5 || level % 6 == 0;
    EXPECT_EQ(game::is_versus_level(level - 1), versus) << level;
    const std::string shown = list->datainlevels[static_cast<std::size_t>(level - 1)].hitcount[0]->text;
    if (versus)
      EXPECT_EQ(shown, "1 vs 1") << level;
    else
      EXPECT_NE(shown, "1 vs 1") << level;
  }
}

struct TimeCase {
  float seconds;
  const char* shown;
};
class TimeLabel : public ::testing::TestWithParam<TimeCase> {};
TEST_P(TimeLabel, MinutesThenTwoDigitSeconds) {
  EXPECT_EQ(game::level_time_label(GetParam().seconds), GetParam().shown);
}
// Seconds are cut, not rounded, so 59.9 reads 0:59. Minutes are not padded, so 600 reads 10:00 and
// 45 reads 0:45.
INSTANTIATE_TEST_SUITE_P(Times, TimeLabel,
                         ::testing::Values(TimeCase{90, "1:30"}, TimeCase{45, "0:45"}, TimeCase{0, "0:00"},
                                           TimeCase{59.9f, "0:59"}, TimeCase{600, "10:00"}),
                         [](const auto& info) {
                           // Scaling by ten keeps the tenths without a dot, which a test name may
                           // not contain: 59.9 becomes s599.
                           return "s" + std::to_string(static_cast<int>(info.param.seconds * 10));
                         });

}  // namespace
