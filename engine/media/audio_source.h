#pragma once
// Audio sources: play clips on an object. Headless model: a source tracks which
// voices play and where they are; the SDL mixer reads audible_voices() and makes
// the sound.
//
// Time: voices advance by the frame's unscaled delta times pitch, in update(), so
// a paused game (time scale 0) still plays its menu sounds. While
// AudioListener::pause is set nothing advances. A pitch of 0 or less holds the
// position. A non-looping voice ends once its position reaches the clip length,
// i.e. after length / pitch real seconds; a looping one wraps around.
//
// The main voice: play() starts `clip` from 0 (restarting it if it played);
// stop() ends it and every one-shot of the source, and puts time() back to 0.
// is_playing() is about the main voice only.
//
// One-shots: play_one_shot(clip, scale) starts an extra voice that never loops,
// does not touch `clip` or time(), and plays at volume * scale. Several may
// overlap. They follow the source's current pitch and volume.
//
// play_on_awake starts `clip` when the source is enabled. A source added to an
// active object is enabled inside add(), before its fields can be set; for that
// case the flag is also honoured in start(), at the beginning of the next frame.
// Disabling the source or its object stops it (as stop()).
//
// Placing: a source with spatial_blend 0 (the default) sounds at its own level
// in both ears, as the interface, the music and the player's own car do. At 1
// it is heard from where its object stands, by the active listener: its level
// falls as min_distance / distance beyond min_distance (and no further past
// max_distance), and it pans between the ears by the side of the listener it
// is on, at equal power, so a car passing from left to right sweeps across
// without a dip in the middle. Values between mix the two.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/audio_clip.h"

namespace eng {

class World;

class AudioSource : public Component {
  KB_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1, clamped where used
  float pitch = 1;
  bool loop = false;
  bool play_on_awake = true;
  float spatial_blend = 0;   // 0 at its own level in both ears, 1 placed in the world
  float min_distance = 8;    // metres heard at full level
  float max_distance = 200;  // metres past which it grows no quieter

  void play();
  void stop();
  void play_one_shot(std::shared_ptr<AudioClip> one_shot, float volume_scale = 1);
  bool is_playing() const { return playing_; }
  // Position of the main voice in clip seconds.
  float time() const { return time_; }
  // Seeks the main voice; clamped to 0..clip length.
  void set_time(float seconds);
  int one_shots_playing() const { return static_cast<int>(one_shots_.size()); }

  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float position = 0;
    float volume_scale = 1;
  };
  const std::vector<OneShot>& one_shots() const { return one_shots_; }

  static void register_operations(OperationTable& ops);

 protected:
  void on_enable() override;
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  void advance(float seconds);

  bool playing_ = false;
  bool auto_played_ = false;  // play_on_awake already honoured since the last enable
  float time_ = 0;
  std::vector<OneShot> one_shots_;
};

// What the mixer plays this frame: one entry per playing voice of every active,
// enabled source of the world, in component order, main voice before one-shots.
// Empty while AudioListener::pause is set or no listener is active and enabled.
// A voice at volume 0 is listed (it keeps its place in the clip). Distance is
// part of the volume; pan is -1 (left ear only) .. 0 (both) .. 1 (right only).
struct AudibleVoice {
  Ref<AudioSource> source;
  std::shared_ptr<const AudioClip> clip;
  float position = 0;  // seconds into the clip
  float volume = 0;    // source volume x one-shot scale x listener volume, each clamped to 0..1
  float pitch = 1;
  bool loop = false;
  bool one_shot = false;
  float pan = 0;
};
std::vector<AudibleVoice> audible_voices(const World& world);

}  // namespace eng
