/*
 * Copies the stored game-sound level into the shared listener volume at scene start.
 */
#include "game/menu/game_sound.h"

#include "engine/media/audio_listener.h"
#include "game/menu/setting.h"

namespace game {

void GameSoundLevel::start() {
  eng::AudioListener::volume = stored_level(pref_keys::gamesound, kDefaultGameSoundLevel);
}

}  // namespace game
