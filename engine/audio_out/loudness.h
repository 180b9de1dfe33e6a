#pragma once
// Loudness of a recorded mix, measured the way broadcast and game audio are:
// integrated loudness in LUFS (K-weighted, gated: 400 ms blocks every 100 ms,
// blocks under -70 LUFS and then those 10 LU under the mean left out), the
// loudest 400 ms block (momentary maximum) and the sample peak. A mix with no
// block above the absolute gate (silence) reads kSilentLufs.
#include <span>

namespace eng::audio_out {

inline constexpr double kSilentLufs = -200;

struct Loudness {
  double integrated_lufs = kSilentLufs;
  double momentary_max_lufs = kSilentLufs;
  double peak = 0;  // largest |sample|, 1 = full scale
  double peak_dbfs() const;
};

// `interleaved` holds frames of `channels` samples at `rate`; the first two
// channels are weighted 1 (left, right), as are any others.
Loudness measure_loudness(std::span<const float> interleaved, int channels, int rate);

}  // namespace eng::audio_out
