#pragma once
// Audio clips: a named sound of a known length. Samples are optional, so game
// logic and tests can use clips of the right length without audio data; the SDL
// mixer plays the samples when there are some (mono floats in -1..1 at
// sample_rate) and silence otherwise. Clips are shared through shared_ptr.
//
// A generated clip can be made on first play (made_on_first_play): its length
// and rate are known from the start, its samples come from the maker the first
// time ready() runs. The sound device calls ready() on the main thread before
// a clip reaches the mixer, so a clip that is never heard (every clip of a
// headless run) is never made.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  using Maker = std::function<std::vector<float>()>;

  std::string name;
  float length = 0;  // seconds
  // Filled by ready() for a clip made on first play: making is a cache fill,
  // so it may happen through a const clip.
  mutable std::vector<float> samples;
  int sample_rate = 0;

  // A clip of `sample_count` samples at `sample_rate` whose samples `make`
  // returns when first needed.
  static std::shared_ptr<AudioClip> made_on_first_play(std::string name, std::size_t sample_count, int sample_rate,
                                                       Maker make) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sample_rate = sample_rate;
    c->length = sample_rate > 0 ? static_cast<float>(sample_count) / static_cast<float>(sample_rate) : 0;
    c->maker = std::move(make);
    return c;
  }
  bool pending() const { return static_cast<bool>(maker); }
  // Makes the samples of a pending clip (once); returns the clip.
  const AudioClip& ready() const {
    if (maker) {
      Maker make = std::move(maker);
      maker = nullptr;
      samples = make();
    }
    return *this;
  }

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

  // What ready() runs once; set by the made_on_first_* factories.
  mutable Maker maker;
};

}  // namespace eng
