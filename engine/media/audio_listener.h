#pragma once
// The audio listener: the ears of the scene. A scene keeps exactly one enabled
// (the driving camera's, or the interface's while a menu is shown); with none
// active and enabled nothing is audible, though sources keep playing. Placed
// sources (audio_source.h) are heard from the listener's position, its right
// hand being the right ear.
//
// The statics are process-wide:
//   volume  master volume 0..1 (values outside are clamped where used);
//   pause   while true every source holds its position: nothing is audible and
//           no clip advances or ends.
#include "engine/core/component.h"

namespace eng {

class World;

class AudioListener : public Component {
  KB_COMPONENT(AudioListener)
 public:
  static inline float volume = 1;
  static inline bool pause = false;

  // Whether `world` has an active, enabled listener.
  static bool any_listening(const World& world);
  // The first active, enabled listener of `world`: where placed sounds are
  // heard from (nullptr when none listens).
  static const AudioListener* active(const World& world);
};

}  // namespace eng
