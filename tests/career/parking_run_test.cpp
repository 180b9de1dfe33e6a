// A parking level run end to end inside one world: collisions, the finish, the
// clock and pause, the exits, the interstitial rules and the hazards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/material.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/career/parking_collisions.h"
#include "game/career/parking_game_controller.h"
#include "game/career/parking_layouts.h"
#include "game/garage/camera_orbit.h"
#include "game/profile/pref_keys.h"
#include "tests/career/parking_fixture.h"

namespace parking_test {
namespace {
using parking_test::ParkingLevel;

using game::SessionState;

TEST_F(ParkingLevel, TheThirdCountedCollisionFailsTheLevelAndCostsFiveFuel) {
  store.set_int(pref_keys::fuel_points, 100);
  open(11, 1);
  eng::GameObject& wall = thing("wall");
  for (int i = 1; i <= 3; ++i) {
    hit(wall);
    EXPECT_EQ(gc->countcollision, i);
    EXPECT_EQ(gc->counter->text, "0" + std::to_string(i));
    // 2.1 s is 126 frames, just past the two seconds after a counted hit in which further contacts
    // are ignored. Without the wait the next hit would not count and countcollision would lag
    // behind i.
    run_seconds(2.1);
  }
  EXPECT_TRUE(gc->GameFinished);
  EXPECT_TRUE(gc->loose);
  EXPECT_TRUE(gc->loose_panel->active_self());
  EXPECT_FALSE(gc->gameplaypanel->active_self());
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 95);
  EXPECT_EQ(gc->starsearned, 0);
  hit(wall);  // later contacts only sound and flash
  run_seconds(2.1);
  hit(wall);
  EXPECT_EQ(gc->countcollision, 3);
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 95);
}

TEST_F(ParkingLevel, ThreeFailuresInARowTakeAFreshProfileFrom100To85) {
  // The store belongs to the fixture and outlives each open(), so the three costs add up: 100 - 3
  // * 5 = 85. Opening the level again starts its collision count afresh.
  store.set_int(pref_keys::fuel_points, 100);
  for (int run = 0; run < 3; ++run) {
    open(11, 1);
    eng::GameObject& wall = thing("wall");
    for (int i = 0; i < 3; ++i) {
      hit(wall);
      run_seconds(2.1);
    }
  }
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 85);
}

TEST_F(ParkingLevel, ContactsWithinTwoSecondsCountOnce) {
  open(11, 1);
  eng::GameObject& cone = thing("cone");
  hit(cone);
  run_seconds(1.0);
  hit(cone);
  EXPECT_EQ(gc->countcollision, 1);
  // The ignored contact at 1.0 s does not restart the two seconds: this hit comes 2.1 s after the
  // first and only 1.1 s after the second, and it counts.
  run_seconds(1.1);
  hit(cone);
  EXPECT_EQ(gc->countcollision, 2);
}

TEST_F(ParkingLevel, PlayerAndDontCollideContactsNeverCount) {
  open(11, 1);
  hit(thing("other_car", "Player"));
  hit(thing("kerb", "dontcollide"));
  EXPECT_EQ(gc->countcollision, 0);
}

TEST_F(ParkingLevel, TheCarCarriesACounterInEveryParkingScene) {
  for (int scene = 11; scene <= 15; ++scene) {
    open(scene, scene == 15 ? 21 : 1);
    EXPECT_NE(car->get<game::Collision_Check>(), nullptr) << "scene " << scene;
  }
}

TEST_F(ParkingLevel, RaceScenesKeepNoCounter) {
  for (int scene : {4, 5}) {
    // Loaded directly, as open() asserts a parking controller and its car. The six frames after
    // the component is added leave time for its callbacks and for a removal to take effect.
    world.load_scene_now(scene);
    eng::GameObject& racer = thing("racer", "Player");
    racer.add<game::Collision_Check>();
    run_seconds(0.1);
    EXPECT_EQ(racer.get<game::Collision_Check>(), nullptr) << "scene " << scene;
  }
}

TEST_F(ParkingLevel, TheFinishRecordsThreeMinusCollisionsAndPaysTheStars) {
  open(11, 1);  // 10 s, no collisions allowed
  eng::GameObject& wall = thing("wall");
  hit(wall);
  run_seconds(2.1);
  hit(wall);
  // Two counted hits leave 3 - 2 = 1 for levelstar1. winstar is a separate tally and comes to 2
  // here. No wait follows the second hit, because nothing further has to be counted.
  park();
  EXPECT_TRUE(gc->GameFinished);
  EXPECT_FALSE(gc->gameplaypanel->active_self());
  run_seconds(5.1);
  EXPECT_TRUE(gc->win);
  EXPECT_TRUE(gc->win_panel->active_self());
  EXPECT_EQ(store.get_int("levelstar1"), 1);
  EXPECT_EQ(gc->winstar, 2);  // the finish, and in time; the collision star is lost
  EXPECT_EQ(store.get_int(pref_keys::cash), 400);
  EXPECT_TRUE(gc->wonstars[1]->active_self());
  EXPECT_FALSE(gc->wonstars[2]->active_self());
  park();  // once only
  run_seconds(5.1);
  EXPECT_EQ(store.get_int(pref_keys::cash), 400);
}

TEST_F(ParkingLevel, ThePausePanelStopsTheClock) {
  open(11, 1);
  run_seconds(1);
  // gametime counts up, so a running clock would show about before + 3 after the pause. Once
  // unpaused, one second may differ from before + 1 by 0.05 s, which is three frames.
  const float before = gc->gametime;
  gc->pauseme();
  EXPECT_TRUE(gc->pausepanel->active_self());
  run_seconds(3);
  EXPECT_FLOAT_EQ(gc->gametime, before);
  EXPECT_EQ(gc->pausetime->text, game::SecondsToTime(before));
  EXPECT_TRUE(gc->pausebuttons->active_self());
  gc->unpauseme();
  EXPECT_FALSE(gc->pausepanel->active_self());
  run_seconds(1);
  EXPECT_NEAR(gc->gametime, before + 1, 0.05f);
}

TEST_F(ParkingLevel, NextLevelPressedTwiceStepsOnce) {
  open(12, 4);
  // No frame runs between the two presses, so the second arrives before the reload. Were both to
  // count, level_num would go 4, 5, 6.
  gc->_level(0);
  gc->_level(0);
  EXPECT_EQ(SessionState::level_num, 5);
  EXPECT_EQ(SessionState::scene_num, 12);
  run_seconds(1);
  EXPECT_EQ(world.active_scene_build_index(), 12);
  // levelno counts from zero, so level 5 reads as 4. It is a static, read without gc, which open()
  // took from the scene as first loaded.
  EXPECT_EQ(game::GameController::levelno, 4);
}

TEST_F(ParkingLevel, NextLevelAfterTheLastLevelGoesHome) {
  open(15, 30);
  gc->_level(0);
  run_seconds(0.1);
  EXPECT_EQ(world.active_scene_build_index(), 2);
}

TEST_F(ParkingLevel, RetryAtLevel31GoesHome) {
  open(15, 30);
  SessionState::level_num = 31;
  gc->LoadScene(0);
  gc->levelloader(0);
  run_seconds(0.1);
  EXPECT_EQ(world.active_scene_build_index(), 2);
}

TEST_F(ParkingLevel, WinningLevelFiveShowsTheFirstInterstitialOnce) {
  open(11, 5);
  // Setting win and calling the check directly stands in for a parked car. ad_counter_comp is
  // static and outlives a level, so it is zeroed before counting: two calls bring it to 2, the
  // third returns it to 0.
  gc->win = true;
  gc->check_game_status();
  EXPECT_EQ(store.get_int(pref_keys::startcompads), 1);
  game::GameController::ad_counter_comp = 0;
  for (int i = 0; i < 2; ++i) gc->check_game_status();
  EXPECT_EQ(game::GameController::ad_counter_comp, 2);
  gc->check_game_status();  // the third win since shows one and starts over
  EXPECT_EQ(game::GameController::ad_counter_comp, 0);
}

TEST_F(ParkingLevel, FailingLevelFiveMarksTheFailInterstitial) {
  open(11, 5);
  gc->loose = true;
  gc->check_game_status();
  EXPECT_EQ(store.get_int(pref_keys::startfailads), 1);
  EXPECT_TRUE(gc->loose_panel->active_self());
}

TEST_F(ParkingLevel, TheLevelDrivesTheCarSelectedInTheGarage) {
  store.set_int(pref_keys::car_n(5), 1);
  store.set_int(pref_keys::carmodels, 5);
  open(11, 1);
  EXPECT_EQ(car->name(), "Mustang_final");
}

TEST_F(ParkingLevel, AgainspeedLetsTheOrbitCameraTurnAgain) {
  open(11, 1);
  auto* orbit = gc->maincam->get<game::camera_orbit>();
  ASSERT_NE(orbit, nullptr);
  orbit->isdrag = false;
  orbit->lookspeed = 0;
  gc->againspeed();
  EXPECT_TRUE(orbit->isdrag);
  EXPECT_FLOAT_EQ(orbit->lookspeed, 3);
}

TEST_F(ParkingLevel, TheCarStartsAtItsLevelsStartPose) {
  open(11, 3);
  // Level 3 is index 2 in level_pos and environment. open() has already run six frames of physics,
  // hence the 0.1 tolerance and no check of the height.
  const eng::Vec3 start = gc->level_pos[2]->transform().position();
  EXPECT_NEAR(car->transform().position().x, start.x, 0.1f);
  EXPECT_NEAR(car->transform().position().z, start.z, 0.1f);
  EXPECT_TRUE(gc->environment[2]->active_self());
  EXPECT_FALSE(gc->environment[0]->active_self());
  EXPECT_EQ(gc->timeobj, 10);
}

TEST_F(ParkingLevel, AddedLevelsShowTheirOwnLevelObject) {
  open(15, 24);
  // The added levels start at 21, so level 24 is index 24 - 21 = 3 in new_levels.
  EXPECT_EQ(gc->level, 3);
  EXPECT_TRUE(gc->new_levels[3]->active_self());
  EXPECT_FALSE(gc->new_levels[0]->active_self());
  EXPECT_EQ(gc->timeobj, 15);
}

// Level 10's barrier stands 18 m down the route; its trigger 12 m before it.
TEST_F(ParkingLevel, AHazardStartsWhenTheCarReachesIt) {
  open(11, 10);
  eng::GameObject* hazard = world.find("scene/levels/level10/hazard0");
  eng::GameObject* trigger = world.find("scene/levels/level10/hazard_trigger0");
  ASSERT_NE(hazard, nullptr);
  ASSERT_NE(trigger, nullptr);
  eng::GameObject& arm = *hazard->children().front();
  run_seconds(1);
  EXPECT_FALSE(hazard->get<eng::Animator>()->enabled());
  EXPECT_NEAR(arm.transform().local_euler_angles().z, 0, 0.1f);
  const eng::Vec3 at = trigger->transform().position() + eng::Vec3{0, 0.9f, 0};
  // The car is put at the trigger through its rigidbody and turned the way the trigger faces, so
  // the frames that follow report the contact without the route being driven.
  car->get<eng::Rigidbody>()->teleport(at, trigger->transform().rotation());
  run_seconds(1.5);
  EXPECT_TRUE(hazard->get<eng::Animator>()->enabled());
  EXPECT_GT(arm.transform().local_euler_angles().z, 60);
}

// Every level with thrown crates, in every setting: the crates wait and the
// level runs at full speed until the car itself reaches the throw.
struct ThrowLevel {
  int scene, level;
};

// Lists the scene and level pairs whose layout has a throw. Scenes 11 to 14 share one set of
// layouts, so such a layout gives four cases, index i being level i + 1; scene 15 has its own set,
// index i being level 21 + i.
std::vector<ThrowLevel> throw_levels() {
  std::vector<ThrowLevel> out;
  const auto setting = game::setting_layouts();
  for (int scene = 11; scene <= 14; ++scene) {
    for (std::size_t i = 0; i < setting.size(); ++i) {
      if (!setting[i].throws.empty()) out.push_back({scene, static_cast<int>(i) + 1});
    }
  }
  const auto added = game::added_layouts();
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (!added[i].throws.empty()) out.push_back({15, 21 + static_cast<int>(i)});
  }
  return out;
}

class ThrownCrates : public ParkingLevel, public ::testing::WithParamInterface<ThrowLevel> {};

TEST_P(ThrownCrates, WaitForTheCarAndLeaveTheClockAtFullSpeed) {
  const auto [scene, level] = GetParam();
  open(scene, level);
  const std::string at = "scene/levels/level" + std::to_string(level) + "/";
  eng::GameObject* trigger = world.find(at + "throw_trigger0");
  eng::GameObject* crate = world.find(at + "throw0/crate0");
  ASSERT_NE(trigger, nullptr);
  ASSERT_NE(crate, nullptr);
  run_seconds(2);
  EXPECT_FLOAT_EQ(world.time().time_scale, 1);
  // A kinematic body is not moved by gravity or contacts, which is how the crates wait. The throw
  // makes it dynamic and halves the time scale.
  EXPECT_TRUE(crate->get<eng::Rigidbody>()->is_kinematic());
  car->get<eng::Rigidbody>()->teleport(trigger->transform().position() + eng::Vec3{0, 0.9f, 0},
                                       trigger->transform().rotation());
  run_seconds(0.5);
  EXPECT_FLOAT_EQ(world.time().time_scale, 0.5f);
  EXPECT_FALSE(crate->get<eng::Rigidbody>()->is_kinematic());
}

// googletest calls throw_levels() before any test body runs, so it can use only the layouts and no
// world. Case names must be unique and made of letters, digits and underscores; scene plus level
// gives that.
INSTANTIATE_TEST_SUITE_P(Levels, ThrownCrates, ::testing::ValuesIn(throw_levels()), [](const auto& info) {
  return "scene" + std::to_string(info.param.scene) + "_level" + std::to_string(info.param.level);
});

// A prop of a level: the physics reports the prop hit and the level as its root.
struct LevelProp {
  // hit and beside are siblings under root, so a flash spread over the root would reach beside as
  // well.
  eng::GameObject* root;
  eng::MeshRenderer* hit;
  eng::MeshRenderer* beside;
};

class Flash : public ParkingLevel {
 protected:
  std::shared_ptr<eng::Material> own = eng::Material::make("own_paint");
  LevelProp level_with_two_props() {
    eng::GameObject& root = thing("level_root");
    auto prop = [&](const char* name) -> eng::MeshRenderer& {
      eng::GameObject& o = world.create(name, &root);
      // Two material slots, so that putting the paint back must restore the whole list and not
      // just the first slot.
      return o.add<eng::MeshRenderer>(nullptr, std::vector<std::shared_ptr<eng::Material>>{own, own});
    };
    eng::MeshRenderer& hit_one = prop("wall");
    eng::MeshRenderer& beside = prop("cone");
    return {&root, &hit_one, &beside};
  }
  void hit_prop(const LevelProp& p) {
    // The fixture's hit() names one object as both the thing hit and its root; here they differ,
    // as for a prop inside a level.
    eng::Contact c;
    c.other_object = &p.hit->game_object();
    c.other_root = p.root;
    car->get<game::Collision_Check>()->on_collision_enter(c);
  }
  // Materials are compared by pointer, so a copy does not count as the same one. red() looks at
  // slot 0 only, own_paint() at the whole list.
  bool red(const eng::MeshRenderer& r) const { return !r.materials.empty() && r.materials[0] == gc->colliderred; }
  bool own_paint(const eng::MeshRenderer& r) const {
    return r.materials == std::vector<std::shared_ptr<eng::Material>>{own, own};
  }
};

TEST_F(Flash, AHitFlashesTheObjectHitAndNotTheLevelAroundIt) {
  open(11, 1);
  const LevelProp p = level_with_two_props();
  hit_prop(p);
  run_seconds(1.5);
  EXPECT_TRUE(red(*p.hit));
  EXPECT_TRUE(own_paint(*p.beside));
  run_seconds(1.0);
  EXPECT_TRUE(own_paint(*p.hit));
  run_seconds(5);
  EXPECT_TRUE(own_paint(*p.hit));
}

// The second hit comes while the first flash shows red: the object still ends
// in its own paint, once both flashes are over.
TEST_F(Flash, TwoHitsInARowEndInTheObjectsOwnPaint) {
  open(11, 1);
  const LevelProp p = level_with_two_props();
  hit_prop(p);
  // The flash goes on and off: red 1.5 s after a hit, own paint at 2.5 s, red again at 3.5 s. A
  // second hit now finds red in the slots, so paint saved afresh at that moment would be the wrong
  // paint to put back. 3.5 s is also past the two seconds in which a contact is ignored.
  run_seconds(3.5);
  ASSERT_TRUE(red(*p.hit));
  hit_prop(p);
  run_seconds(8);
  EXPECT_TRUE(own_paint(*p.hit));
  EXPECT_TRUE(own_paint(*p.beside));
}

}  // namespace
}  // namespace parking_test

namespace {
using parking_test::ParkingLevel;

// The failure panel counts its figures up with the tick, as the win panel does.
TEST_F(ParkingLevel, TheFailurePanelTicksAsItCountsUp) {
  open(11, 1);
  eng::GameObject& wall = thing("wall");
  for (int i = 1; i <= 3; ++i) {
    hit(wall);
    run_seconds(2.1);
  }
  ASSERT_TRUE(gc->loose_panel->active_self());
  bool ticked = false;
  // Looks up to five times, 0.1 s apart, so the tick need not sound in the very first frame. A
  // voice counts only if it comes from countStats and its volume is above zero.
  for (int i = 0; i < 5 && !ticked; ++i) {
    for (const eng::AudibleVoice& v : eng::audible_voices(world))
      ticked = ticked || (v.source.get() == gc->countStats.get() && v.volume > 0);
    run_seconds(0.1);
  }
  EXPECT_TRUE(ticked);
  run_seconds(2);
  EXPECT_FALSE(gc->countStats->is_playing()) << "the tick ends with the count";
}

}  // namespace
