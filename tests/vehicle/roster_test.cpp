// The fourteen roster cars: their road tests match the figures the garage
// shows, the garage's bars rank the cars as those figures do, and no car
// springs up off its spawn point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/vehicle/wheel_collider.h"
#include "game/garage/car_figures.h"
#include "game/garage/car_performance.h"
#include "game/scenes/scene_decorations.h"
#include "tests/vehicle/car_fixture.h"

namespace {

std::string car_name(const ::testing::TestParamInfo<int>& info) {
  std::string name(game::car_templates()[static_cast<std::size_t>(info.param)].name);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class EachCar : public ::testing::TestWithParam<int> {
 protected:
  const game::CarTemplate& car() const { return game::car_templates()[static_cast<std::size_t>(GetParam())]; }
};

TEST_P(EachCar, RoadTestMatchesTheFiguresTheGarageShows) {
  const game::RoadTest got = game::road_test(game::spec_of(car()));
  const game::RoadTest kept = game::measured_figures(GetParam());
  SCOPED_TRACE("measured {" + std::to_string(got.zero_to_100_s) + ", " + std::to_string(got.top_kmh) + ", " +
               std::to_string(got.brake_100_m) + ", " + std::to_string(got.grip_g) +
               "}: run bench/car_table and keep its rows in car_figures.cpp");
  EXPECT_NEAR(got.zero_to_100_s, kept.zero_to_100_s, 0.1f);
  EXPECT_NEAR(got.top_kmh, kept.top_kmh, 1.5f);
  EXPECT_NEAR(got.brake_100_m, kept.brake_100_m, 0.2f);
  EXPECT_NEAR(got.grip_g, kept.grip_g, 0.01f);
}

// The spawn points of the driving scenes hold the body's centre this high above
// the ground: the parking, race and tutorial start poses, and the online
// grid's one metre.
TEST_P(EachCar, RisesNoMoreThanAFewCentimetresAfterItAppears) {
  for (const float height : {game::kStartPoseHeight, 1.0f}) {
    eng::World world;
    eng::Physics::gravity = {0, -9.81f, 0};
    world.create("ground").add<eng::PlaneCollider>();
    eng::GameObject& c = eng::build_car(world, "car", game::spec_of(car()));
    c.transform().set_position({0, height, 0});
    c.get<eng::PlayerCarInput>()->set_enabled(false);
    world.tick(0.02);  // the first step places it on its wheels
    const float appeared = c.transform().position().y;
    float highest = appeared;
    for (int i = 0; i < 150; ++i) {
      world.tick(0.02);
      highest = std::max(highest, c.transform().position().y);
    }
    EXPECT_LT(highest - appeared, 0.03f) << "spawned at " << height << " m";
    for (const auto& w : c.get<eng::CarController>()->wheels) EXPECT_TRUE(w.collider->is_grounded());
  }
}

INSTANTIATE_TEST_SUITE_P(Roster, EachCar, ::testing::Range(0, game::kRosterSize), car_name);

// A better figure never shows as a shorter bar, and a strictly better one shows
// as a longer bar unless both are at the sliver every car keeps.
TEST(GarageBars, RankTheCarsAsTheirRoadTestsDo) {
  struct Bar {
    const char* name;
    float (*figure)(const game::RoadTest&);  // larger is better
    float (*bar)(const game::garage::Performance&);
  };
  const Bar bars[] = {
      {"speed", [](const game::RoadTest& r) { return r.top_kmh; },
       [](const game::garage::Performance& p) { return p.speed; }},
      {"acceleration", [](const game::RoadTest& r) { return -r.zero_to_100_s; },
       [](const game::garage::Performance& p) { return p.acceleration; }},
      {"brake", [](const game::RoadTest& r) { return -r.brake_100_m; },
       [](const game::garage::Performance& p) { return p.brake; }},
      {"handling", [](const game::RoadTest& r) { return r.grip_g; },
       [](const game::garage::Performance& p) { return p.handling; }},
  };
  for (const Bar& b : bars) {
    for (int i = 0; i < game::kRosterSize; ++i) {
      for (int j = 0; j < game::kRosterSize; ++j) {
        const float fi = b.figure(game::measured_figures(i)), fj = b.figure(game::measured_figures(j));
        const float bi = b.bar(game::garage::performance_of(i)), bj = b.bar(game::garage::performance_of(j));
        if (fi > fj) {
          EXPECT_GT(bi, bj) << b.name << ": car " << i << " against car " << j;
        } else if (fi == fj) {
          EXPECT_FLOAT_EQ(bi, bj) << b.name << ": car " << i << " against car " << j;
        }
      }
    }
  }
}

}  // namespace
