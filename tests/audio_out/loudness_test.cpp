// The loudness meter against the figures broadcast meters agree on: a 1 kHz
// tone at a known level, one ear against two, and the gates that keep a quiet
// stretch from pulling a loud mix's reading down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio_out/loudness.h"
#include "engine/core/math.h"

using eng::audio_out::kSilentLufs;
using eng::audio_out::measure_loudness;

namespace {

constexpr int kRate = 48000;

// Stereo seconds of a 1 kHz sine, `left` and `right` its amplitudes.
std::vector<float> tone(double seconds, float left, float right) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
  for (std::size_t f = 0; f < out.size() / 2; ++f) {
    const float s = std::sin(2 * eng::kPi * 1000 * static_cast<float>(f) / kRate);
    out[2 * f] = left * s;
    out[2 * f + 1] = right * s;
  }
  return out;
}

TEST(Loudness, AToneReadsItsLevelInBothEarsAndThreeLuLessInOne) {
  struct Row {
    float left, right;
    double lufs;
  };
  for (Row r : {Row{0.1f, 0.1f, -20.0}, Row{0.1f, 0, -23.0}, Row{1, 1, 0.0}, Row{0.01f, 0.01f, -40.0}}) {
    const auto l = measure_loudness(tone(3, r.left, r.right), 2, kRate);
    EXPECT_NEAR(l.integrated_lufs, r.lufs, 0.2) << r.left << " / " << r.right;
    EXPECT_NEAR(l.momentary_max_lufs, r.lufs, 0.2);
    EXPECT_NEAR(l.peak, std::max(r.left, r.right), 1e-3);
  }
}

TEST(Loudness, SilenceIsBelowEveryGateAndAQuietTailDoesNotCount) {
  const auto silent = measure_loudness(std::vector<float>(2 * kRate * 2, 0.0f), 2, kRate);
  EXPECT_EQ(silent.integrated_lufs, kSilentLufs);
  EXPECT_EQ(silent.peak, 0);

  std::vector<float> mix = tone(4, 0.1f, 0.1f);
  const std::vector<float> tail = tone(4, 0.001f, 0.001f);  // -60 LUFS, under the relative gate
  mix.insert(mix.end(), tail.begin(), tail.end());
  EXPECT_NEAR(measure_loudness(mix, 2, kRate).integrated_lufs, -20.0, 0.3);
}

}  // namespace
