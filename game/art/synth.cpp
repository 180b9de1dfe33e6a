/*
 * Builds sound as mono float samples by adding voices into one buffer and then mastering the sum.
 * Tones take their pitch from a running phase read through a sine table or simple wave formulas,
 * while noise is seeded and low-passed; both are shaped by the same envelope. Voices add up
 * without any bound, so levelling comes after the last voice, and turning the buffer into a clip
 * comes last because it gives the samples away.
 */
#include "game/art/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math.h"
#include "game/art/rng.h"

namespace game::art {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineSteps = 4096;

// One cycle of the sine and a guard entry, for interpolation at the end.
const std::array<float, kSineSteps + 1>& sine_table() {
  static const std::array<float, kSineSteps + 1> table = [] {
    std::array<float, kSineSteps + 1> t{};
    for (int i = 0; i <= kSineSteps; ++i)
      t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineSteps));
    return t;
  }();
  return table;
}

}  // namespace

float sine_cycles(double phase) {
  // Dropping the whole cycles also handles negative phases: -0.25 becomes 0.75, which is step 3072
  // and reads -1.
  const double x = (phase - std::floor(phase)) * kSineSteps;
  const auto i = static_cast<std::size_t>(x);
  const float f = static_cast<float>(x - static_cast<double>(i));
  const auto& t = sine_table();
  return t[i] + (t[i + 1] - t[i]) * f;
}

float wave_value(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::sine: return sine_cycles(p);
    case Wave::triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::square: return p < 0.5 ? 0.7f : -0.7f;
    case Wave::saw: return static_cast<float>(2 * p - 1) * 0.8f;
    // The weights sum to 1, so the three harmonics together stay within -1 to 1.
    case Wave::organ: return 0.6f * sine_cycles(p) + 0.25f * sine_cycles(2 * p) + 0.15f * sine_cycles(3 * p);
  }
  return 0;
}

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880.
float note_hz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

float envelope(float t, float length, float attack, float release) {
  if (t < 0 || t >= length) return 0;
  float e = attack > 0 ? std::min(1.0f, t / attack) : 1;
  const float left = length - t;
  // The fall is squared: halfway through the release the level is 0.25, not 0.5. It multiplies the
  // attack, so the two may overlap in a short note.
  if (release > 0 && left < release) e *= left / release * (left / release);
  return e;
}

std::size_t SoundBuffer::size_for(float seconds) {
  // At least one sample, so wrapping an index by the size never divides by zero.
  return static_cast<std::size_t>(std::max(1.0f, seconds * kClipRate));
}

SoundBuffer::SoundBuffer(float seconds, bool wraps) : samples_(size_for(seconds), 0.0f), wraps_(wraps) {}

void SoundBuffer::tone(float start, float length, float hz, float amplitude, Wave wave, float attack, float release,
                       float end_hz) {
  if (end_hz < 0) end_hz = hz;
  const auto first = static_cast<std::size_t>(std::max(0.0f, start) * kClipRate);
  const auto count = static_cast<std::size_t>(length * kClipRate);
  double phase = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const float t = static_cast<float>(k) / kClipRate;
    const float f = hz + (end_hz - hz) * t / length;
    add(first + k, amplitude * envelope(t, length, attack, release) * wave_value(wave, phase));
    // Summing the phase keeps a glide true. Multiplying the current pitch by t instead would make
    // a 100 to 200 Hz glide end sounding at 300 Hz.
    phase += f / kClipRate;
  }
}

void SoundBuffer::noise(float start, float length, float amplitude, float brightness, std::uint64_t seed, float attack,
                        float release) {
  ArtRng rng(seed);
  const auto first = static_cast<std::size_t>(std::max(0.0f, start) * kClipRate);
  const auto count = static_cast<std::size_t>(length * kClipRate);
  // The lower bound matters: at zero the filter below would never leave 0 and the noise would be
  // silent.
  const float k = std::clamp(brightness, 0.01f, 1.0f);
  float lp = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kClipRate;
    lp += k * (rng.signed_unit() - lp);
    add(first + i, amplitude * envelope(t, length, attack, release) * lp);
  }
}

void SoundBuffer::normalise(float peak) {
  float top = 0;
  for (float s : samples_) top = std::max(top, std::abs(s));
  // A silent buffer stays as it is instead of being divided by almost nothing.
  if (top < 1e-9f) return;
  for (float& s : samples_) s *= peak / top;
}

void SoundBuffer::limit(float drive, float ceiling, float attack, float release) {
  const std::size_t n = samples_.size();
  if (n == 0) return;
  // The gain each sample needs on its own, then eased: forward so a cut
  // recovers over `release`, backward so it starts `attack` ahead of the peak.
  // Each pass only lowers the gain, so no sample passes the ceiling; going
  // round twice carries a loop's end into its start.
  std::vector<float> gain(n);
  for (std::size_t i = 0; i < n; ++i) {
    // With drive 2 and ceiling 0.8, a sample of 0.6 becomes 1.2 and needs a gain of 0.667.
    samples_[i] *= drive;
    const float a = std::abs(samples_[i]);
    gain[i] = a > ceiling ? ceiling / a : 1.0f;
  }
  const float rise = 1.0f - std::exp(-1.0f / (release * kClipRate));
  const float lead = 1.0f - std::exp(-1.0f / (attack * kClipRate));
  const int rounds = wraps_ ? 2 : 1;
  for (int r = 0; r < rounds; ++r) {
    // Running to n inclusive makes the last step carry the gain of sample n - 1 into sample 0, for
    // wrapping buffers only.
    for (std::size_t i = 1; i <= n; ++i) {
      const std::size_t at = i % n, before = i - 1;
      if (at == 0 && !wraps_) break;
      gain[at] = std::min(gain[at], gain[before] + (1.0f - gain[before]) * rise);
    }
  }
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t i = n; i-- > 0;) {
      const std::size_t after = i + 1 == n ? 0 : i + 1;
      if (after == 0 && !wraps_) continue;
      gain[i] = std::min(gain[i], gain[after] + (1.0f - gain[after]) * lead);
    }
  }
  for (std::size_t i = 0; i < n; ++i) samples_[i] *= gain[i];
}

// Callable only on an rvalue, since the samples are moved out. The clamp flattens whatever still
// exceeds full scale.
std::shared_ptr<eng::AudioClip> SoundBuffer::clip(std::string name) && {
  for (float& s : samples_) s = std::clamp(s, -1.0f, 1.0f);
  return eng::AudioClip::from_samples(std::move(name), std::move(samples_), kClipRate);
}

}  // namespace game::art
