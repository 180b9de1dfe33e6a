/*
 * Keeps the playback positions of audio sources and turns them into a list of voices to be heard.
 * Each source's update() moves its main clip and its one-shots on; audible_voices() then reads
 * those positions and combines them with the source's volume, the master volume and its place
 * relative to the active listener. Pausing stops both halves, while a missing listener only
 * empties the list and the positions run on.
 */
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// Moves a position on by `seconds`; returns false when a non-looping voice ended.
bool advance_position(float& position, float length, float seconds, bool loop) {
  position += seconds;
  if (position < length) return true;
  if (!loop) return false;
  // Keeps the overshoot so a loop stays in step: 1.9 + 0.3 in a 2 second clip goes on at 0.2. A
  // zero length is handled apart because fmod by zero gives no usable number.
  position = length > 0 ? std::fmod(position, length) : 0;
  return true;
}

// Where a source is heard from the listener: its distance gain and its pan.
struct Placement {
  float gain = 1;
  float pan = 0;
};

Placement place(const AudioSource& s, const Transform* ears) {
  const float blend = clamp01(s.spatial_blend);
  if (blend <= 0 || !ears) return {};
  const Vec3 offset = s.game_object().transform().position() - ears->position();
  const float d = offset.length();
  const float near = std::max(0.01f, s.min_distance);
  const float far = std::max(near, s.max_distance);
  // Full gain up to the near distance, then inverse to distance: near 2 and d 8 give 0.25. Past
  // the far distance the gain stays at near / far instead of fading to silence.
  const float gain = near / std::clamp(d, near, far);
  // Within a metre the side is not heard: a sound at the ears is in the middle.
  const float side = d > 1 ? dot(offset * (1 / d), ears->right()) : 0;
  // Blends from the unplaced gain of 1: a gain of 0.25 at half blend gives 0.625.
  return {1 + (gain - 1) * blend, std::clamp(side, -1.0f, 1.0f) * blend};
}

}  // namespace

bool AudioListener::any_listening(const World& world) { return active(world) != nullptr; }

const AudioListener* AudioListener::active(const World& world) {
  for (AudioListener* l : world.find_all<AudioListener>()) {
    if (l->is_active_and_enabled()) return l;
  }
  return nullptr;
}

void AudioSource::register_operations(OperationTable& ops) {
  ops.add("play", &AudioSource::play);
  ops.add("stop", &AudioSource::stop);
}

void AudioSource::play() {
  time_ = 0;
  playing_ = clip != nullptr;
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0;
  one_shots_.clear();
}

void AudioSource::play_one_shot(std::shared_ptr<AudioClip> one_shot, float volume_scale) {
  if (!one_shot) {
    log::error("play_one_shot on \"{}\" without a clip", game_object().name());
    return;
  }
  one_shots_.push_back({std::move(one_shot), 0, volume_scale});
}

void AudioSource::set_time(float seconds) {
  const float length = clip ? clip->length : 0;
  time_ = std::clamp(seconds, 0.0f, length);
}

void AudioSource::on_enable() {
  auto_played_ = false;
  if (play_on_awake && clip) {
    play();
    auto_played_ = true;
  }
}

void AudioSource::start() {
  // Covers a clip assigned after on_enable() ran without one; the playing_ test keeps a sound
  // already started from jumping back to 0.
  if (play_on_awake && !auto_played_ && !playing_ && clip) play();
  auto_played_ = true;
}

void AudioSource::on_disable() { stop(); }

void AudioSource::update() {
  if (AudioListener::pause || pitch <= 0) return;
  advance(world().time().unscaled_delta_time * pitch);
}

void AudioSource::advance(float seconds) {
  if (playing_) {
    if (!clip) {
      playing_ = false;
    } else if (!advance_position(time_, clip->length, seconds, loop)) {
      playing_ = false;
      time_ = 0;
    }
  }
  // The test also moves each one-shot on, which works because erase_if applies it once per
  // element.
  std::erase_if(one_shots_,
                [seconds](OneShot& s) { return !advance_position(s.position, s.clip->length, seconds, false); });
}

std::vector<AudibleVoice> audible_voices(const World& world) {
  std::vector<AudibleVoice> voices;
  const AudioListener* listener = AudioListener::active(world);
  if (AudioListener::pause || !listener) return voices;
  const Transform& ears = listener->game_object().transform();
  const float master = clamp01(AudioListener::volume);
  for (AudioSource* s : world.find_all<AudioSource>()) {
    if (!s->is_active_and_enabled()) continue;
    const Placement at = place(*s, &ears);
    const float base = clamp01(s->volume) * master * at.gain;
    // The main clip and the one-shots are listed separately, so one source can give several voices
    // that share its pitch and pan.
    if (s->is_playing())
      voices.push_back({Ref<AudioSource>(s), s->clip, s->time(), base, s->pitch, s->loop, false, at.pan});
    for (const AudioSource::OneShot& o : s->one_shots()) {
      voices.push_back(
          {Ref<AudioSource>(s), o.clip, o.position, base * clamp01(o.volume_scale), s->pitch, false, true, at.pan});
    }
  }
  return voices;
}

}  // namespace eng
