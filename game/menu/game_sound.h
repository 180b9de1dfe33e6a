#pragma once
// The player's game-sound level ("gamesound", full level on a profile that has
// never set it) is the master volume of every scene the player drives in: the
// races, the free drive, the online race and the guided drive as well as the
// parking levels. Put on the driving camera, it sets the listener's master
// volume when the scene starts; the main menu puts it back to full, as the
// menu plays its own game-sound source at that level instead.
#include "engine/core/component.h"

namespace game {

class GameSoundLevel : public eng::Component {
  KB_COMPONENT(GameSoundLevel)
 protected:
  void start() override;
};

}  // namespace game
