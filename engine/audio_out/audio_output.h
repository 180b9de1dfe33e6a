#pragma once
// The sound device: an SDL2 audio callback that plays the world's audible voices
// through a Mixer (mixer.h).
//
// open() starts SDL's audio subsystem and a float stereo device; when there is
// no device (no driver, no sound card) it logs one warning and returns false,
// and everything else keeps working silently: submit() is then a no-op. The
// driver is SDL's choice, so SDL_AUDIODRIVER=dummy or disk (with
// SDL_DISKAUDIOFILE) work for tests.
//
// attach(world) hands the world's audible voices (audio_source.h) to the mixer
// in the world's late hook, once per frame; the listener's pause and volume are
// already part of that list, so a paused listener falls silent within one audio
// block and resumes where the sources held.
//
// close() (also run by the destructor) stops the callback, joins SDL's audio
// thread and shuts the subsystem down, so nothing of the device outlives it.
#include <memory>

#include "engine/audio_out/mixer.h"

namespace eng {

class World;

struct AudioOutputSettings {
  int sample_rate = 48000;
  int buffer_frames = 1024;  // per callback; about 21 ms at 48 kHz
};

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open(const AudioOutputSettings& settings = {});
  void close();
  bool is_open() const { return device_ != 0; }
  // The device's real rate once open (0 while closed).
  int sample_rate() const { return mixer_ ? mixer_->output_rate() : 0; }

  // Sends the world's voices to the device now (attach() does it every frame).
  void submit(const World& world);
  // Submits in `world`'s late hook until detach(), close() or destruction.
  void attach(World& world);
  void detach();

 private:
  static void callback(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  bool subsystem_started_ = false;
  std::unique_ptr<audio_out::Mixer> mixer_;
  World* attached_ = nullptr;
  int hook_ = 0;
};

}  // namespace eng
