/*
 * Turns clips into output frames and holds their sum under a ceiling. mix_voice adds one voice to
 * what the buffer already holds, so the caller clears it first and voices sum by successive calls;
 * SoftLimiter::process then works in place on the finished sum. Position, volume and pan live in
 * MixVoice and the limiter's gain in SoftLimiter, so both carry on from block to block.
 */
#include "engine/audio_out/mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/math.h"

namespace eng::audio_out {

float sample_at(const AudioClip& clip, double index, bool loop) {
  const auto count = static_cast<std::int64_t>(clip.samples.size());
  if (count == 0 || index < 0) return 0;
  auto i0 = static_cast<std::int64_t>(index);
  const auto frac = static_cast<float>(index - static_cast<double>(i0));
  if (loop) i0 %= count;
  if (i0 >= count) return 0;
  std::int64_t i1 = i0 + 1;
  float next = 0;
  // Without a loop the last sample blends towards 0; with one it blends towards the first sample.
  if (i1 < count) {
    next = clip.samples[static_cast<std::size_t>(i1)];
  } else if (loop) {
    next = clip.samples[0];
  }
  const float here = clip.samples[static_cast<std::size_t>(i0)];
  return here + (next - here) * frac;
}

void mix_voice(MixVoice& voice, std::span<float> out, int channels, int output_rate) {
  if (!voice.clip || voice.finished || channels <= 0 || output_rate <= 0) return;
  const AudioClip& clip = *voice.clip;
  const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
  const float from = voice.current_volume;
  const float to = voice.volume;
  // Stored before the early return for pitch, so volume changes made while a voice is held are not
  // ramped when it resumes.
  voice.current_volume = to;
  const PanGains pan_from = pan_gains(voice.current_pan);
  const PanGains pan_to = pan_gains(voice.pan);
  voice.current_pan = voice.pan;
  if (voice.pitch <= 0 || frames == 0) return;
  const double length = clip.length;
  const double step = static_cast<double>(voice.pitch) / output_rate;  // clip seconds per frame
  const double rate = clip.sample_rate > 0 ? clip.sample_rate : 0;
  const bool audible = rate > 0 && !clip.samples.empty();
  for (std::size_t f = 0; f < frames; ++f) {
    if (voice.position >= length) {
      if (!voice.loop || length <= 0) {
        voice.finished = true;
        return;
      }
      // fmod keeps the overshoot: 2.01 s in a 2 s loop goes on at 0.01 s.
      voice.position = std::fmod(voice.position, length);
    }
    if (audible) {
      // Counting from f + 1 lands the last frame on the target, which is where the next block's
      // ramp starts.
      const float ramp = (static_cast<float>(f) + 1) / static_cast<float>(frames);
      const float value = sample_at(clip, voice.position * rate, voice.loop) * (from + (to - from) * ramp);
      float* frame = out.data() + f * static_cast<std::size_t>(channels);
      if (channels >= 2) {
        frame[0] += value * (pan_from.left + (pan_to.left - pan_from.left) * ramp);
        frame[1] += value * (pan_from.right + (pan_to.right - pan_from.right) * ramp);
        for (int c = 2; c < channels; ++c) frame[c] += value;
      } else {
        frame[0] += value;
      }
    }
    voice.position += step;
  }
  if (!voice.loop && voice.position >= length) voice.finished = true;
}

PanGains pan_gains(float pan) {
  // The squared gains sum to 2 at any pan: 0 gives pi/4 and 1 on both sides, -1 gives about 1.414
  // left and 0 right.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * (kPi / 4);
  return {std::cos(angle) * std::numbers::sqrt2_v<float>, std::sin(angle) * std::numbers::sqrt2_v<float>};
}

// At 48000 Hz and 0.12 s, the gain's distance from 1 shrinks to about 37% in 5760 frames.
SoftLimiter::SoftLimiter(int rate, float release_seconds)
    : release_(1 - std::exp(-1 / (std::max(1, rate) * std::max(0.001f, release_seconds)))) {}

void SoftLimiter::process(std::span<float> out, int channels) {
  if (channels <= 0) return;
  const auto n = static_cast<std::size_t>(channels);
  for (std::size_t f = 0; f + n <= out.size(); f += n) {
    float peak = 0;
    for (std::size_t c = 0; c < n; ++c) peak = std::max(peak, std::fabs(out[f + c]));
    // Recovery comes before the ceiling test, so the gain tested is the one applied. From a gain
    // of 1, a peak of 1.782 sets it to 0.5.
    gain_ += (1 - gain_) * release_;
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    for (std::size_t c = 0; c < n; ++c) out[f + c] *= gain_;
  }
}

}  // namespace eng::audio_out
