// What the night and the online result look like: the parking lots' lamps
// come on with a night mood and go off with a day one, and the online result
// stands each driver's own car, in its own paint, on the podium under confetti.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/vehicle/car_controller.h"
#include "game/effects/day_night_cycle.h"
#include "game/effects/lamp_lights.h"
#include "game/garage/car_templates.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/player_data.h"
#include "game/profile/pref_keys.h"
#include "game/session/build_index.h"
#include "tests/scenes/scene_world.h"
#include "tests/support/car_look.h"

namespace {

using game::BuildIndex;
using game::DayNightCycle;
using game::LampLights;

struct LotCase {
  const char* name;
  BuildIndex scene;
  int level;
};

class NightLamps : public test::SceneWorld, public ::testing::WithParamInterface<LotCase> {
 protected:
  void mood(float slider) {
    DayNightCycle::instance->slider->set_value(slider);
    run(0.1);
  }
  // Every floodlight on and every lamp head shown, or every one off.
  static void expect_lamps(const LampLights& lamps, bool on) {
    EXPECT_EQ(lamps.lit(), on);
    ASSERT_FALSE(lamps.beams.empty());
    for (const auto& beam : lamps.beams) EXPECT_EQ(beam->enabled(), on);
    for (const auto& glow : lamps.glows) EXPECT_EQ(glow->active_self(), on);
  }
};

TEST_P(NightLamps, TheLampsLightTheLotInANightMoodAndNotByDay) {
  game::SessionState::scene_num = game::index_of(GetParam().scene);
  game::SessionState::level_num = GetParam().level;
  world.load_scene_now(game::index_of(GetParam().scene));
  run(0.5);
  auto lamps = world.find_all<LampLights>();
  ASSERT_EQ(lamps.size(), 1u);
  EXPECT_LE(static_cast<int>(lamps[0]->beams.size()) + 1, eng::Projector::kMaxProjectors)
      << "the floodlights and the car's headlights are all shaded";
  mood(0.15f);  // mood 3, night
  ASSERT_EQ(DayNightCycle::instance->applied(), 3);
  expect_lamps(*lamps[0], true);
  mood(0.65f);  // mood 7, day
  expect_lamps(*lamps[0], false);
  mood(0.25f);  // mood 4, night again
  expect_lamps(*lamps[0], true);
}

INSTANTIATE_TEST_SUITE_P(Lots, NightLamps,
                         ::testing::Values(LotCase{"open_lot", BuildIndex::parking_1, 1},
                                           LotCase{"harbour", BuildIndex::parking_3, 2},
                                           LotCase{"city_at_night", BuildIndex::parking_4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

using test::CarLook;
using test::look_of;

class OnlineResult : public test::SceneWorld {
 protected:
  ~OnlineResult() override {
    if (painted) painted->set_color("_ColOut", factory_paint);  // the roster's material outlives the test
  }
  std::shared_ptr<eng::Material> painted;
  eng::Color factory_paint;
  // The car standing nearest `spot` on the podium.
  const eng::GameObject* car_at(const eng::GameObject& spot) {
    const eng::GameObject* best = nullptr;
    float nearest = 1.0f;
    for (eng::CarController* c : world.find_all<eng::CarController>()) {
      const float d = eng::distance(c->transform().position(), spot.transform().position());
      if (d < nearest) nearest = d, best = &c->game_object();
    }
    return best;
  }
};

TEST_F(OnlineResult, EachDriversOwnCarStandsOnThePodiumInItsOwnPaintUnderConfetti) {
  game::PlayerData::player1name = "Ada";
  game::PlayerData::player2name = "Bo";
  game::PlayerData::player1car = 2;
  game::PlayerData::player2car = 5;
  // The cars as they raced: the drivers' roster cars, the winner's wearing a paint of its own.
  std::vector<CarLook> raced;
  for (int car : {2, 5}) {
    eng::GameObject* racer = world.instantiate(game::car_templates()[static_cast<std::size_t>(car)].name);
    ASSERT_NE(racer, nullptr);
    if (car == 2) {
      painted = racer->find("body")->get<eng::MeshRenderer>()->materials[0];
      factory_paint = painted->get_color("_ColOut");
      painted->set_color("_ColOut", {0.1f, 0.6f, 0.9f, 1});
    }
    raced.push_back(look_of(*racer));
  }
  ASSERT_NE(raced[0], raced[1]);
  game::MultiPlayer_Manager::winner = true;
  world.load_scene_now(game::index_of(BuildIndex::online_result));
  run(1);
  game::MultiPlayer_Manager& m = *game::MultiPlayer_Manager::instance.get();
  const eng::GameObject* first = car_at(*m.pos1.get());
  const eng::GameObject* second = car_at(*m.pos2.get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(look_of(*first), raced[0]) << "the winner, Ada, on the top step";
  EXPECT_EQ(look_of(*second), raced[1]);
  EXPECT_EQ(m.name1->text, "Ada");
  const auto falling = world.find_all<eng::ParticleSystem>();
  EXPECT_TRUE(std::any_of(falling.begin(), falling.end(), [](const eng::ParticleSystem* p) {
    return p->game_object().name().starts_with("confetti") && !p->particles().empty();
  })) << "confetti falls over the podium";
}

}  // namespace
