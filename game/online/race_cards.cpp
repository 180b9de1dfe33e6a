#include "game/online/race_cards.h"

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

namespace game {

// The lobby stores both cards as it shows them ("name1", "xp1", "car1no" and
// slot 2's), so the race reads them from there.
RaceCard race_card(int slot) {
  namespace keys = ::pref_keys;
  const bool first = slot != 2;
  RaceCard c;
  c.name = eng::prefs().get_string(first ? keys::name1 : keys::name2);
  c.xp = eng::prefs().get_string(first ? keys::xp1 : keys::xp2);
  c.car = eng::prefs().get_int(first ? keys::car1no : keys::car2no);
  return c;
}

}  // namespace game
