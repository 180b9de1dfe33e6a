/*
 * Carries voice lists from the frame thread to the audio thread and plays them. voice_states
 * builds a list, submit parks it in pending_, and the next render takes it, matches it against
 * playing_, mixes the voices and limits the sum. pending_ is the one member both threads change,
 * so it is touched under handover_; playing_ and the limiter need no lock as long as they stay
 * with the audio thread.
 */
#include "engine/audio_out/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng::audio_out {

namespace {

// Generation 3 and index 5 give 0x300000005, so ids that share an index but differ in generation
// get different keys.
std::uint64_t source_key(SlotId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

// Distance between two clip positions, measured around the seam for loops.
double position_distance(double a, double b, double length, bool loop) {
  double d = std::abs(a - b);
  if (loop && length > 0) {
    // In a 2 s loop, 1.98 and 0.03 are 1.95 apart directly but 0.05 across the seam, which is
    // close enough to match.
    d = std::fmod(d, length);
    d = std::min(d, length - d);
  }
  return d;
}

bool same_voice(const VoiceState& a, const VoiceState& b) {
  return a.source == b.source && a.clip == b.clip && a.one_shot == b.one_shot;
}

}  // namespace

std::vector<VoiceState> voice_states(const std::vector<AudibleVoice>& voices) {
  std::vector<VoiceState> out;
  out.reserve(voices.size());
  for (const AudibleVoice& v : voices) {
    // Entries without a clip are dropped because find_match reads the clip's length.
    if (!v.clip) continue;
    v.clip->ready();  // a clip made on first play is made here, on the main thread
    out.push_back({source_key(v.source.id()), v.clip, v.position, v.volume, v.pitch, v.loop, v.one_shot, v.pan});
  }
  return out;
}

Mixer::Mixer(int output_rate, int channels) : rate_(output_rate), channels_(channels), limiter_(output_rate) {}

void Mixer::submit(std::vector<VoiceState> voices) {
  // Allocated before the lock is taken, so the audio thread never waits for the allocation.
  auto next = std::make_unique<std::vector<VoiceState>>(std::move(voices));
  std::unique_ptr<std::vector<VoiceState>> old;
  {
    std::lock_guard lock(handover_);
    old = std::move(pending_);
    pending_ = std::move(next);
  }
  // `old` (an unplayed snapshot) is freed here, outside the lock.
}

void Mixer::take_snapshot() {
  std::unique_ptr<std::vector<VoiceState>> snapshot;
  {
    std::lock_guard lock(handover_);
    snapshot = std::move(pending_);
  }
  // Null means nothing was submitted since the last block, and the voices play on. An empty list
  // is different: it fades them all out.
  if (snapshot) reconcile(*snapshot);
}

int Mixer::find_match(const VoiceState& wanted, const std::vector<bool>& taken) const {
  int best = -1;
  double best_distance = kSyncTolerance;
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    const Playing& p = playing_[i];
    // Skipping taken entries lets two one-shots of the same source and clip pair with two separate
    // playing voices.
    if (taken[i] || p.releasing || !same_voice(p.key, wanted)) continue;
    const double d = position_distance(p.voice.position, wanted.position, wanted.clip->length, wanted.loop);
    if (d <= best_distance) {
      best = static_cast<int>(i);
      best_distance = d;
    }
  }
  return best;
}

void Mixer::reconcile(const std::vector<VoiceState>& snapshot) {
  std::vector<bool> taken(playing_.size(), false);
  std::vector<Playing> next;
  next.reserve(snapshot.size() + playing_.size());
  for (const VoiceState& wanted : snapshot) {
    const int match = find_match(wanted, taken);
    if (match >= 0) {
      taken[static_cast<std::size_t>(match)] = true;
      // The copy keeps its own position, ramp start and finished flag. A voice playing at 1.00 s
      // and listed at 1.06 s goes on from 1.00; listed at 1.30 s it finds no match, so a new voice
      // starts there while the old one fades.
      Playing kept = playing_[static_cast<std::size_t>(match)];
      kept.key = wanted;
      kept.voice.volume = wanted.volume;
      kept.voice.pitch = wanted.pitch;
      kept.voice.loop = wanted.loop;
      kept.voice.pan = wanted.pan;
      next.push_back(std::move(kept));
      continue;
    }
    // current_pan starts equal to pan, so a new voice does not sweep in from the centre.
    MixVoice voice{wanted.clip, wanted.position, wanted.volume, wanted.pitch, wanted.loop,
                   false,       wanted.volume,   wanted.pan,    wanted.pan};
    // Joining a clip part-way (a resumed pause) fades in instead of clicking.
    if (wanted.position > 0.01f) voice.current_volume = 0;
    next.push_back({wanted, std::move(voice), false});
  }
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    if (taken[i] || playing_[i].releasing || playing_[i].voice.finished) continue;
    Playing leaving = playing_[i];
    leaving.releasing = true;
    // A target of 0 makes the next mix_voice ramp down from the current volume.
    leaving.voice.volume = 0;
    next.push_back(std::move(leaving));
  }
  playing_ = std::move(next);
}

void Mixer::render(std::span<float> out) {
  take_snapshot();
  std::fill(out.begin(), out.end(), 0.0f);
  for (Playing& p : playing_) mix_voice(p.voice, out, channels_, rate_);
  // A released voice has faded to 0 within this block.
  std::erase_if(playing_, [](const Playing& p) { return p.releasing; });
  // Runs even when no voice is left, so the gain also recovers during silence.
  limiter_.process(out, channels_);
}

std::size_t Mixer::sounding_voices() const {
  return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(),
                                                [](const Playing& p) { return !p.releasing && !p.voice.finished; }));
}

}  // namespace eng::audio_out
