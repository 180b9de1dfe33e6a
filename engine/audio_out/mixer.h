#pragma once
// The mixer between the frame thread and the audio callback.
//
// Each frame the game hands over a snapshot of the voices that should sound
// (submit); the audio callback takes the newest snapshot at the start of its next
// block (render) and keeps the voices it already plays where they are, so the
// sound stays continuous although frames and audio blocks tick at different
// rates. A snapshot voice is the same voice as a playing one when it comes from
// the same source, plays the same clip, is of the same kind (main voice or
// one-shot) and its position is within kSyncTolerance seconds of the playing one
// (around the seam for loops); otherwise it starts at the snapshot's position (a
// restarted or seeked source). Voices missing from a snapshot fade out within
// one block. A non-looping voice that ended in the callback stays ended while
// later snapshots still list it near its end, so a late frame does not replay
// its tail. The mix passes a SoftLimiter (mix.h) on its way out.
//
// Thread safety: submit() may be called from one thread while render() runs on
// another; the hand-over is a pointer swap under a mutex that is held for no
// more than that swap. Everything else belongs to the audio thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio_out/mix.h"
#include "engine/media/audio_source.h"

namespace eng::audio_out {

inline constexpr double kSyncTolerance = 0.1;

// One voice as the frame thread sees it.
struct VoiceState {
  std::uint64_t source = 0;  // identifies the audio source
  std::shared_ptr<const AudioClip> clip;
  float position = 0;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool one_shot = false;
  float pan = 0;
};

std::vector<VoiceState> voice_states(const std::vector<AudibleVoice>& voices);

class Mixer {
 public:
  Mixer(int output_rate, int channels);

  int output_rate() const { return rate_; }
  int channels() const { return channels_; }

  // Frame thread: the voices that should sound from now on.
  void submit(std::vector<VoiceState> voices);

  // Audio thread: overwrites `out` (interleaved frames) with the mix.
  void render(std::span<float> out);

  // Audio thread (or any thread while no render runs): voices still sounding.
  std::size_t sounding_voices() const;

 private:
  struct Playing {
    VoiceState key;
    MixVoice voice;
    bool releasing = false;  // fading out after leaving the snapshot
  };
  void take_snapshot();
  void reconcile(const std::vector<VoiceState>& snapshot);
  int find_match(const VoiceState& wanted, const std::vector<bool>& taken) const;

  int rate_;
  int channels_;
  std::mutex handover_;
  std::unique_ptr<std::vector<VoiceState>> pending_;  // guarded by handover_
  std::vector<Playing> playing_;
  SoftLimiter limiter_;
};

}  // namespace eng::audio_out
