#pragma once
// The music of a race: its source plays at the player's music level (the
// settings' "music", 0.2 on a new profile), ducked a little under the engine of
// the car driven here, so a player hears both: with the engine at its loudest
// the music sits kEngineDuckDb under its level, with the engine at idle or
// stopped it is back at its level. The level follows the engine smoothly
// (kDuckSeconds), so a blip of throttle does not pump the music.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AudioSource;
}

namespace game {

inline constexpr float kEngineDuckDb = 4;
inline constexpr float kDuckSeconds = 0.4f;

class RaceMusic : public eng::Component {
  KB_COMPONENT(RaceMusic)
 public:
  eng::Ref<eng::AudioSource> music;

  // The music's volume for an engine at `engine_volume` (0..1) of its loudest.
  static float ducked(float music_level, float engine_volume);

 protected:
  void start() override;
  void update() override;

 private:
  float level_ = 0;
};

}  // namespace game
