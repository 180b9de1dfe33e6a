/*
 * Plays a world's voices through SDL: submit hands voice states to the mixer, and SDL's callback
 * renders them on its own thread. The callback uses mixer_ without a check, so open creates the
 * mixer before unpausing the device, and close shuts the device before destroying the mixer.
 */
#include "engine/audio_out/audio_output.h"

#include <SDL.h>

#include <span>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {
constexpr int kChannels = 2;
}

AudioOutput::~AudioOutput() { close(); }

bool AudioOutput::open(const AudioOutputSettings& settings) {
  if (is_open()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning("no sound: SDL audio did not start ({}); the game carries on silently", SDL_GetError());
    return false;
  }
  subsystem_started_ = true;
  SDL_AudioSpec want{};
  want.freq = settings.sample_rate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = static_cast<Uint16>(settings.buffer_frames);
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // Only the rate may differ from what was asked: SDL converts the rest.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    log::warning("no sound: no audio device could be opened ({}); the game carries on silently", SDL_GetError());
    // Undoes the subsystem start; device_ is still 0, so no device is closed.
    close();
    return false;
  }
  mixer_ = std::make_unique<audio_out::Mixer>(got.freq, kChannels);
  device_ = device;
  log::info("sound: {} at {} Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", got.freq);
  // SDL opens devices paused, so callbacks begin only here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::close() {
  detach();
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // joins the callback thread
    device_ = 0;
  }
  mixer_.reset();
  if (subsystem_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
  }
}

void AudioOutput::submit(const World& world) {
  if (!mixer_) return;
  mixer_->submit(audio_out::voice_states(audible_voices(world)));
}

void AudioOutput::attach(World& world) {
  detach();
  attached_ = &world;
  hook_ = world.add_hook(Hook::late, [this] {
    if (attached_) submit(*attached_);
  });
}

void AudioOutput::detach() {
  // Calls into the attached world, which must therefore still exist; detach before destroying it.
  if (attached_) attached_->remove_hook(hook_);
  attached_ = nullptr;
  hook_ = 0;
}

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  // SDL counts bytes: 1024 stereo frames arrive as 8192 bytes, which makes 2048 floats.
  std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  output->mixer_->render(out);
}

}  // namespace eng
