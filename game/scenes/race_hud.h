#pragma once
// The race scene's screen: the driving controls (a canvas group, with the
// driving buttons in "controlbuttons"), the clock and the track's name, the
// pause button, the 3-2-1 countdown panel, and the win, fail and pause panels
// and the one-time promotions, every button wired to the race manager.
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class AiManager;

// Builds the canvas and fills the manager's references to it. Returns the
// countdown panel (inactive: the ready announcer shows it).
eng::GameObject& build_race_hud(eng::World& world, AiManager& manager);

}  // namespace game
