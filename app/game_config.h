#pragma once
// The game's own configuration entries: the version, the outside links, the
// ad networks' identifiers and the multiplayer service's settings. Values are
// placeholders until the store and service accounts exist; a packager
// overrides them in config.toml.
#include "engine/app/config.h"

#include <string>
#include <vector>

// Adds the "app", "links", "ads" and "multiplayer" tables.
void add_game_config(eng::ConfigSchema& schema);

// How many store pages of the studio's other games the configuration holds
// ("links.our_games.game_1" onwards).
inline constexpr int our_games_link_count = 3;

// The other games' store links in order: the menu's link 1 is element 0.
std::vector<std::string> our_games_links(const eng::Config& config);
