#pragma once
// The race scene's screen: the driving controls (a canvas group, with the
// driving buttons in "controlbuttons"), the clock and the track's name, the
// pause button, the 3-2-1 countdown panel, the win, fail and pause panels, the
// one-time promotions, the two-page driving help ("?") and the notice of a
// lost connection, every button wired to the race manager.
#include <memory>
#include <string>

#include "engine/core/handle.h"

namespace eng {
class GameObject;
struct Sprite;
class World;
}  // namespace eng

namespace game {

class AiManager;

// Builds the canvas and fills the manager's references to it. Returns the
// countdown panel (inactive: the ready announcer shows it).
eng::GameObject& build_race_hud(eng::World& world, AiManager& manager);

// The countdown's pictures: seven-segment "3", "2", "1" on a red plate (steps
// 0 to 2), a chequered flag on a green one (3).
std::shared_ptr<eng::Sprite> countdown_picture(int step);
// The 3-2-1 countdown panel `name` on `canvas`, hidden: its `script321` with
// the pictures, the beeps and the race music `music_clip` (quiet until the
// start), and the start-line figure `starter` when the track has one.
eng::GameObject& countdown_panel(eng::World& world, eng::GameObject& canvas, const std::string& name,
                                 const std::string& music_clip, const eng::Ref<eng::GameObject>& starter);
// GAS, BRAKE and HAND bottom right, the arrows bottom left, as in the free drive,
// and the gear lever on the right (in R, REV stands in for GAS).
void driving_pedals(eng::GameObject& parent);

// The notice of a lost connection (internetpanel), at the top of `canvas`,
// hidden; it does not catch the pointer.
eng::GameObject& internet_notice(eng::GameObject& canvas);

}  // namespace game
