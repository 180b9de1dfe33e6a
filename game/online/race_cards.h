#pragma once
// The two players' cards as the race and the result show them: slot 1 is the
// room's creator (player 0), slot 2 the player who joined (player 1).
#include <memory>
#include <string>

namespace eng {
struct Sprite;
}

namespace game {

struct RaceCard {
  std::string name;
  std::string xp;  // the XP total as text, as the card carried it
  std::shared_ptr<eng::Sprite> photo;
  int car = 0;  // roster index
};

// The card of slot 1 or 2 of the current pairing.
RaceCard race_card(int slot);
// The card of a player number (0 → slot 1, 1 → slot 2).
inline RaceCard card_of_player(int number) { return race_card(number == 1 ? 2 : 1); }

}  // namespace game
