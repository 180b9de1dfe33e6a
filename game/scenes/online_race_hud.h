#pragma once
// The online race's screen: the driving controls, the two drivers' names and
// the LEAVE control, the ready panel, the 3-2-1 countdown (shown once both
// drivers are ready), the "Ran Away" notice, the panel of a win by the
// opponent's leaving, the no-connection notice with its watchdog and the finish
// banner, all wired to the race controller; and the WEATHER control, which
// opens a panel over the race (the race goes on: an online race never pauses)
// for the scene to put its TIME & WEATHER row on.
namespace eng {
class CanvasGroup;
class GameObject;
class World;
}  // namespace eng

namespace game {

class MultiPlayer_Manager;

struct OnlineRaceHud {
  eng::GameObject* driving_screen = nullptr;   // what shows while driving; hidden at the finish
  eng::GameObject* weather_panel = nullptr;    // hidden until WEATHER is pressed
  eng::GameObject* controlbuttons = nullptr;   // the on-screen pedals and steering
  eng::CanvasGroup* controls_group = nullptr;  // holds the driving controls
};

OnlineRaceHud build_online_race_hud(eng::World& world, MultiPlayer_Manager& manager);

}  // namespace game
