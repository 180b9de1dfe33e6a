// What counts as a finished lap at a race's finish line, with real triggers: a
// straight road with the finish line at 0 m and the halfway line 200 m on,
// and a car moved along it half a metre a frame (a jump stands for the rest of
// the loop, where no line is). Only a car that has passed halfway and then
// comes over the finish in the race direction finishes; rolling or reversing
// onto the line from the grid 14 m beyond it, driving onto it before halfway,
// and going back over the halfway line do not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/lap_gate.h"

namespace {

constexpr float kGrid = 14;
constexpr float kHalfway = 200;

// Counts the arrivals at its trigger that finish a lap, and all arrivals.
class FinishProbe : public eng::Component {
  KB_COMPONENT(FinishProbe)
 public:
  eng::Ref<game::HalfwayGate> halfway;
  int arrivals = 0;
  int laps = 0;
  void on_trigger_enter(const eng::Contact& c) override {
    ++arrivals;
    if (game::finishes_lap(c, game_object(), halfway.get())) ++laps;
  }
};

struct Step {
  bool jump;  // straight there (the rest of the loop), else driven there
  float z;
};

struct LapCase {
  std::string name;
  std::vector<Step> steps;  // from the grid
  int laps;
};

class LapGate : public ::testing::TestWithParam<LapCase> {
 protected:
  eng::World world;
  FinishProbe* finish = nullptr;
  game::HalfwayGate* halfway = nullptr;
  eng::GameObject* car = nullptr;

  LapGate() {
    eng::Physics::gravity = {0, 0, 0};
    eng::GameObject& gate = world.create("halfway");
    gate.transform().set_position({0, 1, kHalfway});
    auto& wide = gate.add<eng::BoxCollider>();
    wide.size = {30, 12, 2};
    wide.is_trigger = true;
    halfway = &gate.add<game::HalfwayGate>();
    eng::GameObject& line = world.create("finish_line");
    line.transform().set_position({0, 1.5f, 0});
    auto& zone = line.add<eng::BoxCollider>();
    zone.size = {10, 3, 1.5f};
    zone.is_trigger = true;
    finish = &line.add<FinishProbe>();
    finish->halfway = eng::Ref<game::HalfwayGate>(*halfway);
    car = &world.create("car");
    car->transform().set_position({0, 0.8f, kGrid});
    car->add<eng::Rigidbody>().set_kinematic(true);
    car->add<eng::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
    world.tick(1.0 / 60);
  }
  ~LapGate() override { eng::Physics::gravity = {0, -9.81f, 0}; }

  void go(const Step& s) {
    const float from = car->transform().position().z;
    const int frames = s.jump ? 1 : static_cast<int>(std::ceil(std::abs(s.z - from) / 0.5f));
    for (int i = 1; i <= frames; ++i) {
      const float z = from + (s.z - from) * static_cast<float>(i) / static_cast<float>(frames);
      car->transform().set_position({0, 0.8f, z});
      world.tick(1.0 / 60);
    }
  }
};

TEST_P(LapGate, OnlyALapFinishedInTheRaceDirectionCounts) {
  for (const Step& s : GetParam().steps) go(s);
  EXPECT_EQ(finish->laps, GetParam().laps);
  EXPECT_GT(finish->arrivals, 0) << "the car reached the finish trigger";
}

// From the grid (14 m past the finish): round the loop is a drive to 250 m, a
// jump to 30 m before the finish and a drive over it.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, LapGate,
    ::testing::Values(
        LapCase{"rolled_back_off_the_grid", {{false, -10}}, 0},
        LapCase{"reversed_over_the_line_and_forward_again", {{false, -10}, {false, 20}}, 0},
        LapCase{"turned_round_at_the_start_and_came_back_forward", {{true, -30}, {false, 10}}, 0},
        LapCase{"the_lap", {{false, 250}, {true, -30}, {false, 10}}, 1},
        LapCase{"halfway_and_back_over_it", {{false, 250}, {false, 150}, {true, -30}, {false, 10}}, 0},
        LapCase{"halfway_and_back_then_halfway_again",
                {{false, 250}, {false, 150}, {false, 250}, {true, -30}, {false, 10}},
                1},
        LapCase{"into_the_halfway_line_and_backed_out", {{false, kHalfway}, {false, 150}, {true, -30}, {false, 10}}, 0},
        LapCase{"past_halfway_then_reversed_onto_the_line_from_the_grid", {{false, 250}, {true, 30}, {false, -10}}, 0}),
    [](const ::testing::TestParamInfo<LapCase>& info) { return info.param.name; });

}  // namespace
