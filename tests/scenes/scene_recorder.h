#pragma once
// Records what a player hears from a world, in process: after each frame the
// world's audible voices go to the same mixer the sound device runs, which
// renders that frame's share of 48 kHz stereo, so the recording is the game's
// output sample for sample, limiter included, without a device or a clock.
#include <cmath>
#include <vector>

#include "engine/audio_out/loudness.h"
#include "engine/audio_out/mixer.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"

namespace test {

class SceneRecorder {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  // One frame of `dt` seconds: tick the world, then mix what it plays.
  void tick(eng::World& world, double dt) {
    world.tick(dt);
    mixer_.submit(eng::audio_out::voice_states(eng::audible_voices(world)));
    owed_ += dt * kRate;
    const auto frames = static_cast<std::size_t>(owed_);
    owed_ -= static_cast<double>(frames);
    const std::size_t at = samples_.size();
    samples_.resize(at + frames * kChannels);
    mixer_.render(std::span<float>(samples_).subspan(at));
  }
  void run(eng::World& world, double seconds, double dt = 1.0 / 60) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) tick(world, dt);
  }
  // Drops what was recorded so far (a scene's start-up, a screen left behind).
  void clear() { samples_.clear(); }

  const std::vector<float>& samples() const { return samples_; }
  eng::audio_out::Loudness loudness() const { return eng::audio_out::measure_loudness(samples_, kChannels, kRate); }
  // Mean square of one channel (0 left, 1 right).
  double energy(int channel) const {
    double sum = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples_.size(); i += kChannels)
      sum += static_cast<double>(samples_[i]) * samples_[i];
    return samples_.empty() ? 0 : sum / static_cast<double>(samples_.size() / kChannels);
  }

 private:
  eng::audio_out::Mixer mixer_{kRate, kChannels};
  std::vector<float> samples_;
  double owed_ = 0;
};

}  // namespace test
