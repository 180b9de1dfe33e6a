#pragma once
// The online race's screen: the driving controls, the two drivers' names and
// the LEAVE control, the ready panel, the 3-2-1 countdown (shown once both
// drivers are ready), the "Ran Away" notice, the panel of a win by the
// opponent's leaving, the no-connection notice with its watchdog and the finish
// banner, all wired to the race controller.
namespace eng {
class World;
}

namespace game {

class MultiPlayer_Manager;

void build_online_race_hud(eng::World& world, MultiPlayer_Manager& manager);

}  // namespace game
