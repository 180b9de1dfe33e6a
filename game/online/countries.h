#pragma once
// The countries a player's card can name: the two-letter codes the game's art
// draws a flag for, each with its English name.
#include <string>
#include <string_view>

namespace game::online {

// The name of a code (either case); "" for a code the game has no flag for.
std::string_view country_name(std::string_view code);
// The code's place in the art's list of flags; -1 for an unknown code.
int flag_index(std::string_view code);

}  // namespace game::online
