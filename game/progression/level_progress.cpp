/*
 * Both functions test the stored value first and write only when it passes, so an older level or a
 * total past the cap changes nothing.
 */
#include "game/progression/level_progress.h"

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

namespace game {

bool record_furthest_level(int level_num) {
  eng::PrefStore& p = eng::prefs();
  // Equality passes: with "level1" at 5, level 5 writes again and returns true, while level 4
  // returns false.
  if (level_num < p.get_int(pref_keys::level1)) return false;
  p.set_int(pref_keys::level1, level_num);
  p.set_int(pref_keys::played_n(level_num), 1);
  p.set_int(pref_keys::played_levels, level_num);
  return true;
}

void add_earned_stars(int stars) {
  eng::PrefStore& p = eng::prefs();
  const int earned = p.get_int(pref_keys::earned_stars);
  if (earned <= kEarnedStarsCap) p.set_int(pref_keys::earned_stars, earned + stars);
}

}  // namespace game
