// The reference driver (the harness's autodrive, through the player's input)
// round each solo track: every timed level on the track leaves it 10 to 25 %
// of the limit to spare. Its lap times go to the test's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ladder_levels.h"
#include "game/career/parking_autodrive.h"
#include "game/profile/session_state.h"
#include "game/scenes/build_index.h"
#include "game/scenes/scenes.h"

namespace {

using game::AiManager;
using game::SessionState;

constexpr double kFrame = 1.0 / 60;  // as the game and its harness run
constexpr float kUnlimited = 1000;   // seconds on the level clock (small enough for a float to count frames exactly)

// Seconds of the level clock from the release to the finish line on career
// level `level`, the clock set too high to run out.
float reference_lap(int level) {
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  eng::Physics::gravity = {0, -9.81f, 0};
  eng::Input::instance().reset();
  float lap = -1;
  {
    eng::World world;
    game::register_scenes(world);
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    AiManager* m = AiManager::instance.get();
    auto* finish = world.find_first<game::FinishStatus>();
    for (int i = 0; i < 240; ++i) world.tick(kFrame);  // the countdown
    m->_time = kUnlimited;
    m->player_car->add<game::AutoDrive>();
    for (int i = 1; i <= 60 * 200 && lap < 0; ++i) {
      world.tick(kFrame);
      if (finish->decided()) lap = kUnlimited - m->_time;  // the level clock's seconds (slow motion runs it slower)
    }
  }
  game::AutoDrive::release_controls();
  SessionState::reset_for_tests();
  eng::PlayerCarRegistry::clear();
  eng::VehicleTouchControls::reset();
  eng::set_current_prefs(nullptr);
  return lap;
}

class SoloTrack : public ::testing::TestWithParam<int> {};

TEST_P(SoloTrack, EveryTimedLevelLeavesTheReferenceDriverTenToTwentyFivePercent) {
  const int track = GetParam();
  const float lap = reference_lap(track + 1);  // levels 1 to 4 are tracks 0 to 3
  ASSERT_GT(lap, 0) << "the reference driver never finished";
  std::printf("reference lap of track %d: %.1f s\n", track, lap);
  for (int level = 1; level <= game::kLadderLevels; ++level) {
    if (game::ladder_is_race(level) || game::ladder_track(level) != track) continue;
    const float limit = game::ladder_time(level);
    const float spare = (limit - lap) / limit;
    EXPECT_GE(spare, 0.10f) << "level " << level << ": " << limit << " s";
    EXPECT_LE(spare, 0.25f) << "level " << level << ": " << limit << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, SoloTrack, ::testing::Range(0, 4),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

}  // namespace
