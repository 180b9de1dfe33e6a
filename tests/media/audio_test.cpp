/*
 * Checks how sources keep time, end, loop and mix, without playing any sound: the clips are silent
 * and only their length counts. Tests start voices on a source, tick the world in exact steps,
 * then read the source's own state or ask audible_voices what would be heard at that moment. The
 * listener's volume and pause are shared by the whole program, so the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "log_watch.h"

using eng::AudioClip;
using eng::AudioListener;
using eng::AudioSource;
using eng::GameObject;
using eng::World;

namespace {

constexpr double kStep = 0.125;  // exact in binary, so positions add up exactly

struct AudioTest : ::testing::Test {
  World world;
  GameObject& ears = world.create("camera");
  AudioListener& listener = ears.add<AudioListener>();
  GameObject& car = world.create("car");
  AudioSource& source = car.add<AudioSource>();

  // Sources start by themselves unless told otherwise, so this is switched off to leave the start
  // of playback to each test.
  AudioTest() { source.play_on_awake = false; }
  ~AudioTest() override {
    // These are static members and outlive the world. A test that left the listener paused would
    // freeze the sounds of the next one.
    AudioListener::volume = 1;
    AudioListener::pause = false;
  }
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.tick(kStep);
  }
};

struct PitchCase {
  float length, pitch;
  int frames_to_end;  // frames of 0.125 s until length / pitch has passed
};

class PlayLength : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

// Stops one frame short of the end and then takes the last step, so a clip that ends too early or
// too late fails. At length 1 and pitch 2 the position after 3 frames is 3 * 0.125 * 2 = 0.75, and
// the fourth frame reaches 1, where playing ends and the time returns to 0.
TEST_P(PlayLength, NonLoopingClipEndsAfterLengthOverPitchInRealTime) {
  const PitchCase c = GetParam();
  source.clip = AudioClip::silent("horn", c.length);
  source.pitch = c.pitch;
  world.time().time_scale = 0;  // a paused game still plays its sounds
  source.play();
  tick(c.frames_to_end - 1);
  EXPECT_TRUE(source.is_playing());
  EXPECT_FLOAT_EQ(source.time(), static_cast<float>((c.frames_to_end - 1) * kStep * c.pitch));
  tick();
  EXPECT_FALSE(source.is_playing());
  EXPECT_FLOAT_EQ(source.time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayLength,
                         ::testing::Values(PitchCase{1, 1, 8}, PitchCase{1, 2, 4}, PitchCase{1, 0.5f, 16},
                                           PitchCase{0.25f, 1, 2}),
                         [](const auto& info) {
                           // "1000ms_at_pitch_050": length and pitch in hundredths.
                           return std::to_string(static_cast<int>(info.param.length * 1000)) + "ms_at_pitch_" +
                                  std::to_string(static_cast<int>(info.param.pitch * 100));
                         });

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
  source.clip = AudioClip::silent("engine_idle", 0.5f);
  source.loop = true;
  source.play();
  tick(10);  // 1.25 s
  EXPECT_TRUE(source.is_playing());
  // 1.25 s is two full passes of 0.5 s plus 0.25 s into the third.
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  source.stop();
  EXPECT_FALSE(source.is_playing());
  EXPECT_FLOAT_EQ(source.time(), 0);
}

TEST_F(AudioTest, OneShotsOverlapWithoutTouchingTheMainVoice) {
  auto click = AudioClip::silent("click", 0.25f);
  auto cash = AudioClip::silent("cash", 0.5f);
  // The main clip is set but never played, so is_playing stays false throughout while the
  // one-shots run and are counted on their own.
  source.clip = AudioClip::silent("music", 10);
  source.play_one_shot(click, 0.5f);
  source.play_one_shot(cash);
  EXPECT_FALSE(source.is_playing());
  EXPECT_EQ(source.one_shots_playing(), 2);
  tick(2);
  EXPECT_EQ(source.one_shots_playing(), 1);  // the click ended at 0.25 s
  tick(2);
  EXPECT_EQ(source.one_shots_playing(), 0);
  EXPECT_FALSE(source.is_playing());

  LogWatch log;
  // A null clip is refused with one logged error and starts no voice.
  source.play_one_shot(nullptr);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(source.one_shots_playing(), 0);
}

TEST_F(AudioTest, StopEndsOneShotsToo) {
  source.clip = AudioClip::silent("music", 10);
  source.play();
  source.play_one_shot(AudioClip::silent("click", 1));
  source.stop();
  EXPECT_EQ(source.one_shots_playing(), 0);
  EXPECT_TRUE(eng::audible_voices(world).empty());
}

TEST_F(AudioTest, PausedListenerFreezesProgressAndSilencesEverything) {
  source.clip = AudioClip::silent("music", 1);
  source.play();
  source.play_one_shot(AudioClip::silent("click", 0.25f));
  tick();
  AudioListener::pause = true;
  tick(20);
  // Paused is not stopped: the source still counts as playing and its one-shot is kept, though
  // neither advances or is audible.
  EXPECT_TRUE(source.is_playing());
  EXPECT_FLOAT_EQ(source.time(), 0.125f);
  EXPECT_EQ(source.one_shots_playing(), 1);
  EXPECT_TRUE(eng::audible_voices(world).empty());
  AudioListener::pause = false;
  // One frame ran before the pause, so seven more make 8 * 0.125 = 1 s, exactly the length of the
  // music. The 20 paused frames must not count.
  tick(7);
  EXPECT_FALSE(source.is_playing());
  EXPECT_EQ(source.one_shots_playing(), 0);
}

TEST_F(AudioTest, AudibleVoicesCarryEffectiveVolumeAndPitch) {
  struct Case {
    float source_volume, listener_volume, scale, main_expected, one_shot_expected;
  };
  auto music = AudioClip::silent("music", 5);
  auto click = AudioClip::silent("click", 1);
  source.clip = music;
  source.pitch = 1.5f;
  // The main voice gets source volume times listener volume, and the one-shot also its own scale,
  // with the result kept within 0 to 1: 0.8 * 1 * 0.5 gives 0.4, 2 * 3 gives 1 and -1 gives 0. A
  // voice at volume 0 is still listed.
  for (const Case c : {Case{1, 1, 1, 1, 1}, Case{0.5f, 0.5f, 1, 0.25f, 0.25f}, Case{0.8f, 1, 0.5f, 0.8f, 0.4f},
                       Case{2, 3, 1, 1, 1}, Case{-1, 1, 1, 0, 0}}) {
    source.volume = c.source_volume;
    AudioListener::volume = c.listener_volume;
    // Also ends the 1 s one-shot of the row before, which would otherwise still be playing and
    // make three voices instead of two.
    source.stop();
    source.play();
    source.play_one_shot(click, c.scale);
    tick();
    const auto voices = eng::audible_voices(world);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, music);
    EXPECT_FALSE(voices[0].one_shot);
    // One frame at pitch 1.5 moves the clip by 0.125 * 1.5 = 0.1875 s.
    EXPECT_FLOAT_EQ(voices[0].position, 0.1875f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(voices[0].volume, c.main_expected) << c.source_volume << " x " << c.listener_volume;
    EXPECT_EQ(voices[1].clip, click);
    EXPECT_TRUE(voices[1].one_shot);
    EXPECT_FLOAT_EQ(voices[1].volume, c.one_shot_expected) << "scale " << c.scale;
    EXPECT_EQ(voices[1].source.get(), &source);
  }
}

TEST_F(AudioTest, NothingIsAudibleWithoutAnEnabledListenerButSourcesPlayOn) {
  source.clip = AudioClip::silent("music", 1);
  source.play();
  listener.set_enabled(false);
  tick();
  EXPECT_TRUE(eng::audible_voices(world).empty());
  EXPECT_FLOAT_EQ(source.time(), 0.125f);
  GameObject& ui = world.create("ui");
  ui.add<AudioListener>();
  // No tick is needed, since the voices are worked out when asked for. The first listener is still
  // disabled; one enabled listener on another object is enough.
  EXPECT_EQ(eng::audible_voices(world).size(), 1u);
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipAndDisablingStopsIt) {
  GameObject& radio = world.create("radio");
  AudioSource& s = radio.add<AudioSource>();
  s.clip = AudioClip::silent("song", 1);  // set after add(): honoured at start
  EXPECT_FALSE(s.is_playing());
  tick();
  EXPECT_TRUE(s.is_playing());
  // Deactivating the object stops the source at once, without a tick, and loses its position, so
  // the song starts again from 0 below.
  radio.set_active(false);
  EXPECT_FALSE(s.is_playing());
  radio.set_active(true);  // enabled again with a clip: plays at once
  EXPECT_TRUE(s.is_playing());
  EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(AudioTest, PlayWithoutClipDoesNothing) {
  source.play();
  tick();
  EXPECT_FALSE(source.is_playing());
  EXPECT_TRUE(eng::audible_voices(world).empty());
}

}  // namespace

namespace {

// The listener looks along +z from the origin; the car stands where each row
// puts it. min_distance 8, max_distance 200.
TEST_F(AudioTest, PlacedSourcesPanByTheListenersSideAndFadeWithDistance) {
  struct Case {
    eng::Vec3 at;
    float blend, volume, pan;
  };
  source.clip = AudioClip::silent("engine", 5);
  source.loop = true;
  source.play();
  // Full volume up to min_distance, then min_distance / distance: 8 / 16 = 0.5 and 8 / 32 = 0.25.
  // Past max_distance the fade stops, so 800 counts as 200 and gives 8 / 200 = 0.04. The blend
  // mixes this with the unplaced sound: at 0.5 the volume lies halfway between 1 and 0.5, so 0.75,
  // and the pan is halved too.
  for (const Case c : {Case{{0, 0, 4}, 1, 1, 0}, Case{{16, 0, 0}, 1, 0.5f, 1}, Case{{-16, 0, 0}, 1, 0.5f, -1},
                       Case{{0, 0, -32}, 1, 0.25f, 0}, Case{{0, 0, 800}, 1, 0.04f, 0}, Case{{16, 0, 0}, 0, 1, 0},
                       Case{{16, 0, 0}, 0.5f, 0.75f, 0.5f}}) {
    car.transform().set_position(c.at);
    source.spatial_blend = c.blend;
    tick();
    const auto voices = eng::audible_voices(world);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].volume, c.volume, 1e-4f) << c.at.x << ", " << c.at.z << " blend " << c.blend;
    EXPECT_NEAR(voices[0].pan, c.pan, 1e-4f) << c.at.x << ", " << c.at.z << " blend " << c.blend;
  }
  // Turned round, the listener hears the same car in the other ear.
  car.transform().set_position({16, 0, 0});
  source.spatial_blend = 1;
  // After a half turn about y the listener's right side points along -x, so a car at x = 16 is now
  // on its left.
  ears.transform().set_euler_angles({0, 180, 0});
  tick();
  EXPECT_NEAR(eng::audible_voices(world)[0].pan, -1, 1e-4f);
}

}  // namespace
