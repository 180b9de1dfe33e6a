// The race that stands in for an online opponent: the finish loads the result
// scene (build index 6), whose podium, texts and payout follow the result; the
// retry stakes again or, short of cash, says so and stays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ladder_levels.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "tests/ai/lap_end.h"
#include "tests/support/car_look.h"

namespace {

using game::AiManager;
using game::BuildIndex;
using game::SessionState;
namespace keys = ::pref_keys;

// Starts with cash of 1000, a stake of 200 and a prize of 400, the figures behind the sums checked
// below.
class StandInRace : public ::testing::Test {
 protected:
  eng::PrefStore store;
  eng::World world;
  StandInRace() {
    eng::set_current_prefs(&store);
    eng::Physics::gravity = {0, -9.81f, 0};
    game::register_scenes(world);
    store.set_int(keys::cash, 1000);
    store.set_int(keys::mybet, 200);
    store.set_int(keys::myprize, 400);
    store.set_int(keys::fuel_points, 50);
    store.set_string(keys::avatar_name, "Ada");
  }
  ~StandInRace() override {
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
    eng::set_current_prefs(nullptr);
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) world.tick(0.02);
  }
  AiManager& manager() const { return *AiManager::instance.get(); }
  int pref(std::string_view key) const { return eng::prefs().get_int(key); }
  int scene() const { return world.active_scene_build_index(); }
  // Drives a car over the halfway line and onto the finish line, as at the end of its lap.
  void cross(eng::GameObject& car) {
    test::finish_lap(world, car, world.find_first<game::FinishStatus>()->game_object(), [this] { world.tick(0.02); });
  }
  // Opens the result scene without driving a race: sets the static flag a finish would leave
  // behind and then loads the scene that reads it.
  void show_result(bool won) {
    SessionState::isaimode = true;
    (won ? AiManager::win : AiManager::lose) = true;
    world.load_scene_now(game::index_of(BuildIndex::ai_result));
  }
};

TEST_F(StandInRace, EachLevelIsLaidOnItsTrackAndTheFinishLoadsTheResultWithTheWin) {
  // All levels are played in one world and over one store, so the payouts add up and are checked
  // after the loop.
  for (int level = 1; level <= game::kFallbackLevels; ++level) {
    SessionState::isaimode = true;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(BuildIndex::ai_race));
    // Static, so it tells which track the last load laid out.
    EXPECT_EQ(AiManager::x, game::fallback_track(level));
    EXPECT_TRUE(manager().ai_car->active_self()) << "every stand-in race has an opponent";
    EXPECT_FALSE(manager().clock_onscreen->active_self() && manager().buttons_list[0]->active_self());
    // Just past the four-second countdown, so the race has been released.
    run(4.2);
    EXPECT_TRUE(manager().isgo);
    cross(*manager().player_car);
    run(2.6);
    EXPECT_EQ(scene(), game::index_of(BuildIndex::ai_result)) << "level " << level;
  }
  // Six wins at 400 each make 3400. No stake comes off because the races are loaded directly here
  // and not through "retry".
  EXPECT_EQ(pref(keys::cash), 1000 + 6 * 400);
  EXPECT_EQ(pref(keys::gameplayed), 6);
}

using test::CarLook;
using test::look_of;

TEST_F(StandInRace, ThePodiumShowsEachDriversOwnCarInItsOwnPaint) {
  SessionState::isaimode = true;
  SessionState::ai_level_no = 1;
  world.load_scene_now(game::index_of(BuildIndex::ai_race));
  // Taken before the finish, because loading the result scene replaces this manager and its cars.
  const CarLook mine = look_of(*manager().player_car), theirs = look_of(*manager().ai_car);
  // If both drove the same car, the podium checks below could not notice the two being swapped.
  ASSERT_NE(mine.name, theirs.name) << "the computer races in a car of its own";
  run(4.2);
  cross(*manager().player_car);
  run(2.6);
  ASSERT_EQ(scene(), game::index_of(BuildIndex::ai_result));
  EXPECT_EQ(look_of(*manager().dummy_player_car), mine);
  EXPECT_EQ(look_of(*manager().dummy_aicar), theirs);
}

TEST_F(StandInRace, AWinWithPrize400Pays400Cash100Xp5GoldAndTakes5Fuel) {
  show_result(true);
  // 1000 + 400: the whole prize is added, and the stake is not taken off at this point.
  EXPECT_EQ(pref(keys::cash), 1400);
  EXPECT_EQ(pref(keys::xp), 100);
  EXPECT_EQ(pref(keys::gold), 5);
  EXPECT_EQ(pref(keys::fuel_points), 45);
  EXPECT_EQ(pref(keys::iswinner), 1);
  EXPECT_EQ(pref(keys::wonstreak), 1);
  EXPECT_EQ(manager().ResultText->text, "You Won ");
  EXPECT_EQ(manager().name1->text, "Ada");
  EXPECT_EQ(manager().collect_amount->text, "400");
  EXPECT_EQ(manager().bet_amount->text, "200");
  EXPECT_GT(manager().dummy_player_car->transform().position().y, manager().dummy_aicar->transform().position().y)
      << "the winner stands on the higher step";
  // The flag is static; left set, it would still be there when the next result is shown.
  EXPECT_FALSE(AiManager::win) << "the result is used once";
}

TEST_F(StandInRace, ALossKeepsTheStakeLostAndPutsTheComputerOnTop) {
  // Starts the streak above 0 so that the 0 below shows a reset.
  store.set_int(keys::wonstreak, 4);
  show_result(false);
  // The result itself takes nothing: a stake comes off when a race is entered, so a loss simply
  // pays nothing back.
  EXPECT_EQ(pref(keys::cash), 1000);
  EXPECT_EQ(pref(keys::wonstreak), 0);
  EXPECT_EQ(pref(keys::islooser), 1);
  EXPECT_EQ(manager().ResultText->text, "You Lose ");
  // The loser's name goes in the second place, so the player moves from name1 to name2.
  EXPECT_EQ(manager().name2->text, "Ada");
  EXPECT_EQ(manager().collect_amount->text, "");
  EXPECT_LT(manager().dummy_player_car->transform().position().y, manager().dummy_aicar->transform().position().y);
}

TEST_F(StandInRace, RetryWithTooLittleCashShowsTheNoticeAndStillDrawsTheNextRace) {
  show_result(false);
  // 50 short of the stake of 200.
  store.set_int(keys::cash, 150);
  // Outside the range 1 to 6, so a level found in that range afterwards must have been drawn by
  // the retry.
  SessionState::ai_level_no = 0;
  manager().btns("retry");
  run(0.1);
  EXPECT_EQ(scene(), game::index_of(BuildIndex::ai_result));
  EXPECT_TRUE(manager().betnotification->active_self());
  // Still 150: a refused retry takes no part of the stake.
  EXPECT_EQ(pref(keys::cash), 150);
  EXPECT_GE(SessionState::ai_level_no, 1);
  EXPECT_LE(SessionState::ai_level_no, 6);
  EXPECT_GE(pref(keys::aidata), 0);
  EXPECT_LE(pref(keys::aidata), 3);
}

TEST_F(StandInRace, RetryStakesAgainAndRaces) {
  show_result(true);
  manager().btns("retry");
  run(0.1);
  // The win first raised 1000 to 1400; the new stake then leaves 1200.
  EXPECT_EQ(pref(keys::cash), 1400 - 200);
  EXPECT_EQ(scene(), game::index_of(BuildIndex::ai_race));
}

}  // namespace
