/*
 * Sets the race music's volume from the stored music level and the driven car's engine loudness:
 * start reads the level once, and update moves the source part of the way toward the volume ducked
 * gives.
 */
#include "game/menu/race_music.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/menu/setting.h"

namespace game {

float RaceMusic::ducked(float music_level, float engine_volume) {
  // 4 dB down is a factor of about 0.63, so level 0.2 under a full engine becomes about 0.126.
  const float duck = std::pow(10.0f, -kEngineDuckDb / 20);
  return music_level * (1 + (duck - 1) * std::clamp(engine_volume, 0.0f, 1.0f));
}

void RaceMusic::start() {
  level_ = stored_level(pref_keys::music, kDefaultMusicLevel);
  if (eng::AudioSource* s = music.get()) s->volume = level_;
}

void RaceMusic::update() {
  eng::AudioSource* s = music.get();
  if (!s) return;
  const eng::CarController* car = eng::PlayerCarRegistry::current();
  const float engine = car ? car->engine_sound_volume() / std::max(0.01f, car->max_engine_sound_volume) : 0.0f;
  const float target = ducked(level_, car ? engine : 0.0f);
  // Capped at 1, so a frame longer than 0.4 seconds lands on the target instead of overshooting.
  const float follow = std::min(1.0f, world().time().unscaled_delta_time / kDuckSeconds);
  s->volume += (target - s->volume) * follow;
}

}  // namespace game
