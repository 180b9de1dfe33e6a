// The car's sounds as a driver hears them: one engine at idle (both loops at
// one pitch), a tyre squeal that rises with slip and speed, crashes that keep
// growing louder up to a hard hit, and every car but the one driven here heard
// from where it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/audio_source.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/garage/car_templates.h"
#include "tests/vehicle/car_fixture.h"

namespace {

using eng::AudioSource;
using eng::CarController;

// Member order matters here: d comes first, so the world and the car already exist when the
// initialisers of engine, idle and skid call sound(). That creates each looping source under the
// car. The constructor body then hands the controller their addresses, and the tests read pitch
// and volume straight from the sources as the ticks change them.
struct CarWithSounds : ::testing::Test {
  test::CarOnGround d{game::class_spec(game::CarClass::sedan)};
  AudioSource& sound(const char* name) {
    AudioSource& s = d.world.create(name, d.car).add<AudioSource>();
    s.loop = true;
    return s;
  }
  AudioSource& engine = sound("engine");
  AudioSource& idle = sound("idle");
  AudioSource& skid = sound("skid");
  CarWithSounds() {
    d.ctl->engine_sound = &engine;
    d.ctl->idle_sound = &idle;
    d.ctl->skid_sound = &skid;
  }
  // The body runs before d is destroyed, so the registry is cleared while the controller a test
  // may have registered still exists.
  ~CarWithSounds() override { eng::PlayerCarRegistry::clear(); }
};

TEST_F(CarWithSounds, BothEngineLoopsPlayAtOnePitchAtIdleAndAtSpeed) {
  d.run(1);
  EXPECT_FLOAT_EQ(idle.pitch, engine.pitch);
  EXPECT_GT(idle.volume, 0);
  d.ctl->input.throttle = 1;
  d.run(3);
  EXPECT_GT(engine.pitch, d.ctl->min_engine_pitch);
  EXPECT_FLOAT_EQ(idle.pitch, engine.pitch);
}

TEST_F(CarWithSounds, TheSquealRisesWithSpeedAndFallsSilentAtRest) {
  d.run(1);
  EXPECT_EQ(skid.volume, 0);
  d.ctl->input.throttle = 1;
  for (int i = 0; i < 600 && d.kmh() < 70; ++i) d.run(0.02f);
  d.ctl->input = {};
  d.ctl->input.handbrake = 1;
  d.ctl->input.steer = 1;
  // slow_pitch starts far above the pitches expected, so the first slow sample replaces it. With
  // no such sample the last pitch check would need more than 10.1 and fail.
  float fast_pitch = 0, fast_volume = 0, slow_pitch = 10;
  for (int i = 0; i < 400 && d.kmh() > 1; ++i) {
    d.run(0.02f);
    // Speeds from 15 to 45 km/h count for neither side, which keeps the fast and slow samples well
    // apart.
    if (d.kmh() > 45) {
      fast_pitch = std::max(fast_pitch, skid.pitch);
      fast_volume = std::max(fast_volume, skid.volume);
    }
    // A silent source's pitch says nothing about the squeal, so only audible steps count.
    if (d.kmh() < 15 && skid.volume > 0) slow_pitch = std::min(slow_pitch, skid.pitch);
  }
  EXPECT_GT(fast_volume, 0.3f * d.ctl->sound_level) << "a sliding car squeals";
  EXPECT_GT(fast_pitch, slow_pitch + 0.1f) << "higher at speed";
  d.run(2);
  EXPECT_EQ(skid.volume, 0);
}

TEST(CrashVolume, GrowsOverTheWholeRangeOfImpacts) {
  struct Row {
    float kmh, lo, hi;
  };
  float last = 0;
  // The rows must stay in rising speed, since each volume is also compared with the one before.
  // The function takes metres per second: 18 km/h goes in as 5 and must give 0.3 to 0.55.
  for (Row r : {Row{3, 0.05f, 0.2f}, Row{18, 0.3f, 0.55f}, Row{30, 0.5f, 0.75f}, Row{50, 0.8f, 0.95f},
                Row{60, 0.99f, 1.0f}, Row{90, 1.0f, 1.0f}}) {
    const float v = CarController::crash_volume(r.kmh / 3.6f);
    EXPECT_GE(v, r.lo) << r.kmh << " km/h";
    EXPECT_LE(v, r.hi) << r.kmh << " km/h";
    EXPECT_GE(v, last);
    last = v;
  }
}

TEST_F(CarWithSounds, OnlyTheCarDrivenHereIsHeardAtItsOwnLevel) {
  d.run(0.1f);
  EXPECT_EQ(engine.spatial_blend, 1) << "someone else's car is placed";
  eng::PlayerCarRegistry::register_player_car(*d.ctl, true);
  // Registering alone is not checked: five more ticks let the controller bring the blend from 1 to
  // 0.
  d.run(0.1f);
  EXPECT_EQ(engine.spatial_blend, 0);
  EXPECT_EQ(skid.spatial_blend, 0);
}

}  // namespace
