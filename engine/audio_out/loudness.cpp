/*
 * Measures one finished buffer in a single call. Each channel runs through two filters in series,
 * its squares are added into 100 ms steps, and four neighbouring steps make one overlapping 400 ms
 * block. The block energies give the momentary maximum and, through two gates, the integrated
 * figure, while the peak comes from the unfiltered samples. No filter state outlives a call.
 */
#include "engine/audio_out/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng::audio_out {

namespace {

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double run(double x) {
    const double y = b0 * x + z1;
    // z1 needs the old z2, so it is updated before z2 is overwritten.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the K-weighting filter at any rate: a high shelf of about
// +4 dB above 1.7 kHz (the head) and a high-pass at 38 Hz.
Biquad head_shelf(int rate) {
  const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
  const double q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
          (1 - k / q + k * k) / a0};
}

Biquad low_cut(int rate) {
  const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
  const double q = 0.5003270373238773;
  const double a0 = 1 + k / q + k * k;
  // The numerator sums to 0, so a constant offset in the recording adds nothing once the filter
  // has settled.
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs_of(double mean_square) { return mean_square > 0 ? -0.691 + 10 * std::log10(mean_square) : kSilentLufs; }

// Sum over channels of the K-weighted squares, per 100 ms step.
std::vector<double> step_energies(std::span<const float> interleaved, int channels, int rate, std::size_t step) {
  const auto n = static_cast<std::size_t>(channels);
  const std::size_t frames = interleaved.size() / n;
  std::vector<double> steps(frames / step, 0.0);
  for (std::size_t c = 0; c < n; ++c) {
    // Fresh filters for each channel keep one channel's history out of the next.
    Biquad shelf = head_shelf(rate);
    Biquad cut = low_cut(rate);
    for (std::size_t f = 0; f < steps.size() * step; ++f) {
      const double y = cut.run(shelf.run(interleaved[f * n + c]));
      steps[f / step] += y * y;
    }
  }
  return steps;
}

}  // namespace

double Loudness::peak_dbfs() const { return peak > 0 ? 20 * std::log10(peak) : kSilentLufs; }

Loudness measure_loudness(std::span<const float> interleaved, int channels, int rate) {
  Loudness out;
  if (channels <= 0 || rate <= 0) return out;
  for (float s : interleaved) out.peak = std::max(out.peak, static_cast<double>(std::fabs(s)));
  const auto step = static_cast<std::size_t>(rate / 10);
  const std::vector<double> steps = step_energies(interleaved, channels, rate, step);
  std::vector<double> blocks;  // mean squares of 400 ms blocks
  // One second at 48000 Hz has 10 steps of 4800 frames and so 7 blocks. Under 400 ms there are
  // none, and both LUFS values stay at kSilentLufs.
  for (std::size_t i = 0; i + 4 <= steps.size(); ++i)
    blocks.push_back((steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) / static_cast<double>(4 * step));
  auto gated_mean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double b : blocks) {
      if (lufs_of(b) > gate) {
        sum += b;
        ++count;
      }
    }
    return count > 0 ? sum / count : 0.0;
  };
  for (double b : blocks) out.momentary_max_lufs = std::max(out.momentary_max_lufs, lufs_of(b));
  const double above_silence = gated_mean(-70);
  if (above_silence <= 0) return out;
  // With blocks of 0.1 and 0.001 the first mean is 0.0505 (-13.7 LUFS), so the gate lands at
  // -23.7, the quieter block (-30.7) drops out and the result is -10.7.
  out.integrated_lufs = lufs_of(gated_mean(lufs_of(above_silence) - 10));
  return out;
}

}  // namespace eng::audio_out
