// The finish cinematic decides once per race: the first arrival of the car it
// watches at the end of its lap rolls the cameras, holds the buttons and
// reports setwon; later arrivals, the other car, arrivals that end no lap and a
// finish switched off change nothing.
#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "engine/ui/canvas_group.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/lap_gate.h"
#include "game/online/finish_cinematic.h"
#include "tests/online/props_fixture.h"

namespace {

using eng::DriveButtonKind;
using game::SessionState;

// Stands in for the online race's controller: it notes what the finish reports.
class ReportTaker : public eng::Component {
  KB_COMPONENT(ReportTaker)
 public:
  std::vector<std::string> calls;
  // The finish holds its controller as a plain eng::Component, so these operation names are what
  // connects the two; they must match the names the finish calls.
  static void register_operations(eng::OperationTable& ops) {
    ops.add("won_rpc", &ReportTaker::won_rpc);
    ops.add("setofffinish", &ReportTaker::setofffinish);
  }
  // The winner is written into the text, so player 1 is noted as "won_rpc 1" and one list
  // comparison checks the call, its argument and its place in the order.
  void won_rpc(int winner) { calls.push_back("won_rpc " + std::to_string(winner)); }
  void setofffinish() { calls.push_back("setofffinish"); }
};

class Finish : public test::PropsFixture {
 protected:
  game::finishCinematic* finish = nullptr;
  eng::GameObject* gameplay = nullptr;
  eng::GameObject* cinematic_camera = nullptr;
  eng::GameObject* buttons = nullptr;
  eng::CanvasGroup* group = nullptr;
  ReportTaker* controller = nullptr;

  void build(int scene) {
    in_scene(scene);
    buttons = &world.create("controlbuttons");
    for (DriveButtonKind k : {DriveButtonKind::handbrake, DriveButtonKind::left, DriveButtonKind::right})
      world.create("button", buttons).add<eng::DriveButton>().kind = k;
    group = &world.create("controls").add<eng::CanvasGroup>();
    gameplay = &world.create("Main Camera");
    cinematic_camera = &world.create("CinematicCamera");
    cinematic_camera->set_active(false);
    controller = &world.create("controller").add<ReportTaker>();
    eng::GameObject& halfway_line = world.create("halfway");
    halfway_line.transform().set_position({0, 0, kHalfway});
    halfway = &halfway_line.add<game::HalfwayGate>();
    finish = &world.create("line").add<game::finishCinematic>([&](game::finishCinematic& f) {
      f.halfway = eng::Ref<game::HalfwayGate>(*halfway);
      f.gameplaycamera = eng::Ref<eng::GameObject>(*gameplay);
      f.CinematicCamera = eng::Ref<eng::GameObject>(*cinematic_camera);
      f.controlbuttons = eng::Ref<eng::GameObject>(*buttons);
      f.canvasgroup = eng::Ref<eng::CanvasGroup>(*group);
      f.race_controller = eng::Ref<eng::Component>(*controller);
    });
  }
  // The finish line stands at the origin facing +z, the halfway line kHalfway metres on.
  static constexpr float kHalfway = 300;
  game::HalfwayGate* halfway = nullptr;
  // Where a car is as one of its bodies enters the finish: `past_halfway` it left
  // the halfway line beyond it first; it stands `metres` past the finish line.
  const Car& arriving(const Car& c, bool past_halfway, float metres) {
    if (past_halfway) {
      c.root->transform().set_position({0, 0, kHalfway + 3});
      halfway->on_trigger_exit(touch(c));
    }
    c.root->transform().set_position({0, 0, metres});
    return c;
  }
  // At the end of its lap: over halfway, its middle still before the finish line.
  const Car& lap_end(const Car& c) { return arriving(c, true, -3); }
  static bool held(DriveButtonKind k) { return eng::VehicleTouchControls::held(k); }
  bool rolled() const { return cinematic_camera->active_self() && !gameplay->active_self(); }
};

TEST_F(Finish, AgainstTheComputerThePlayersCarDecidesOnceAndSetwonFollowsASecondLater) {
  SessionState::isofflinemode = true;
  build(5);
  EXPECT_EQ(game::finishCinematic::instance.get(), finish);
  finish->on_trigger_enter(touch(lap_end(car("AI", "Untagged"))));
  EXPECT_FALSE(finish->decided());
  const Car player = lap_end(car("Player", "Untagged"));
  finish->on_trigger_enter(touch(player));
  finish->on_trigger_enter(touch(player));  // a second collider of the same car
  EXPECT_TRUE(finish->decided());
  EXPECT_TRUE(rolled());
  EXPECT_TRUE(held(DriveButtonKind::handbrake) && held(DriveButtonKind::right));
  EXPECT_FALSE(held(DriveButtonKind::left));
  EXPECT_EQ(finish->winner, 0);
  run(0.9);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(buttons->active_self());
  run(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(buttons->active_self());
  EXPECT_TRUE(controller->calls.empty());  // the race manager pays, not the online controller
  EXPECT_EQ(finish->count, 1);
}

struct OnlineCase {
  std::string name;
  int local_player;
  int count_before;
  DriveButtonKind steer;
};

class OnlineFinish : public Finish, public ::testing::WithParamInterface<OnlineCase> {};

TEST_P(OnlineFinish, TheLocalCarReportsItsOwnArrivalTwoSecondsLater) {
  const OnlineCase& c = GetParam();
  build(4);
  game::OnlineSeat::identify_number = c.local_player;
  finish->count = c.count_before;
  const std::string mine = c.local_player == 1 ? "Player1" : "Player0";
  const std::string theirs = c.local_player == 1 ? "Player0" : "Player1";
  finish->on_trigger_enter(touch(lap_end(car("Player", theirs))));  // the other car is never looked at
  EXPECT_FALSE(finish->decided());
  const Car local = lap_end(car("Untagged", mine));
  finish->on_trigger_enter(touch(local));
  finish->on_trigger_enter(touch(local));
  EXPECT_TRUE(rolled());
  EXPECT_TRUE(held(DriveButtonKind::handbrake));
  EXPECT_TRUE(held(c.steer));
  EXPECT_EQ(finish->count, c.count_before + 1);
  EXPECT_EQ(finish->winner, c.local_player);
  run(1.9);
  EXPECT_TRUE(controller->calls.empty());
  run(0.2);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"won_rpc " + std::to_string(c.local_player), "setofffinish"}));
  EXPECT_FLOAT_EQ(group->alpha, 1);  // online the controller hides the race interface
}

// Counts 1 and 3 steer left and count 2 steers right, for either seat's car, so the side follows
// the count and not the player number.
INSTANTIATE_TEST_SUITE_P(Seats, OnlineFinish,
                         ::testing::Values(OnlineCase{"master_odd_count_steers_left", 0, 1, DriveButtonKind::left},
                                           OnlineCase{"joiner_even_count_steers_right", 1, 2, DriveButtonKind::right},
                                           OnlineCase{"joiner_odd_count_steers_left", 1, 3, DriveButtonKind::left}),
                         [](const ::testing::TestParamInfo<OnlineCase>& info) { return info.param.name; });

// Arrivals of the local car that end no lap: the car rolled or reversed onto the
// line from the grid beyond it, or drove onto it before it was halfway round.
struct NoLapCase {
  std::string name;
  bool past_halfway;
  float metres;  // past the finish line as it enters
};

class ArrivalWithoutALap : public Finish, public ::testing::WithParamInterface<NoLapCase> {};

TEST_P(ArrivalWithoutALap, ReportsNothingAndTheLapEndStillDecides) {
  for (int scene : {4, 5}) {
    SessionState::isofflinemode = scene == 5;
    build(scene);
    const Car c = car(scene == 5 ? "Player" : "Untagged", scene == 5 ? "Untagged" : "Player0");
    finish->on_trigger_enter(touch(arriving(c, GetParam().past_halfway, GetParam().metres)));
    EXPECT_FALSE(finish->decided()) << "scene " << scene;
    EXPECT_FALSE(rolled());
    run(2.5);
    EXPECT_TRUE(controller->calls.empty());
    finish->on_trigger_enter(touch(lap_end(c)));
    EXPECT_TRUE(finish->decided()) << "scene " << scene;
  }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ArrivalWithoutALap,
                         ::testing::Values(NoLapCase{"rolled_back_off_the_grid", false, 3},
                                           NoLapCase{"reversed_on_after_halfway", true, 3},
                                           NoLapCase{"driven_on_before_halfway", false, -3}),
                         [](const ::testing::TestParamInfo<NoLapCase>& info) { return info.param.name; });

TEST_F(Finish, AFinishSwitchedOffDecidesNothing) {
  build(4);
  ASSERT_TRUE(eng::Operations::call(*finish, "setfinishoff"));
  finish->on_trigger_enter(touch(lap_end(car("Untagged", "Player0"))));
  EXPECT_FALSE(finish->decided());
  EXPECT_FALSE(rolled());
  run(2.5);
  EXPECT_TRUE(controller->calls.empty());
}

}  // namespace
