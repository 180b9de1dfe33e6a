/*
 * Adds voices into an interleaved float buffer. mix_voice adds to what the buffer already holds,
 * so it must be initialised first, and clamp_samples belongs after the last voice.
 */
#include "engine/audio_out/mix.h"

#include <algorithm>
#include <cmath>

namespace eng::audio_out {

// Interpolates linearly between neighbours. For samples {0.2, 1} and index 1.25, a loop blends
// towards the first sample and gives 0.8; otherwise it blends towards silence and gives 0.75.
float sample_at(const AudioClip& clip, double index, bool loop) {
  const auto count = static_cast<std::int64_t>(clip.samples.size());
  if (count == 0 || index < 0) return 0;
  auto i0 = static_cast<std::int64_t>(index);
  const auto frac = static_cast<float>(index - static_cast<double>(i0));
  if (loop) i0 %= count;
  if (i0 >= count) return 0;
  std::int64_t i1 = i0 + 1;
  float next = 0;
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
  // Stored before the early return, so a voice held at pitch 0 still takes on the new volume.
  voice.current_volume = to;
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
      voice.position = std::fmod(voice.position, length);
    }
    if (audible) {
      // Ramps the volume to avoid a click: from 0 to 1 over four frames gives 0.25, 0.5, 0.75, 1.
      const float gain = from + (to - from) * (static_cast<float>(f) + 1) / static_cast<float>(frames);
      const float value = sample_at(clip, voice.position * rate, voice.loop) * gain;
      float* frame = out.data() + f * static_cast<std::size_t>(channels);
      for (int c = 0; c < channels; ++c) frame[c] += value;
    }
    // Advances even without audible samples, so such a voice still finishes on time.
    voice.position += step;
  }
  if (!voice.loop && voice.position >= length) voice.finished = true;
}

void clamp_samples(std::span<float> out) {
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace eng::audio_out
