/*
 * Decides after a won level whether an interstitial is due, from the stored "startcompads" flag
 * and the calling screen's own win counter.
 */
#include "game/ads/win_interstitial.h"

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

namespace game {

bool win_interstitial_due(int level_num, int& wins_since_ad) {
  eng::PrefStore& p = eng::prefs();
  if (level_num == kFirstInterstitialLevel && p.get_int(pref_keys::startcompads) == 0) {
    p.set_int(pref_keys::startcompads, 1);
    return true;
  }
  // The || stops early while the flag is not 1, so those wins are not counted. Afterwards the
  // counter goes 1, 2, and the third win returns true.
  if (p.get_int(pref_keys::startcompads) != 1 || ++wins_since_ad < kWinsPerInterstitial) return false;
  wins_since_ad = 0;
  return true;
}

}  // namespace game
