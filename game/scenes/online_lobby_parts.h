#pragma once
// The builders of the online lobby's parts (build index 3), each laying out
// one panel and wiring it to the lobby's controller and card holder.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/online/net_master.h"
#include "game/online/player_data.h"

namespace game::online_lobby {

struct Parts {
  eng::World& world;
  eng::GameObject& canvas;
  Net_Master& lobby;
  PlayerData& cards;
};

eng::GameObject& build_top_bar(Parts& p);
eng::GameObject& build_connecting(Parts& p);
eng::GameObject& build_stakes(Parts& p);
eng::GameObject& build_searching(Parts& p);
// Both cards side by side, the computer's banner and the profile panel.
eng::GameObject& build_cards(Parts& p);
void build_games_service(Parts& p);  // LEADERBOARD and the games-service panel
void build_notices(Parts& p);        // not enough cash, the stake back, no network, loading

}  // namespace game::online_lobby
