// The session: one reset puts every value the game keeps for the life of the
// process back as a new process has it, and a published controller is never
// read once it is gone, whether its scene was unloaded or its World was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ai/ai_manager.h"
#include "game/effects/easy_suspension.h"
#include "game/menu/setting.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/online_seat.h"
#include "game/online/player_data.h"
#include "game/profile/session_state.h"
#include "game/session/session.h"

namespace {

using game::reset_session;

class Session : public ::testing::Test {
 protected:
  ~Session() override { reset_session(); }
};

TEST_F(Session, AHeldValueStartsAtItsFirstValueAndComesBackToItOnReset) {
  std::string& name = game::session_value<std::string>("Darvo");
  int& laps = game::session_value(3);
  name = "Ada";
  laps = 7;
  reset_session();
  EXPECT_EQ(name, "Darvo");
  EXPECT_EQ(laps, 3);
}

// One row per folder that keeps values across scenes: what a scene leaves
// behind, and how to read whether it is still there.
struct LeftBehind {
  const char* name;
  std::function<void()> leave;
  std::function<bool()> still_there;
};

class EachValue : public Session, public ::testing::WithParamInterface<LeftBehind> {};

TEST_P(EachValue, IsPutBackByTheOneReset) {
  GetParam().leave();
  ASSERT_TRUE(GetParam().still_there());
  reset_session();
  EXPECT_FALSE(GetParam().still_there());
}

INSTANTIATE_TEST_SUITE_P(
    Session, EachValue,
    ::testing::Values(LeftBehind{"level_chosen", [] { game::SessionState::level_num = 12; },
                                 [] { return game::SessionState::level_num != 1; }},
                      LeftBehind{"online_flag", [] { game::SessionState::ismultiplayer = true; },
                                 [] { return game::SessionState::ismultiplayer; }},
                      LeftBehind{"difficulty", [] { game::SessionState::ai_difficluty = "hard"; },
                                 [] { return !game::SessionState::ai_difficluty.empty(); }},
                      LeftBehind{"race_won", [] { game::AiManager::win = true; }, [] { return game::AiManager::win; }},
                      LeftBehind{"online_winner", [] { game::MultiPlayer_Manager::winner = true; },
                                 [] { return game::MultiPlayer_Manager::winner; }},
                      LeftBehind{"online_events_waiting",
                                 [] { game::MultiPlayer_Manager::held_events().emplace_back(); },
                                 [] { return !game::MultiPlayer_Manager::held_events().empty(); }},
                      LeftBehind{"opponent_name", [] { game::PlayerData::player2name = "Bo"; },
                                 [] { return game::PlayerData::player2name != "Ilko"; }},
                      LeftBehind{"seat", [] { game::OnlineSeat::identify_number = 1; },
                                 [] { return game::OnlineSeat::identify_number != 0; }},
                      LeftBehind{"reward_pending",
                                 [] { game::AdsManager::last_reward = game::rewarde_type::fuel_addition; },
                                 [] { return game::AdsManager::last_reward != game::rewarde_type::chance; }},
                      LeftBehind{"steering_side", [] { game::Setting::control_side = 2; },
                                 [] { return game::Setting::control_side != 1; }}),
    [](const ::testing::TestParamInfo<LeftBehind>& info) { return std::string(info.param.name); });

// A controller that publishes itself when it starts.
eng::GameObject& add_suspension(eng::World& world) {
  eng::GameObject& car = world.create("car");
  car.add<game::EasySuspension>();
  world.tick(1.0 / 60);  // EasySuspension publishes itself in start()
  return car;
}

TEST_F(Session, APublishedControllerIsGoneWithItsScene) {
  eng::World world;
  world.set_scene(0, [](eng::World& w) { w.create("car").add<game::EasySuspension>(); });
  world.set_scene(1, [](eng::World&) {});
  world.load_scene_now(0);
  world.tick(1.0 / 60);
  ASSERT_NE(game::EasySuspension::instance.get(), nullptr);
  world.load_scene_now(1);
  EXPECT_EQ(game::EasySuspension::instance.get(), nullptr);
  EXPECT_FALSE(game::EasySuspension::instance);
}

TEST_F(Session, APublishedControllerIsGoneOnceDestroyed) {
  eng::World world;
  eng::GameObject& car = add_suspension(world);
  ASSERT_TRUE(game::EasySuspension::instance);
  world.destroy(car);
  world.tick(1.0 / 60);
  EXPECT_FALSE(game::EasySuspension::instance);
}

// The next World numbers its slots from the start again: a handle kept from
// the last one would name whatever now sits in the same slot.
TEST_F(Session, ALaterWorldDoesNotFindTheControllerOfAnEarlierOne) {
  {
    eng::World first;
    add_suspension(first);
    ASSERT_TRUE(game::EasySuspension::instance);
  }
  eng::World second;
  for (const char* name : {"ground", "sky", "car"}) second.create(name);  // over the earlier car's slots
  second.tick(1.0 / 60);
  EXPECT_EQ(game::EasySuspension::instance.get(), nullptr);
}

TEST_F(Session, TheResetEmptiesEveryPublishedController) {
  eng::World world;
  add_suspension(world);
  ASSERT_TRUE(game::EasySuspension::instance);
  reset_session();
  EXPECT_FALSE(game::EasySuspension::instance);
}

}  // namespace
