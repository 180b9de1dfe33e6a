// The level list promises what the career gives: each solo level's card shows
// the time limit the race then starts its clock from, and the races against the
// computer show "1 vs 1" and start no clock.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ladder_levels.h"
#include "game/career/level_manager.h"
#include "game/profile/session_state.h"
#include "tests/scenes/scene_world.h"

namespace {

using game::SessionState;

class LevelCards : public test::SceneWorld {
 protected:
  LevelCards() {
    store.set_int("racedemo", 2);
    store.set_int("tutorial", 1);
  }
  // The time line of level `n`'s card, with the list open as the player opens it.
  std::string card_time(int n) {
    eng::GameObject* card = world.find("Canvas/level_selection_panel/levels/level_" + std::to_string(n) + "/face/time");
    if (!card) return "no card for level " + std::to_string(n);
    return card->get<eng::Text>()->text;
  }
  // The seconds on the race's clock as level `n` starts.
  float race_clock(int n) {
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = n;
    world.load_scene_now(5);
    run(0.1);
    return game::AiManager::instance->_time;
  }
};

TEST_F(LevelCards, EachCardShowsTheLimitItsRaceStartsTheClockFrom) {
  world.load_scene_now(2);
  run(0.5);
  world.find("Canvas/level_selection_panel")->set_active(true);
  run(0.1);
  std::string cards[game::kLadderLevels + 1];
  for (int n = 1; n <= game::kLadderLevels; ++n) cards[n] = card_time(n);
  for (int n = 1; n <= game::kLadderLevels; ++n) {
    if (game::ladder_is_race(n)) {
      EXPECT_EQ(cards[n], "1 vs 1") << "level " << n;
    } else {
      EXPECT_EQ(cards[n], game::level_time_label(game::ladder_time(n))) << "level " << n;
    }
  }
  // The first and last solo levels and a race, raced: the clock starts where the card said.
  for (int n : {1, 28, 5}) {
    const float clock = race_clock(n);
    const std::string shown = game::ladder_is_race(n) ? "1 vs 1" : game::level_time_label(clock);
    EXPECT_EQ(shown, cards[n]) << "level " << n << " starts its clock at " << clock << " s";
    if (game::ladder_is_race(n)) {
      EXPECT_EQ(clock, 0) << "a race has no clock";
    }
  }
}

}  // namespace
