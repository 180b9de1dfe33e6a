#pragma once
// The free drive's screen: the pedals, arrows and gear lever every race has,
// the camera buttons, MENU, the pause panel (II: the clock stops, the
// TIME & WEATHER slider changes the mood, RESUME or MENU) and "?", a card
// of what the free drive is and how to drive.
#include "engine/core/component.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class DayNightCycle;

// Stops the scene's clock while its object is shown and starts it again when
// it is hidden or goes with its scene.
class FreezeWhileShown : public eng::Component {
  KB_COMPONENT(FreezeWhileShown)
 protected:
  void on_enable() override;
  void on_disable() override;
};

// Builds "Canvas" with the driving controls and the buttons; returns the pause
// panel's card, where the mood slider goes.
eng::GameObject& build_playground_screens(eng::World& world, eng::GameObject& camera);

}  // namespace game
