// The career race scene (build index 5) played through its manager: the
// countdown's release, the clock, the finish deciding once, payouts and
// progress, star records, the one-time promotions (a table of the levels that
// raise each), the first interstitial and where "next" leads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ai_vehicle.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "tests/ai/lap_end.h"

namespace {

using game::AiManager;
using game::SessionState;
namespace keys = ::pref_keys;

TEST(Clock, ShowsTwoDigitMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 65 s is 1 x 60 + 5. 9.99 s shows 9 because the fraction is dropped, not rounded, and a
  // negative time is held at 00:00.
  for (const Case& c : {Case{65, "01:05"}, Case{10, "00:10"}, Case{9.99f, "00:09"}, Case{0, "00:00"}, Case{-1, "00:00"},
                        Case{600, "10:00"}}) {
    EXPECT_EQ(AiManager::clock_text(c.seconds), c.shown) << c.seconds;
  }
}

// Loads the real race scene into a world of its own, over a preference store that starts empty.
// The store is declared before the world and so outlives it.
class CareerRace : public ::testing::Test {
 protected:
  eng::PrefStore store;
  eng::World world;
  CareerRace() {
    // The prefs are reached through one global pointer, so it has to point at this store before a
    // scene loads and be cleared before the store goes.
    eng::set_current_prefs(&store);
    eng::Physics::gravity = {0, -9.81f, 0};
    game::register_scenes(world);
  }
  ~CareerRace() override {
    // The session, the touch controls and the car registry are static and would carry over into
    // the next test.
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
    eng::set_current_prefs(nullptr);
  }
  // The session is filled in before the load because the scene is laid out for the level it names.
  // A failed ASSERT here leaves only this helper, not the test that called it.
  void play(int level) {
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    ASSERT_NE(manager(), nullptr);
  }
  // Looked up again at each call, since a test that plays twice loads the scene twice and must not
  // hold on to the first manager.
  AiManager* manager() const { return AiManager::instance.get(); }
  void run(double seconds) {
    // One second is 50 ticks of 0.02 s. Rounding matters because a product such as 2.3 x 50 can
    // fall just under 115, and truncation would then lose a tick.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) world.tick(0.02);
  }
  // Checks the whole hierarchy, so a panel under a hidden parent counts as not shown, and so does
  // an empty reference.
  bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->active_in_hierarchy(); }
  eng::GameObject& finish_trigger() const { return world.find_first<game::FinishStatus>()->game_object(); }
  // Drives a car over the halfway line and onto the finish line, as at the end of its lap.
  void cross(eng::GameObject& car) {
    test::finish_lap(world, car, finish_trigger(), [this] { world.tick(0.02); });
  }
  int pref(std::string_view key) const { return eng::prefs().get_int(key); }
};

TEST_F(CareerRace, TheCountdownHoldsTheCarsForFourSecondsAndReleasesThemOnce) {
  play(5);
  run(3.9);
  EXPECT_FALSE(manager()->isgo);
  EXPECT_FALSE(eng::VehicleTouchControls::canset);
  EXPECT_EQ(manager()->ai_car->get<game::AIVehicle>()->frontLeftWheel->motor_torque, 0);
  // Brings the total to 4.1 s, just past the release at 4 s; the check at 3.9 s was just before
  // it.
  run(0.2);
  EXPECT_TRUE(manager()->isgo);
  EXPECT_TRUE(eng::VehicleTouchControls::canset);
  EXPECT_FALSE(world.find("Canvas/countdown_panel")->active_self());
  // At 6.8 s the race is 2.8 s old and the starter still stands; the next half second takes it to
  // 3.3 s, past her 3 s.
  run(2.7);
  EXPECT_TRUE(manager()->girl_parent->active_self());
  run(0.5);
  EXPECT_FALSE(manager()->girl_parent->active_self()) << "the starter leaves 3 s after the start";
}

TEST_F(CareerRace, NeitherRacingTrackShowsAClockOrTimesOut) {
  for (int level : {6, 5}) {
    play(level);
    run(5);
    EXPECT_FALSE(manager()->time_on_screen->enabled()) << "level " << level;
    EXPECT_FALSE(manager()->clock_onscreen->active_self()) << "level " << level;
    // Left on the road, the computer could reach the line within the 30 s and bring up the fail
    // panel for a different reason.
    manager()->ai_car->set_active(false);  // the computer stays away
    manager()->_time = 1;                  // even a clock about to run out
    run(30);
    EXPECT_FALSE(manager()->istimeend) << "level " << level;
    EXPECT_FALSE(shown(manager()->fail_panel)) << "level " << level;
  }
}

TEST_F(CareerRace, TheClockRunsFromTheReleaseTurnsRedAtTenSecondsAndTimesOut) {
  play(1);
  const float limit = manager()->_time;
  EXPECT_GT(limit, 30);
  // Half a second short of the release; the run(1) that follows passes it and sets the clock
  // going.
  run(3.5);
  EXPECT_FLOAT_EQ(manager()->_time, limit) << "stopped until the release";
  run(1);
  // 0.2 s from here leaves 10.1 s, still shown as 00:10 in the normal colour; another 0.2 s leaves
  // 9.9 s, which is red.
  manager()->_time = 10.3f;
  run(0.2);
  EXPECT_EQ(manager()->time_on_screen->text, "00:10");
  EXPECT_NE(manager()->time_on_screen->color, manager()->red);
  run(0.2);
  EXPECT_EQ(manager()->time_on_screen->color, manager()->red);
  // Stored beforehand so that the 0 read below must have been written by the failure and is not
  // just the default of a missing key.
  store.set_int(keys::levelstar_n(1), 3);
  // Longer than the 9.9 s left, so the clock reaches its end within this run.
  run(10.5);
  EXPECT_TRUE(manager()->istimeend);
  EXPECT_TRUE(shown(manager()->fail_panel));
  EXPECT_EQ(manager()->fail_statement->text, "Time's Up!");
  EXPECT_EQ(pref(keys::levelstar_n(1)), 0) << "a failed level records no stars";
  EXPECT_TRUE(manager()->player_car->get<eng::Rigidbody>()->is_kinematic());
}

TEST_F(CareerRace, WinningTheNewestLevelPaysRecordsThreeStarsAndOpensTheWinPanel) {
  store.set_int(keys::cash, 1000);
  play(1);
  // Passes the four-second countdown, so the cars are released before one is taken over the line.
  run(5);
  cross(*manager()->player_car);
  // This run and the next end 2.3 s and 2.6 s after the crossing, on either side of the panel's
  // 2.5 s delay.
  run(2.3);
  EXPECT_FALSE(shown(manager()->win_panel)) << "the panel follows 2.5 s after the line";
  run(0.3);
  EXPECT_TRUE(shown(manager()->win_panel));
  // The 1000 held before plus 300 for the win.
  EXPECT_EQ(pref(keys::cash), 1300);
  EXPECT_EQ(pref(keys::gold), 3);
  EXPECT_EQ(pref(keys::xp), 30);
  EXPECT_EQ(pref(keys::level1), 1);
  EXPECT_EQ(pref(keys::played_n(1)), 1);
  EXPECT_EQ(pref(keys::levelstar_n(1)), 3);
  EXPECT_EQ(pref(keys::earned_stars), 3);
}

TEST_F(CareerRace, EarnedStarsStopGrowingPastNinety) {
  // The limit looks at the total before the win: 90 still takes a full three and becomes 93, while
  // 91 takes none at all.
  for (auto [before, after] : {std::pair{90, 93}, std::pair{91, 91}}) {
    store.set_int(keys::earned_stars, before);
    // Puts the furthest level back to 0, so that the second pass cannot stay at 91 merely because
    // the first pass already recorded this level.
    store.set_int(keys::level1, 0);
    play(2);
    run(5);
    cross(*manager()->player_car);
    // Read straight after the crossing, without waiting for the panel: the stars are added when
    // the finish is decided.
    EXPECT_EQ(pref(keys::earned_stars), after) << before;
  }
}

TEST_F(CareerRace, WinningALevelBelowTheFurthestChangesNoProgressButStillPays) {
  // With level 9 as the furthest, a win of level 3 is a replay. Its star record starts at 0 so
  // that three stars written by mistake would show.
  store.set_int(keys::level1, 9);
  store.set_int(keys::levelstar_n(3), 0);
  play(3);
  run(5);
  cross(*manager()->player_car);
  run(3);
  EXPECT_EQ(pref(keys::level1), 9);
  EXPECT_EQ(pref(keys::levelstar_n(3)), 0);
  EXPECT_EQ(pref(keys::earned_stars), 0);
  // The payout is the same as for a new level; only the progress keys stay as they were.
  EXPECT_EQ(pref(keys::cash), 300);
  EXPECT_EQ(pref(keys::gold), 3);
  EXPECT_EQ(pref(keys::xp), 30);
}

TEST_F(CareerRace, TheComputerFirstFailsWithMassacreAndTheLaterPlayerCrossingChangesNothing) {
  play(5);
  run(5);
  // The failure is expected at once, with no wait, unlike a win's panel.
  cross(*manager()->ai_car);
  EXPECT_TRUE(shown(manager()->fail_panel));
  EXPECT_EQ(manager()->fail_statement->text, "massacre!");
  EXPECT_FALSE(shown(manager()->controlbuttons));
  cross(*manager()->player_car);
  // Outlasts the 2.5 s a win panel takes, so a second decision would have become visible by now.
  run(4);
  EXPECT_FALSE(shown(manager()->win_panel)) << "the finish is decided once";
  EXPECT_EQ(pref(keys::cash), 0);
  EXPECT_EQ(pref(keys::level1), 0);
}

// Arrivals at the finish that are not the end of a lap, on Pine Ridge (level 3),
// whose start straight falls towards the line behind the grid: each is a list of
// (line, metres past it) steps, the car standing still at each.
struct WrongArrival {
  const char* name;
  std::vector<std::pair<bool, float>> steps;  // true: the halfway line, false: the finish line
};

class CareerFinish : public CareerRace, public ::testing::WithParamInterface<WrongArrival> {};

// Runs one wrong arrival, checks that nothing was decided, then drives a proper lap in the same
// race. The second half matters because a finish that ignored the wrong arrival but stayed blocked
// would pass the first half.
TEST_P(CareerFinish, AnArrivalThatIsNotTheEndOfALapDecidesNothingAndTheLapStillCounts) {
  play(3);
  run(5);
  eng::GameObject& car = *manager()->player_car;
  const eng::GameObject& halfway = world.find_first<game::HalfwayGate>()->game_object();
  for (const auto& [on_halfway, metres] : GetParam().steps) {
    test::stand_by(car, on_halfway ? halfway : finish_trigger(), metres);
    run(0.2);  // a trigger may hear of a car leaving a few steps late
  }
  // Longer than the 2.5 s delay, so a win decided by mistake would have its panel up before the
  // checks.
  run(3);
  EXPECT_FALSE(world.find_first<game::FinishStatus>()->decided());
  EXPECT_FALSE(shown(manager()->win_panel));
  cross(car);
  run(3);
  EXPECT_TRUE(shown(manager()->win_panel)) << "the lap driven after it counts";
}

// A falling distance means the car comes from beyond the line. Reversed_on_after_halfway passes
// halfway forwards, -8 to 8, but reaches the finish from 8 down to 2.5, the wrong way.
// Halfway_and_back_again undoes its halfway crossing by returning from 8 to -8, so its forward
// arrival from -8 to -2.5 has no halfway behind it.
INSTANTIATE_TEST_SUITE_P(
    PineRidge, CareerFinish,
    ::testing::Values(
        WrongArrival{"rolled_back_off_the_grid", {{false, 8}, {false, 2.5f}}},
        WrongArrival{"driven_on_before_halfway", {{false, -8}, {false, -2.5f}}},
        WrongArrival{"reversed_on_after_halfway", {{true, -8}, {true, 0}, {true, 8}, {false, 8}, {false, 2.5f}}},
        WrongArrival{"halfway_and_back_again",
                     {{true, -8}, {true, 0}, {true, 8}, {true, 0}, {true, -8}, {false, -8}, {false, -2.5f}}}),
    [](const ::testing::TestParamInfo<WrongArrival>& info) { return std::string(info.param.name); });

TEST_F(CareerRace, TheFirstWinOfLevelFiveShowsAnInterstitialAndSwitchesOnTheEveryThirdRule) {
  play(5);
  run(5);
  // Takes the opponent off the road so that it cannot decide the finish before the player crosses.
  manager()->ai_car->set_active(false);
  cross(*manager()->player_car);
  run(3);
  EXPECT_EQ(pref(keys::startcompads), 1);
}

TEST_F(CareerRace, Level18ShowsThePaintPromotionOnceThreeSecondsAfterTheWin) {
  // Both attempts share one store: the second finds "haschecked" already at 1 and must neither
  // raise nor show the offer again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    play(18);
    run(5);
    manager()->ai_car->set_active(false);
    cross(*manager()->player_car);
    // Lies between the win panel at 2.5 s and the promotion 3 s after it, the span in which the
    // offer is stored but not yet shown.
    run(2.6);  // the win panel
    EXPECT_EQ(pref(keys::call_n(17)), attempt == 0 ? 1 : 0);
    // 2.6 + 3.1 = 5.7 s after the line, past the 2.5 + 3 = 5.5 s at which the promotion is due.
    run(3.1);
    EXPECT_EQ(shown(manager()->paintpanel), attempt == 0) << "attempt " << attempt;
    EXPECT_EQ(pref(keys::call_n(17)), 0);
    EXPECT_EQ(pref(keys::haschecked_n(17)), 1);
  }
}

TEST_F(CareerRace, FailingLevel29ShowsNoPromotionAndTheNextWinShowsTheGarageOne) {
  play(29);
  run(5);
  cross(*manager()->ai_car);
  // Long enough for a promotion after a failure, which would come 2 s after the panel.
  run(2.5);
  EXPECT_FALSE(shown(manager()->carpanel));
  EXPECT_FALSE(shown(manager()->vinylpanel));
  // The offer stays pending in the prefs and so survives the scene load that follows; a win on
  // another level then shows it and clears the key.
  EXPECT_EQ(pref(keys::call_n(29)), 1);
  play(7);
  run(5);
  cross(*manager()->player_car);
  run(6);
  EXPECT_TRUE(shown(manager()->vinylpanel));
  EXPECT_EQ(manager()->label->text, "GARAGE");
  EXPECT_EQ(pref(keys::call_n(29)), 0);
}

TEST_F(CareerRace, NextRaisesTheLevelOnceAndAfterThirtyGoesToTheMainMenu) {
  play(4);
  manager()->btns("next");
  // A second press before the next scene has loaded must not count again, or level 4 would lead to
  // 6.
  manager()->btns("next");
  EXPECT_EQ(SessionState::ai_level_no, 5);
  // The button only asks for the load; a few ticks let it take place.
  run(0.1);
  EXPECT_EQ(world.active_scene_build_index(), game::index_of(game::BuildIndex::ai_race));
  // Level 30 is the last of the ladder, so there is no level 31 to go on to.
  play(30);
  manager()->btns("next");
  run(0.1);
  EXPECT_EQ(world.active_scene_build_index(), game::index_of(game::BuildIndex::main_menu));
}

TEST_F(CareerRace, PauseStopsTheClockAndTimeAndResumeRestartsThem) {
  play(2);
  // The clock has to be running before the pause, or finding it unchanged would prove nothing.
  run(5);
  manager()->btns("pause");
  EXPECT_TRUE(shown(manager()->pause_panel));
  EXPECT_EQ(world.time().time_scale, 0);
  const float left = manager()->_time;
  for (int i = 0; i < 20; ++i) world.tick(0.02);
  EXPECT_FLOAT_EQ(manager()->_time, left);
  manager()->btns("resume");
  EXPECT_FALSE(shown(manager()->pause_panel));
  run(1);
  // One second of running must take off clearly more than rounding could; half a second is the
  // margin.
  EXPECT_LT(manager()->_time, left - 0.5f);
}

struct Promotion {
  const char* name;
  int level;
  bool win;
  int offer;                                    // the "call" and "haschecked" key the result raises
  eng::Ref<eng::GameObject> AiManager::*panel;  // shown once, after the panel's delay; null: never shown
};

class Promotions : public CareerRace, public ::testing::WithParamInterface<Promotion> {
 protected:
  // Brings one race to the wanted result and stops shortly after its panel appears, while a newly
  // raised offer is still pending.
  void decide(const Promotion& p) {
    play(p.level);
    run(4.5);
    if (p.win) {
      // Not all levels have a computer, hence the check before it is switched off.
      if (manager()->ai_car) manager()->ai_car->set_active(false);
      cross(*manager()->player_car);
    } else if (manager()->racing_track()) {
      // Racing tracks have no running clock, so the only way to lose there is for the computer to
      // finish first. Elsewhere the clock is cut to 0.05 s and runs out within three ticks.
      cross(*manager()->ai_car);
    } else {
      manager()->_time = 0.05f;  // the clock runs out
    }
    run(p.win ? 2.6 : 0.5);  // the result panel: a win's comes 2.5 s after the line, a failure's at once
  }
};

TEST_P(Promotions, AResultRaisesItsOfferOnceAndShowsItAfterThePanel) {
  const Promotion& p = GetParam();
  // The second attempt plays the same level over the same store, where "haschecked" is already 1,
  // so no panel may appear.
  for (int attempt = 0; attempt < 2; ++attempt) {
    decide(p);
    EXPECT_TRUE(shown(p.win ? manager()->win_panel : manager()->fail_panel));
    EXPECT_EQ(pref(keys::haschecked_n(p.offer)), 1);
    if (attempt == 0) {
      EXPECT_EQ(pref(keys::call_n(p.offer)), 1) << "pending until shown";
    }
    // A win is now 2.6 + 3.2 = 5.8 s old, past 5.5 s; a failure is 3.7 s old, past its 2 s.
    run(3.2);  // setwon 3 s after the win panel, setfail 2 s after the fail panel
    // The null test comes first because a null member pointer must not be applied to the manager.
    const bool on_screen = p.panel && shown(manager()->*p.panel);
    EXPECT_EQ(on_screen, p.panel && attempt == 0) << "attempt " << attempt;
    if (p.panel) {
      EXPECT_EQ(pref(keys::call_n(p.offer)), 0);
    }
  }
}

// Neighbouring levels share one offer: 17 and 20 both raise key 17, and 25 and 26 both raise 25.
// Each row is a test of its own with an empty store, so either level must be able to raise the
// offer alone. Offers 25 and 27 use the same panel under different keys.
INSTANTIATE_TEST_SUITE_P(Levels, Promotions,
                         ::testing::Values(Promotion{"win17_paint", 17, true, 17, &AiManager::paintpanel},
                                           Promotion{"win20_paint", 20, true, 17, &AiManager::paintpanel},
                                           Promotion{"win21_garage", 21, true, 21, &AiManager::vinylpanel},
                                           Promotion{"win24_garage", 24, true, 21, &AiManager::vinylpanel},
                                           Promotion{"fail25_car", 25, false, 25, &AiManager::carpanel},
                                           Promotion{"fail26_car", 26, false, 25, &AiManager::carpanel},
                                           Promotion{"fail27_car", 27, false, 27, &AiManager::carpanel},
                                           Promotion{"fail28_car", 28, false, 27, &AiManager::carpanel},
                                           Promotion{"win30_never_shown", 30, true, 30, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
