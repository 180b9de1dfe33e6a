// The career ladder's time limits against two drivers round each solo track:
// the reference driver (the harness's autodrive, precise) and the person-like
// one (autodrive person: keys through the window's input code and the
// keyboard's steering ramp, a reaction time, a little slower). Level 1 leaves
// the person a third of its limit and the other first levels a quarter; the
// last ones are a challenge for the reference driver, who still finishes every
// level. The laps and the spare time of every level go to the test's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "engine/window/device_input.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ladder_levels.h"
#include "game/career/parking_autodrive.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using game::AiManager;
using game::SessionState;

constexpr double kFrame = 1.0 / 60;  // as the game and its harness run
constexpr float kUnlimited = 1000;   // seconds on the level clock (small enough for a float to count frames exactly)

// The person-like driver has a third of level 1's limit to spare and a
// quarter of the other first levels' (one on each track, 2 to 4); the reference
// driver at least kReferenceSpare of every limit and at most kLastChallenge of
// the last levels' (25 to 28).
constexpr float kPersonLevelOneSpare = 1.0f / 3;
constexpr float kPersonFirstSpare = 0.25f;
constexpr float kReferenceSpare = 0.05f;
constexpr float kLastChallenge = 0.15f;

// Seconds of the level clock from the release to the finish line on career
// level `level`, the clock set too high to run out.
float lap(int level, bool person) {
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  eng::Physics::gravity = {0, -9.81f, 0};
  eng::Input::instance().reset();
  float seconds = -1;
  {
    eng::World world;
    eng::DeviceInput devices;  // no window: the person's keys come in here, as a player's would
    devices.attach();
    game::register_scenes(world);
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    AiManager* m = AiManager::instance.get();
    auto* finish = world.find_first<game::FinishStatus>();
    auto frame = [&] {
      eng::Input::instance().begin_frame();
      devices.pump();
      world.tick(kFrame);
    };
    for (int i = 0; i < 240; ++i) frame();  // the countdown
    m->_time = kUnlimited;
    m->player_car->add<game::AutoDrive>().drive_like_a_person(person);
    for (int i = 1; i <= 60 * 240 && seconds < 0; ++i) {
      frame();
      if (finish->decided()) seconds = kUnlimited - m->_time;  // the level clock's seconds (slow motion runs it slower)
    }
  }
  game::AutoDrive::release_controls();
  game::reset_session();
  eng::PlayerCarRegistry::clear();
  eng::VehicleTouchControls::reset();
  eng::set_current_prefs(nullptr);
  return seconds;
}

class SoloTrack : public ::testing::TestWithParam<int> {};

TEST_P(SoloTrack, TheFirstLevelLeavesAPersonAThirdAndTheLastChallengeTheReferenceDriver) {
  const int track = GetParam();
  const float reference = lap(track + 1, false);  // levels 1 to 4 are tracks 0 to 3
  const float person = lap(track + 1, true);
  ASSERT_GT(reference, 0) << "the reference driver never finished";
  ASSERT_GT(person, 0) << "the person-like driver never finished";
  std::printf("track %d: reference %.1f s, person %.1f s\n", track, reference, person);
  for (int level = 1; level <= game::kLadderLevels; ++level) {
    if (game::ladder_is_race(level) || game::ladder_track(level) != track) continue;
    const float limit = game::ladder_time(level);
    const float reference_spare = (limit - reference) / limit;
    std::printf("  level %d: limit %.0f s, reference %.0f %% to spare, person %.0f %%\n", level, limit,
                100 * reference_spare, 100 * (limit - person) / limit);
    EXPECT_GE(reference_spare, kReferenceSpare) << "level " << level << ": " << limit << " s";
    const float person_spare = (limit - person) / limit;
    if (level == 1) {
      EXPECT_GE(person_spare, kPersonLevelOneSpare) << "level 1: " << limit << " s";
    }
    if (level <= 4) {
      EXPECT_GE(person_spare, kPersonFirstSpare) << "level " << level << ": " << limit << " s";
    }
    if (level >= 25) {
      EXPECT_LE(reference_spare, kLastChallenge) << "level " << level << ": " << limit << " s";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, SoloTrack, ::testing::Range(0, 4),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

}  // namespace
