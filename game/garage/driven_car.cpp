/*
 * A car published in this process is returned as it stands; a stored one must pass the range test
 * before ownership is looked up.
 */
#include "game/garage/driven_car.h"

#include "engine/prefs/prefs.h"
#include "game/garage/car_templates.h"
#include "game/garage/garage_catalogue.h"
#include "game/profile/pref_keys.h"

namespace game {

int driven_car(int fallback) {
  if (driven_car_detail::chosen) return driven_car_detail::index;
  const int stored = eng::prefs().get_int(pref_keys::carmodels);
  return stored >= 0 && stored < kRosterSize && garage::car_owned(stored) ? stored : fallback;
}

}  // namespace game
