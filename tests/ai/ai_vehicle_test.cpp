// The computer's driver on flat ground: steering and throttle towards a
// waypoint (never a NaN), the launch, the lists each mode drives, the drag of
// each difficulty, braking zones, the stop at the last waypoint and backing out
// when stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ai_vehicle.h"
#include "game/ai/brake_zone.h"
#include "game/ai/computer_car.h"
#include "game/garage/car_templates.h"
#include "game/profile/session_state.h"

namespace {

using eng::Vec3;
using game::AIVehicle;
using game::SessionState;

struct SteerCase {
  const char* name;
  // The waypoint as seen from the car: x to its right, z ahead of it.
  Vec3 local;
  float steer, torque;
};

class SteerTowards : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTowards, GivesTheSteeringAndThrottleOfTheWaypointsDirection) {
  // Starts both at 9, a value no case expects, so an output left unwritten fails the checks.
  float steer = 9, torque = 9;
  AIVehicle::steer_towards(GetParam().local, steer, torque);
  EXPECT_TRUE(std::isfinite(steer) && std::isfinite(torque));
  EXPECT_NEAR(steer, GetParam().steer, 0.01f);
  EXPECT_NEAR(torque, GetParam().torque, 0.01f);
}

// Steering is x / length, and the throttle in these rows is z / length less the size of the
// steering. For left_20 the length is about 31.9, so steering is -10.9 / 31.9 = -0.342 and
// throttle 0.940 - 0.342 = 0.598. At right_45 both parts are 0.707 and cancel to 0. On_the_car has
// length 0, where a plain division would give a NaN.
INSTANTIATE_TEST_SUITE_P(
    Targets, SteerTowards,
    ::testing::Values(SteerCase{"dead_ahead", {0, 0, 30}, 0, 1}, SteerCase{"right_45", {30, 0, 30}, 0.707f, 0},
                      SteerCase{"left_20", {-10.9f, 0, 30}, -0.342f, 0.598f}, SteerCase{"behind", {0, 0, -30}, 0, -1},
                      SteerCase{"on_the_car", {0, 0, 0}, 0, 0}, SteerCase{"not_a_number", {NAN, 0, 1}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One computer-driven car at the origin, facing along +z on an endless plane, with a bare manager
// in place of the race scene. The countdown does not run the race here: a test sets isgo itself
// when it wants the car released.
struct ComputerOnFlat : ::testing::Test {
  eng::World world;
  game::AiManager* manager = nullptr;
  eng::GameObject* car = nullptr;
  AIVehicle* ai = nullptr;

  void SetUp() override {
    game::reset_session();
    SessionState::isofflinemode = true;
    // An odd ladder level, which makes the car drive waypoints_11; that is why most tests fill
    // only that list.
    SessionState::ai_level_no = 5;
    SessionState::ai_difficluty = "hard";
    eng::Physics::gravity = {0, -9.81f, 0};
    world.create("ground").add<eng::PlaneCollider>();
    manager = &world.create("AiManager").add<game::AiManager>();
    car = &game::build_roster_car(world, game::car_templates()[6]);
    // Placed a little above the ground, so tests let it settle before the release.
    car->get<eng::Rigidbody>()->teleport({0, 1.0f, 0}, {});
    ai = &game::drive_by_computer(*car);
  }
  void TearDown() override { game::reset_session(); }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) world.tick(0.02);
  }
  // Points at spacing, 2 x spacing and so on along +z: by default 25, 50, 75 m.
  game::WaypointList straight_ahead(int count, float spacing = 25) {
    game::WaypointList list;
    for (int i = 1; i <= count; ++i) {
      auto& wp = world.create("wp" + std::to_string(i));
      wp.transform().set_position({0, 0, spacing * static_cast<float>(i)});
      list.push_back(eng::Ref<eng::GameObject>(wp));
    }
    return list;
  }
  eng::Rigidbody& body() { return *car->get<eng::Rigidbody>(); }
  float front_motor() { return ai->frontLeftWheel->motor_torque; }
};

TEST_F(ComputerOnFlat, AWaypointStraightAboveTheCarSteersStraightWithoutANaN) {
  auto& above = world.create("above");
  // Directly over the car, so there is no sideways or forward offset to take a direction from.
  above.transform().set_position({0, 30, 0});
  ai->waypoints_11 = {eng::Ref<eng::GameObject>(above)};
  ai->wayPointDistance = 0;  // never reached, so it stays the target
  run(1);
  manager->isgo = true;
  run(1);
  EXPECT_EQ(ai->input_steer(), 0);
  EXPECT_EQ(ai->input_torque(), 0);
  for (auto* w : {ai->frontLeftWheel.get(), ai->frontRightWheel.get()}) {
    EXPECT_TRUE(std::isfinite(w->motor_torque) && std::isfinite(w->steer_angle));
  }
  EXPECT_TRUE(std::isfinite(car->transform().position().x));
}

TEST_F(ComputerOnFlat, WithNoListYetItNeitherSteersNorDrives) {
  // Released with its lists empty: the car must cope with having no target at all.
  manager->isgo = true;
  run(1);
  EXPECT_EQ(ai->input_steer(), 0);
  EXPECT_EQ(front_motor(), 0);
}

TEST_F(ComputerOnFlat, HeldUntilTheCountdownEndsEvenWhenAZoneGaveItTorque) {
  ai->waypoints_11 = straight_ahead(8);
  // Isgo stays false throughout, so the hold has to win over both a filled list and a torque set
  // from outside.
  run(0.5f);
  ai->engineTorque = 300;  // as a braking zone's exit would
  run(0.5f);
  EXPECT_EQ(front_motor(), 0);
  EXPECT_LT(body().velocity().length(), 0.2f);
}

TEST_F(ComputerOnFlat, LaunchesWithThePlayersCarTorqueThenCruisesHalfASecondLater) {
  ai->waypoints_11 = straight_ahead(20);
  manager->selected_car = 3;
  run(1);
  manager->isgo = true;
  // Two ticks, enough to launch but well inside the half second before the cruising torque takes
  // over.
  run(0.04f);
  EXPECT_TRUE(manager->launced);
  // The launch value that goes with selected_car 3; the 150 checked below is the cruising torque
  // that replaces it.
  EXPECT_EQ(ai->engineTorque, 146);
  run(0.5f);
  EXPECT_EQ(ai->engineTorque, 150);
  EXPECT_GT(front_motor(), 0);
}

TEST_F(ComputerOnFlat, StopsForGoodAtTheLastWaypoint) {
  ai->waypoints_11 = straight_ahead(3);
  manager->isgo = true;
  // Ample time for the three points, the last of them 75 m away.
  run(30);
  EXPECT_TRUE(ai->finished());
  EXPECT_TRUE(body().is_kinematic());
  EXPECT_EQ(ai->engineTorque, 0);
  const Vec3 at = car->transform().position();
  run(3);
  EXPECT_LT(eng::distance(at, car->transform().position()), 0.01f) << "it does not loop";
}

struct LadderCase {
  int level;
  const char* difficulty;
  // The drag is the speed divided by this, so a smaller number holds the car back more: at 6 m/s,
  // 300 gives a drag of 0.02 and 600 gives 0.01.
  float divisor;
  bool drives_list_11;
};

class LadderLists : public ComputerOnFlat, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LadderLists, OddLevelsDriveList11EvenLevelsList6WithTheirDifficultysDrag) {
  SessionState::ai_level_no = GetParam().level;
  SessionState::ai_difficluty = GetParam().difficulty;
  // Both lists are filled, so the choice must come from the level and not from which list has
  // points.
  ai->waypoints_11 = straight_ahead(20);
  ai->waypoints_6 = straight_ahead(20);
  run(0.1f);
  EXPECT_EQ(ai->list_in_use(), GetParam().drives_list_11 ? &ai->waypoints_11 : &ai->waypoints_6);
  manager->isgo = true;
  run(4);
  EXPECT_NEAR(body().drag, body().velocity().length() / GetParam().divisor, 2e-3f);
  // Without a real speed the drag check would hold for any divisor, since 0 divided by anything is
  // 0.
  EXPECT_GT(body().velocity().length(), 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, LadderLists,
                         ::testing::Values(LadderCase{7, "hard", 300, true}, LadderCase{8, "medium", 450, false},
                                           LadderCase{5, "easylite", 600, true}, LadderCase{12, "easy", 500, false}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

struct FallbackCase {
  int level;
  const char* shown;
  int list;
};

class FallbackLists : public ComputerOnFlat, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackLists, EachLevelDrivesItsVariantAndShowsItsFlag) {
  SessionState::isofflinemode = false;
  SessionState::isaimode = true;
  SessionState::ai_level_no = GetParam().level;
  // Ordered so that index n is waypoints_n, with the unnumbered list at 0; the case's list number
  // picks from it directly.
  game::WaypointList* lists[] = {&ai->waypoints,   &ai->waypoints_1, &ai->waypoints_2,  &ai->waypoints_3,
                                 &ai->waypoints_4, &ai->waypoints_5, &ai->waypoints_6,  &ai->waypoints_7,
                                 &ai->waypoints_8, &ai->waypoints_9, &ai->waypoints_10, &ai->waypoints_11};
  for (auto* l : lists) *l = straight_ahead(2);
  run(0.1f);
  EXPECT_EQ(manager->combination_no, GetParam().shown);
  EXPECT_EQ(ai->list_in_use(), lists[GetParam().list]);
  manager->isgo = true;
  run(2);
  // The divisor is 500 for all six levels, although SetUp leaves the difficulty at "hard", which
  // means 300 on the ladder.
  EXPECT_NEAR(body().drag, body().velocity().length() / 500, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Levels, FallbackLists,
                         ::testing::Values(FallbackCase{1, "0", 8}, FallbackCase{2, "0", 6}, FallbackCase{3, "0", 2},
                                           FallbackCase{4, "0", 0}, FallbackCase{5, "1", 5}, FallbackCase{6, "1", 11}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// Builds a zone 20 m long centred on z, so one at 60 covers 50 to 70. A target speed of 0 leaves
// out the AIBrakeZone part altogether.
eng::GameObject& zone_at(eng::World& world, float z, float braking, float engine, float target_kmh) {
  auto& o = world.create("zone");
  o.transform().set_position({0, 1.5f, z});
  auto& box = o.add<eng::BoxCollider>();
  box.size = {10, 3, 20};
  // A trigger reports the car without standing in its way.
  box.is_trigger = true;
  auto& zone = o.add<game::BrakeZone>();
  zone.brakingPower = braking;
  zone.enginePower = engine;
  if (target_kmh > 0) o.add<game::AIBrakeZone>().targetSpeed = target_kmh;
  return o;
}

TEST_F(ComputerOnFlat, ABrakingZoneBrakesTheComputerInsideAndGivesBackItsTorqueAfter) {
  ai->waypoints_11 = straight_ahead(30);
  zone_at(world, 60, 800, 20, 0);
  manager->isgo = true;
  bool braked = false;
  // Gives up after 2000 ticks, 40 s, so a car that the zone brings to a halt fails the test and
  // does not hang it.
  for (int i = 0; i < 2000 && car->transform().position().z < 95; ++i) {
    run(0.02f);
    const float z = car->transform().position().z;
    // Looks only at the middle 10 m of the zone, where the car is well inside; the values must be
    // seen there at least once.
    if (z > 55 && z < 65) {
      braked = braked || (ai->brakePower == 800 && ai->engineTorque == 20);
    }
  }
  EXPECT_TRUE(braked);
  EXPECT_GT(car->transform().position().z, 95) << "it drove through";
  // At 95 m the car is well clear of the zone's end at 70, so its brake must be off and its
  // cruising torque back.
  EXPECT_EQ(ai->brakePower, 0);
  EXPECT_EQ(ai->engineTorque, 150);
}

TEST_F(ComputerOnFlat, ASlowCarInAZoneWithATargetSpeedIsNotBrakedToAHalt) {
  ai->waypoints_11 = straight_ahead(30);
  // 60 km/h is about 16.7 m/s. A car starting from rest is far below that, so the zone's strong
  // brake must not hold it there.
  zone_at(world, 0, 5000, 20, 60);  // the car starts inside it
  manager->isgo = true;
  run(4);
  EXPECT_GT(body().velocity().length(), 4);
  EXPECT_EQ(ai->rearLeftWheel->brake_torque, 0);
}

TEST_F(ComputerOnFlat, ABodyTaggedPlayerEnteringAZoneChangesNothing) {
  zone_at(world, 20, 800, 20, 0);
  auto& other = world.create("other");
  other.set_tag("Player");
  other.add<eng::BoxCollider>().size = {1, 1, 1};
  auto& rb = other.add<eng::Rigidbody>();
  // Without gravity it keeps its height and glides through the zone from 10 to 30 m: at 10 m/s
  // from z = 5 it gets to about 35 in 3 s.
  rb.use_gravity = false;
  rb.teleport({0, 1.5f, 5}, {});
  rb.set_velocity({0, 0, 10});
  manager->isgo = manager->launced = true;  // released, so nothing else sets its torque
  ai->brakePower = 0;
  // An arbitrary value, so that a zone writing its own torque of 20 to the computer would be
  // noticed.
  ai->engineTorque = 42;
  run(3);
  // Proves that the body did enter the zone; otherwise the unchanged values would mean nothing.
  EXPECT_GT(other.transform().position().z, 25);
  EXPECT_EQ(ai->brakePower, 0);
  EXPECT_EQ(ai->engineTorque, 42);
}

TEST_F(ComputerOnFlat, StuckAgainstAWallForThreeSecondsItBacksOut) {
  ai->waypoints_11 = straight_ahead(10);
  auto& wall = world.create("wall");
  // The near face is at z = 5.5, close enough for the car to be against it soon after the release.
  wall.transform().set_position({0, 1, 6});
  wall.add<eng::BoxCollider>().size = {20, 2, 1};
  manager->isgo = true;
  // Still under the three seconds of standing; the next run takes the total to 5.5 s, when it must
  // be backing out.
  run(2.5f);
  EXPECT_FALSE(ai->recovering());
  run(3);
  EXPECT_TRUE(ai->recovering());
  const float z = car->transform().position().z;
  run(1);
  EXPECT_LT(car->transform().position().z, z - 0.3f) << "backing away from the wall";
  // Backing out has to end by itself, so that the car goes on to drive forwards again.
  run(2);
  EXPECT_FALSE(ai->recovering());
}

struct AsideCase {
  const char* name;
  Vec3 at;
};

class Aside : public ComputerOnFlat, public ::testing::WithParamInterface<AsideCase> {};

// By the throttle rule alone (none beyond 30 degrees off the nose) a car at
// rest there would never move.
TEST_P(Aside, AtRestWithItsWaypointWellOffTheNoseItCreepsRoundToIt) {
  auto& wp = world.create("aside");
  wp.transform().set_position(GetParam().at);
  auto& next = world.create("beyond");
  // Ten times as far in the same direction, so that reaching the first point moves the index on to
  // 1 and does not end the list.
  next.transform().set_position(GetParam().at * 10);
  ai->waypoints_11 = {eng::Ref<eng::GameObject>(wp), eng::Ref<eng::GameObject>(next)};
  run(0.5f);
  manager->isgo = true;
  // Allows 20 s and stops as soon as the first waypoint is reached.
  for (int i = 0; i < 200 && ai->current_waypoint() == 0; ++i) run(0.1f);
  EXPECT_EQ(ai->current_waypoint(), 1) << "never reached it; stands at " << car->transform().position().x << ", "
                                       << car->transform().position().z;
}

// Both points lie about 30 m away. The second is to the left and behind: -26 across and -15 along
// is 120 degrees off the nose.
INSTANTIATE_TEST_SUITE_P(Targets, Aside,
                         ::testing::Values(AsideCase{"right_90", {30, 0, 0}}, AsideCase{"left_120", {-26, 0, -15}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A car tagged "Player" driving along the computer's line.
eng::GameObject& player_car_at(eng::World& world, Vec3 at) {
  eng::GameObject& other = game::build_roster_car(world, game::car_templates()[2]);
  other.set_tag("Player");
  other.get<eng::Rigidbody>()->teleport(at, {});
  return other;
}

TEST_F(ComputerOnFlat, ItLiftsOffBehindThePlayersMovingCarAndDrivesOnBesideIt) {
  ai->waypoints_11 = straight_ahead(30);
  // In the same lane, 7 m in front of the computer.
  eng::GameObject& player = player_car_at(world, {0, 1.0f, 7});
  run(0.5f);
  manager->isgo = true;
  auto keep_rolling = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      // Set again before every tick, because otherwise friction and the collision forces would
      // change the player's speed and with it the case being tested.
      player.get<eng::Rigidbody>()->set_velocity({0, 0, 6});
      world.tick(0.02);
    }
  };
  keep_rolling(0.6f);
  EXPECT_EQ(front_motor(), 0) << "it would run into the car ahead";
  const Vec3 p = player.transform().position();
  // Keeps the height and the distance ahead and changes only the sideways offset, so the returning
  // throttle is due to the free lane alone.
  player.get<eng::Rigidbody>()->teleport({4, p.y, p.z}, {});  // one lane over
  keep_rolling(0.2f);
  EXPECT_GT(front_motor(), 0);
  // Back in the computer's lane, 8 m in front, but now at rest; only a moving car may keep the
  // throttle off.
  player.get<eng::Rigidbody>()->teleport({0, p.y, car->transform().position().z + 8}, {});
  player.get<eng::Rigidbody>()->set_velocity({});
  player.get<eng::Rigidbody>()->set_kinematic(true);  // standing in the road
  run(0.2f);
  EXPECT_GT(front_motor(), 0) << "a standing car is not waited behind for ever";
}

}  // namespace
