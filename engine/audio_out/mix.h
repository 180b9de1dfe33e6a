#pragma once
// The sample maths of the sound output, free of any device: one voice resampled
// into an interleaved float buffer, and the set of voices the audio thread keeps
// playing between two frames.
//
// Positions are seconds into the clip. A voice reads its clip at
// pitch * clip_rate / output_rate clip samples per output frame, interpolating
// linearly between neighbouring samples (across the seam when it loops), so a
// clip recorded at 22050 Hz plays at its own speed on a 48000 Hz device and a
// pitch of 2 plays it an octave up in half the time. A pitch of 0 or less holds
// the position and makes no sound. The mono value is panned at equal power
// between the first two channels (a centred voice is at its own level in each)
// and goes unpanned to any further channel.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/media/audio_clip.h"

namespace eng::audio_out {

struct MixVoice {
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // seconds into the clip
  float volume = 1;     // reached at the end of the next block
  float pitch = 1;
  bool loop = false;
  bool finished = false;     // a non-looping voice that ran past its clip's end
  float current_volume = 1;  // where the volume ramp of the next block starts
  float pan = 0;             // -1 left .. 1 right, reached at the end of the next block
  float current_pan = 0;
};

// Adds `voice` into `out` (frames of `channels` interleaved samples) at
// `output_rate`, ramping the gain linearly from current_volume to volume over the
// block so volume changes do not click. Advances the voice: a non-looping one
// that reaches the end of its clip is marked finished and adds nothing after that.
// A clip without samples (or with a rate of 0) plays as silence of its length.
void mix_voice(MixVoice& voice, std::span<float> out, int channels, int output_rate);

// The clip's sample at a fractional index, interpolated; past the end it reads
// 0, or wraps to the start for a looping voice.
float sample_at(const AudioClip& clip, double index, bool loop);

// The ear gains of a pan of -1 (left) .. 1 (right): equal power, 1 and 1 in
// the middle.
struct PanGains {
  float left = 1;
  float right = 1;
};
PanGains pan_gains(float pan);

// The mix's last stage: a peak limiter linked across channels. Below the
// ceiling a frame passes untouched; a frame that would pass it is turned down
// to the ceiling at once, and the gain then recovers smoothly (release_seconds
// to come back most of the way), so a crash on top of the engine ducks the mix
// for a moment instead of clipping it. No sample ever leaves -ceiling..ceiling.
class SoftLimiter {
 public:
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  explicit SoftLimiter(int rate, float release_seconds = 0.12f);
  void process(std::span<float> out, int channels);
  float gain() const { return gain_; }

 private:
  float release_;  // per-frame step of the gain back towards 1
  float gain_ = 1;
};

}  // namespace eng::audio_out
