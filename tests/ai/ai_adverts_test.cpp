// The interstitials that follow career wins, played through the race scene with
// the ad scheduler over the stand-in networks: the first win of level 5 shows
// one at once and switches on the every-third-win rule; from then on every
// third ladder win shows one, whatever the levels; without the switch no win
// shows any.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "tests/ads/ads_fixture.h"
#include "tests/ai/lap_end.h"

namespace {

using game::AiManager;
using game::SessionState;
namespace keys = ::pref_keys;

class CareerWinAdverts : public ads_test::SchedulerTest {
 protected:
  CareerWinAdverts() {
    eng::Physics::gravity = {0, -9.81f, 0};
    game::register_scenes(world);
    start_scheduler();
  }
  ~CareerWinAdverts() override {
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
  }

  // Wins career level `level` (the computer, if any, kept off the road) and
  // says whether an interstitial came up with the win panel; lets it play out.
  bool win(int level) {
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    AiManager& m = *AiManager::instance.get();
    if (m.ai_car) m.ai_car->set_active(false);
    run_seconds(4.5);
    test::finish_lap(world, *m.player_car, world.find_first<game::FinishStatus>()->game_object(),
                     [this] { world.tick(0.02); });
    const int before = first_network().shown("interstitial");
    run_seconds(2.7);  // the win panel, 2.5 s after the line
    EXPECT_TRUE(m.win_panel->active_self()) << "level " << level;
    const bool shown = first_network().shown("interstitial") > before;
    if (shown) watch_advert();
    run_seconds(0.5);  // the next interstitial loads
    return shown;
  }
};

TEST_F(CareerWinAdverts, TheFirstWinOfLevelFiveShowsOneAndThenEveryThirdWinDoes) {
  EXPECT_FALSE(win(4)) << "no interstitial before the rule is switched on";
  EXPECT_TRUE(win(5));
  EXPECT_EQ(store.get_int(keys::startcompads), 1);
  std::vector<int> shown_at;
  const int levels[] = {1, 5, 2, 7, 3, 6, 8, 9, 10};
  for (int i = 0; i < 9; ++i)
    if (win(levels[i])) shown_at.push_back(i);
  // The counter lives for the process, so the first may come on any of the
  // first three wins; after it, exactly every third.
  ASSERT_EQ(shown_at.size(), 3u);
  EXPECT_LE(shown_at[0], 2);
  EXPECT_EQ(shown_at[1] - shown_at[0], 3);
  EXPECT_EQ(shown_at[2] - shown_at[1], 3);
}

TEST_F(CareerWinAdverts, WithoutTheFirstLevelFiveWinNoWinShowsOne) {
  for (int level : {1, 2, 3, 4, 7, 6}) EXPECT_FALSE(win(level)) << "level " << level;
  EXPECT_EQ(store.get_int(keys::startcompads), 0);
}

}  // namespace
