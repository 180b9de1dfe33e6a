#pragma once
// Audio clips: a named sound of a known length. Samples are optional, so game
// logic and tests can use clips of the right length without audio data; the SDL
// mixer plays the samples when there are some (mono floats in -1..1 at
// sample_rate) and silence otherwise. Clips are shared through shared_ptr.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  std::vector<float> samples;
  int sample_rate = 0;

  static std::shared_ptr<AudioClip> silent(std::string name, float length_seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length_seconds > 0 ? length_seconds : 0;
    return c;
  }
  // Length follows from the sample count; a rate of 0 or less gives length 0.
  static std::shared_ptr<AudioClip> from_samples(std::string name, std::vector<float> samples, int sample_rate) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sample_rate = sample_rate;
    c->length = sample_rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sample_rate) : 0;
    c->samples = std::move(samples);
    return c;
  }
};

}  // namespace eng
