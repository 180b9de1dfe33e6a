#pragma once
// Sound synthesis for the generated clips: mono float buffers at kClipRate, and
// the few building blocks the game's sounds are made of. Notes can wrap around
// the end of a buffer (for music loops that join without a seam).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"

namespace game::art {

inline constexpr int kClipRate = 22050;

enum class Wave { sine, triangle, square, saw, organ };

float wave_value(Wave w, double phase);  // phase in cycles
// sin(2 pi phase) from a table (phase in cycles, any value), within 1e-6 of
// std::sin and several times cheaper per sample.
float sine_cycles(double phase);
float note_hz(int midi_note);

class SoundBuffer {
 public:
  explicit SoundBuffer(float seconds, bool wraps = false);
  // How many samples a buffer of `seconds` holds.
  static std::size_t size_for(float seconds);
  std::size_t size() const { return samples_.size(); }
  float seconds() const { return static_cast<float>(samples_.size()) / kClipRate; }
  float& at(std::size_t i) { return samples_[wraps_ ? i % samples_.size() : i]; }
  void add(std::size_t i, float v) {
    if (wraps_ || i < samples_.size()) at(i) += v;
  }

  // A tone from `start` for `length` seconds, gliding from hz to end_hz, with a
  // linear attack and an exponential-ish release ending at start + length.
  void tone(float start, float length, float hz, float amplitude, Wave wave, float attack = 0.005f,
            float release = 0.05f, float end_hz = -1);
  // Deterministic noise, low-passed by `brightness` (0 dull .. 1 raw), with the
  // same envelope shape as tone().
  void noise(float start, float length, float amplitude, float brightness, std::uint64_t seed, float attack = 0.002f,
             float release = 0.05f);
  // Scales the whole buffer so its peak is `peak`.
  void normalise(float peak);
  // Mastering for a louder buffer at the same peak: scales by `drive`, then
  // turns the gain down smoothly wherever a sample would pass `ceiling`
  // (reaching the cut `attack` seconds early, recovering over `release`), so
  // a drum hit no longer sets the level of the whole track. A wrapping buffer
  // is limited as the loop it is, across its seam.
  void limit(float drive, float ceiling, float attack = 0.003f, float release = 0.08f);
  std::shared_ptr<eng::AudioClip> clip(std::string name) &&;
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::vector<float> samples_;
  bool wraps_;
};

float envelope(float t, float length, float attack, float release);

}  // namespace game::art
