#include "game/online/race_cards.h"

#include "game/online/player_data.h"

namespace game {

// The lobby's card holder keeps both slots in its statics, which outlive it.
RaceCard race_card(int slot) {
  const bool first = slot != 2;
  RaceCard c;
  c.name = first ? PlayerData::player1name : PlayerData::player2name;
  c.xp = first ? PlayerData::player1xp : PlayerData::player2xp;
  c.photo = first ? PlayerData::photo1player : PlayerData::photo2player;
  c.car = first ? PlayerData::player1car : PlayerData::player2car;
  return c;
}

}  // namespace game
