// The hazards' sounds and the small props, each against what a player would
// hear or see.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/material.h"
#include "engine/media/render_settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/projector.h"
#include "engine/vehicle/touch_controls.h"
#include "game/career/hazards.h"
#include "game/career/parking_game_controller.h"

namespace {

// Plays the parking hazards against a game controller that holds four silent sound sources. Most
// tests call a trigger or sound method directly with a hand-made contact, then read what a player
// would notice: which sound plays and where, whether an animator runs, how fast time passes. The
// car light cases build their own world instead, because the beam depends on the scene number and
// the sky. The skybox is global, so both fixtures' tests leave it empty.
class Hazards : public ::testing::Test {
 protected:
  Hazards() {
    gc = &world.create("GameController").add<game::GameController>();
    gc->carbarrieru = &sound("barrier_up");
    gc->carbarrierd = &sound("barrier_down");
    gc->carspikeu = &sound("spike_up");
    gc->carspiked = &sound("spike_down");
  }
  ~Hazards() override { eng::RenderSettings::skybox.reset(); }
  eng::AudioSource& sound(const char* name) {
    auto& s = world.create(name).add<eng::AudioSource>();
    // Nothing may play by itself, so a source found playing was started by the test or by the
    // hazard.
    s.play_on_awake = false;
    s.clip = eng::AudioClip::silent(name, 2);
    return s;
  }
  void run_seconds(double s) {
    // Adding 0.5 rounds to the nearest whole frame: 0.05 seconds gives 3 ticks even if the product
    // comes out slightly under 3.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.tick(1.0 / 60.0);
  }
  eng::Contact player_contact() {
    eng::GameObject& car = world.create("car");
    // The tag is what sets this contact apart from the untagged crate, which must not start a
    // hazard.
    car.set_tag("Player");
    eng::Contact c;
    c.other_object = &car;
    c.other_root = &car;
    return c;
  }
  eng::World world;
  game::GameController* gc = nullptr;
};

TEST_F(Hazards, ATriggeredHazardPlaysItsSoundsOnceButMovesEveryTime) {
  eng::GameObject& barrier = world.create("barrier");
  barrier.transform().set_position({5, 0, 20});
  auto& sounds = barrier.add<game::playhurdlessound>();
  sounds.barrier = true;
  auto& anim = barrier.add<eng::Animator>();
  anim.set_enabled(false);
  auto& trigger = world.create("trigger").add<game::trigger_animation>();
  trigger.animator = &anim;
  trigger.psl = &sounds;
  const eng::Contact car = player_contact();
  trigger.on_trigger_enter(car);
  EXPECT_TRUE(anim.enabled());
  EXPECT_TRUE(gc->carbarrieru->is_playing());
  // The shared source has to be moved to the barrier, which stands at z 20, so that the sound
  // comes from the right place.
  EXPECT_NEAR(gc->carbarrieru->transform().position().z, 20, 1e-4f);
  // Both effects are undone by hand before the second entry. The animator must then come on again
  // while the sound stays off.
  gc->carbarrieru->stop();
  anim.set_enabled(false);
  trigger.on_trigger_enter(car);
  EXPECT_TRUE(anim.enabled());
  EXPECT_FALSE(gc->carbarrieru->is_playing());
}

TEST_F(Hazards, OnlyThePlayersCarTriggersAHazard) {
  auto& anim = world.create("hazard").add<eng::Animator>();
  anim.set_enabled(false);
  auto& trigger = world.create("trigger").add<game::trigger_animation>();
  trigger.animator = &anim;
  eng::GameObject& crate = world.create("crate");
  eng::Contact c;
  c.other_object = &crate;
  c.other_root = &crate;
  trigger.on_trigger_enter(c);
  EXPECT_FALSE(anim.enabled());
}

TEST_F(Hazards, AHazardOfTwoKindsPlaysBothUpSounds) {
  auto& sounds = world.create("combo").add<game::playhurdlessound>();
  sounds.barrier = true;
  sounds.spikes = true;
  // The spikes' down sound is started first, so the last check proves that opening stops it and
  // not merely that it never played.
  gc->carspiked->play();
  sounds.opensoundfunc();
  EXPECT_TRUE(gc->carbarrieru->is_playing());
  EXPECT_TRUE(gc->carspikeu->is_playing());
  EXPECT_FALSE(gc->carspiked->is_playing());
}

TEST_F(Hazards, TheLevelEndSilencesEveryHazardSound) {
  auto& sounds = world.create("h").add<game::playhurdlessound>();
  run_seconds(0.05);
  // A static flag serves as the message: set between ticks, it must be found cleared again after
  // the next ones, with the volumes at 0. The ticks before it let the component start.
  game::playhurdlessound::levelend = true;
  run_seconds(0.05);
  EXPECT_FALSE(game::playhurdlessound::levelend);
  EXPECT_FLOAT_EQ(gc->carbarrieru->volume, 0);
  EXPECT_FLOAT_EQ(gc->carspiked->volume, 0);
  (void)sounds;
}

TEST_F(Hazards, ThrownObjectsFlyAtHalfSpeedUntilTheBodyLeaves) {
  eng::GameObject& crate = world.create("crate");
  auto& body = crate.add<eng::Rigidbody>();
  // The crate begins kinematic, so forces cannot move it until the trigger releases it.
  body.set_kinematic(true);
  auto& thrower = world.create("thrower").add<game::HurdleThrow>();
  thrower.hurdles.emplace_back(&crate);
  thrower.timeslow = true;
  thrower.force = 100;
  const eng::Contact any = player_contact();
  thrower.on_trigger_enter(any);
  EXPECT_FLOAT_EQ(world.time().time_scale, 0.5f);
  EXPECT_FALSE(body.is_kinematic());
  EXPECT_TRUE(thrower.isrotate);
  // Leaving the trigger has to restore the time scale, or the whole world would go on running at
  // half speed.
  thrower.on_trigger_exit(any);
  EXPECT_FLOAT_EQ(world.time().time_scale, 1);
  EXPECT_FALSE(thrower.isrotate);
}

TEST(SpinningWheel, PitchFollowsTheSpinWithinItsRange) {
  EXPECT_FLOAT_EQ(game::spinnerSpeedSound::pitch_for(100), 0.6f);
  EXPECT_FLOAT_EQ(game::spinnerSpeedSound::pitch_for(300), 1.5f);
  EXPECT_FLOAT_EQ(game::spinnerSpeedSound::pitch_for(500), 2.0f);
}

struct SkyCase {
  const char* sky;
  float beam;
};

class CarLights : public ::testing::TestWithParam<SkyCase> {};

TEST_P(CarLights, ProjectOnlyUnderTheNightSkiesOfTheRace) {
  eng::World world;
  // The scene is registered with an empty builder, so loading it sets the current scene number and
  // adds no objects of its own.
  world.set_scene(5, [](eng::World&) {});
  world.load_scene_now(5);
  eng::RenderSettings::skybox = eng::Material::make(GetParam().sky);
  eng::GameObject& car = world.create("car");
  eng::GameObject& beam = world.create("beam", &car);
  auto& projector = beam.add<eng::Projector>();
  world.create("lights", &car);
  // The component goes on last, when the beam and the lights object already hang under the car.
  car.add<game::Lights>();
  for (int i = 0; i < 30; ++i) world.tick(1.0 / 60.0);
  // Skies 3 and 4 open the beam to 48.9 degrees, while under sky 1 the angle is 0 and nothing is
  // projected.
  EXPECT_FLOAT_EQ(projector.spot_angle, GetParam().beam);
  eng::RenderSettings::skybox.reset();
}

INSTANTIATE_TEST_SUITE_P(Table, CarLights, ::testing::Values(SkyCase{"3", 48.9f}, SkyCase{"4", 48.9f}, SkyCase{"1", 0}),
                         [](const auto& info) { return std::string("sky_") + info.param.sky; });

}  // namespace
