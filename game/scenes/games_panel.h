#pragma once
// The games-service panel (sign-in, the player's service name and picture,
// the beginner's status, the service's leaderboard and achievement screens),
// as the main menu and the online lobby place it: built hidden on `canvas`,
// its CLOSE left for the screen that holds it to bind.
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace game {

struct GamesPanel {
  eng::GameObject& root;
  eng::Button& close;
};

GamesPanel games_service_panel(eng::GameObject& canvas);

}  // namespace game
