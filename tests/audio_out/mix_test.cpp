// The mixer's sample maths on plain buffers: resampling and pitch, loops across
// the seam, volume ramps, and the hand-over of voices between snapshots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio_out/mix.h"
#include "engine/audio_out/mixer.h"
#include "engine/core/math.h"

using eng::AudioClip;
using eng::audio_out::mix_voice;
using eng::audio_out::Mixer;
using eng::audio_out::MixVoice;
using eng::audio_out::pan_gains;
using eng::audio_out::sample_at;
using eng::audio_out::SoftLimiter;
using eng::audio_out::VoiceState;

namespace {

std::shared_ptr<const AudioClip> ramp_clip(int count, int rate) {
  std::vector<float> s(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(count);
  return AudioClip::from_samples("ramp", std::move(s), rate);
}

std::shared_ptr<const AudioClip> constant_clip(float value, float seconds, int rate) {
  return AudioClip::from_samples(
      "dc", std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), value), rate);
}

MixVoice voice_of(std::shared_ptr<const AudioClip> clip, float pitch = 1, bool loop = false, float volume = 1) {
  MixVoice v;
  v.clip = std::move(clip);
  v.pitch = pitch;
  v.loop = loop;
  v.volume = volume;
  v.current_volume = volume;
  return v;
}

std::size_t nonzero_frames(const std::vector<float>& mono) {
  std::size_t n = 0;
  for (float s : mono) n += s != 0.0f;
  return n;
}

TEST(SampleAt, InterpolatesAndWrapsOnlyWhenLooping) {
  auto clip = AudioClip::from_samples("four", {0.0f, 1.0f, 0.5f, -1.0f}, 4);
  EXPECT_FLOAT_EQ(sample_at(*clip, 0.5, false), 0.5f);
  EXPECT_FLOAT_EQ(sample_at(*clip, 1.5, false), 0.75f);
  EXPECT_FLOAT_EQ(sample_at(*clip, 3.5, false), -0.5f);  // towards silence past the end
  EXPECT_FLOAT_EQ(sample_at(*clip, 3.5, true), -0.5f);   // towards sample 0 (also 0 here)
  EXPECT_FLOAT_EQ(sample_at(*clip, 5.0, true), 1.0f);    // wrapped
  EXPECT_FLOAT_EQ(sample_at(*clip, 5.0, false), 0.0f);
}

struct RateCase {
  int clip_rate, output_rate;
  float pitch;
  std::size_t expected_frames;  // output frames the one-second clip lasts
};

class Resampling : public ::testing::TestWithParam<RateCase> {};

TEST_P(Resampling, ClipLastsLengthOverPitch) {
  const RateCase c = GetParam();
  MixVoice v = voice_of(constant_clip(0.5f, 1.0f, c.clip_rate), c.pitch);
  std::vector<float> out(static_cast<std::size_t>(c.output_rate) * 3);  // three seconds, mono
  mix_voice(v, out, 1, c.output_rate);
  EXPECT_TRUE(v.finished);
  const double n = static_cast<double>(nonzero_frames(out));
  EXPECT_NEAR(n, static_cast<double>(c.expected_frames), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Mix, Resampling,
                         ::testing::Values(RateCase{22050, 48000, 1, 48000}, RateCase{48000, 48000, 1, 48000},
                                           RateCase{22050, 44100, 2, 22050}, RateCase{8000, 48000, 0.5f, 96000}),
                         [](const auto& info) {
                           return "clip" + std::to_string(info.param.clip_rate) + "_out" +
                                  std::to_string(info.param.output_rate) + "_pitch" +
                                  std::to_string(static_cast<int>(info.param.pitch * 100));
                         });

TEST(MixVoice, UpsamplingFollowsTheClipsShape) {
  // A ramp at 1000 Hz played at 4000 Hz: every output sample lies on the line.
  MixVoice v = voice_of(ramp_clip(100, 1000));
  std::vector<float> out(300);
  mix_voice(v, out, 1, 4000);
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i], static_cast<float>(i) / 400.0f, 1e-5f) << "frame " << i;
  }
}

TEST(MixVoice, PitchTwoPlaysAnOctaveUp) {
  // A 100 Hz sine at pitch 2 crosses zero upwards 200 times a second.
  const int rate = 22050;
  std::vector<float> s(rate);
  for (int i = 0; i < rate; ++i)
    s[static_cast<std::size_t>(i)] = std::sin(2 * eng::kPi * 100 * static_cast<float>(i) / rate);
  MixVoice v = voice_of(AudioClip::from_samples("sine", std::move(s), rate), 2, true);
  std::vector<float> out(48000);
  mix_voice(v, out, 1, 48000);
  int rising = 0;
  for (std::size_t i = 1; i < out.size(); ++i) rising += out[i - 1] < 0 && out[i] >= 0;
  EXPECT_NEAR(rising, 200, 1);
}

TEST(MixVoice, LoopContinuesPastTheClipEnd) {
  MixVoice v = voice_of(constant_clip(0.25f, 0.1f, 1000), 1, true);
  std::vector<float> out(1000);  // one second at 1000 Hz: ten passes
  mix_voice(v, out, 1, 1000);
  EXPECT_FALSE(v.finished);
  EXPECT_EQ(nonzero_frames(out), out.size());
  EXPECT_LT(v.position, 0.1);
}

TEST(MixVoice, VolumeScalesAddsToEveryChannelAndRamps) {
  auto clip = constant_clip(0.5f, 1.0f, 1000);
  std::vector<float> out(200, 0.1f);  // 100 stereo frames already holding 0.1
  MixVoice v = voice_of(clip, 1, false, 0.2f);
  mix_voice(v, out, 2, 1000);
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.1f);
  EXPECT_FLOAT_EQ(out[1], out[0]);
  EXPECT_FLOAT_EQ(out[199], 0.2f);

  // A change of volume ramps over the next block and ends on the new value.
  v.volume = 1;
  std::vector<float> ramp(100);
  mix_voice(v, ramp, 1, 1000);
  EXPECT_LT(ramp[0], 0.12f);
  EXPECT_FLOAT_EQ(ramp[99], 0.5f);
  for (std::size_t i = 1; i < ramp.size(); ++i) EXPECT_GE(ramp[i], ramp[i - 1]);
}

TEST(MixVoice, HeldPitchAndSilentClipsAddNothing) {
  std::vector<float> out(100);
  MixVoice held = voice_of(constant_clip(0.5f, 1, 1000), 0);
  mix_voice(held, out, 1, 1000);
  EXPECT_EQ(held.position, 0);
  MixVoice silent = voice_of(AudioClip::silent("rest", 0.05f));
  mix_voice(silent, out, 1, 1000);
  EXPECT_TRUE(silent.finished);  // still keeps time: 50 ms of a 100 ms block
  EXPECT_EQ(nonzero_frames(out), 0u);
}

TEST(MixVoice, PanSendsAVoiceToOneEarAtEqualPower) {
  struct Row {
    float pan, left, right;
  };
  for (Row r : {Row{-1, 1.4142f, 0}, Row{0, 1, 1}, Row{1, 0, 1.4142f}, Row{3, 0, 1.4142f}}) {
    std::vector<float> out(20);
    MixVoice v = voice_of(constant_clip(0.5f, 1, 1000));
    v.pan = v.current_pan = r.pan;
    mix_voice(v, out, 2, 1000);
    EXPECT_NEAR(out[18], 0.5f * r.left, 1e-4f) << "pan " << r.pan;
    EXPECT_NEAR(out[19], 0.5f * r.right, 1e-4f) << "pan " << r.pan;
  }
  // Half way to one side, the power of the two ears is still that of the middle.
  const auto g = pan_gains(0.5f);
  EXPECT_NEAR(g.left * g.left + g.right * g.right, 2.0f, 1e-5f);
  EXPECT_GT(g.right, g.left);
}

// A quiet tone, a burst twice full scale on top of it, then the tone again.
TEST(SoftLimiter, HoldsEverySampleUnderTheCeilingAndRecoversAfterABurst) {
  constexpr int kRate = 48000;
  SoftLimiter limiter(kRate);
  std::vector<float> mix(2 * kRate);  // one second of stereo
  for (std::size_t f = 0; f < mix.size() / 2; ++f) {
    const float tone = 0.3f * std::sin(2 * eng::kPi * 440 * static_cast<float>(f) / kRate);
    const bool burst = f >= 4800 && f < 9600;
    mix[2 * f] = mix[2 * f + 1] = burst ? tone * 6.6f : tone;
  }
  const std::vector<float> dry = mix;
  limiter.process(mix, 2);
  float loudest = 0;
  for (float s : mix) loudest = std::max(loudest, std::fabs(s));
  EXPECT_LE(loudest, SoftLimiter::kCeiling);
  EXPECT_GT(loudest, 0.85f);
  // Quiet sound before the burst passes untouched, and half a second after it
  // the tone is back at its own level.
  EXPECT_FLOAT_EQ(mix[2000], dry[2000]);
  EXPECT_NEAR(mix[2 * 40000] / dry[2 * 40000], 1.0f, 0.01f);
}

// --- voice hand-over between snapshots ---

struct MixerTest : ::testing::Test {
  static constexpr int kRate = 1000;
  Mixer mixer{kRate, 1};
  std::shared_ptr<const AudioClip> tone = constant_clip(0.5f, 1.0f, kRate);
  std::vector<float> block = std::vector<float>(100);  // 0.1 s

  VoiceState state(float position, float volume = 1, bool loop = false) {
    return {7, tone, position, volume, 1, loop, false};
  }
  float render() {
    mixer.render(block);
    return block.back();
  }
};

TEST_F(MixerTest, KeepsItsOwnPositionForTheSameVoiceAndRestartsOnAJump) {
  auto ramp = ramp_clip(1000, kRate);  // each sample's value is its time in seconds
  auto at = [&](float position) { return VoiceState{7, ramp, position, 1, 1, false, false}; };
  mixer.submit({at(0)});
  render();
  render();
  // The frame thread lags a little behind the callback: no jump back.
  mixer.submit({at(0.15f)});
  EXPECT_NEAR(render(), 0.299f, 1e-4f);
  // Restarted by play(): a new start, the old voice fades out in this block.
  mixer.submit({at(0)});
  EXPECT_NEAR(render(), 0.099f, 1e-4f);
  EXPECT_EQ(mixer.sounding_voices(), 1u);
}

TEST_F(MixerTest, AVoiceThatEndedInTheCallbackIsNotReplayedByALateSnapshot) {
  mixer.submit({state(0.85f)});
  render();
  render();  // ran past the end at 1.0 s
  EXPECT_EQ(mixer.sounding_voices(), 0u);
  mixer.submit({state(0.96f)});
  EXPECT_EQ(render(), 0.0f);
  EXPECT_EQ(mixer.sounding_voices(), 0u);
}

TEST_F(MixerTest, VoicesLeavingTheSnapshotFadeOutWithinABlock) {
  mixer.submit({state(0, 0.8f), {8, tone, 0, 0.8f, 1, false, true}});
  EXPECT_FLOAT_EQ(render(), 0.8f);  // two voices of 0.4
  mixer.submit({});
  mixer.render(block);
  EXPECT_GT(block.front(), 0.75f);
  EXPECT_FLOAT_EQ(block.back(), 0.0f);
  EXPECT_EQ(render(), 0.0f);
  EXPECT_EQ(mixer.sounding_voices(), 0u);
}

TEST_F(MixerTest, LoudMixesAreLimitedUnderFullScaleAndTwoOneShotsOfOneClipBothPlay) {
  VoiceState shot{9, tone, 0, 1, 1, false, true};
  VoiceState later = shot;
  later.position = 0.5f;
  mixer.submit({shot, later, state(0)});
  EXPECT_FLOAT_EQ(render(), SoftLimiter::kCeiling);  // 1.5 turned down
  shot.position = 0.1f;
  later.position = 0.6f;
  mixer.submit({shot, later});
  render();
  EXPECT_EQ(mixer.sounding_voices(), 2u);
}

}  // namespace
