/*
 * Applies payouts, stakes and race statistics to the profile by reading a key, adding and writing
 * it back. take_stake does not check the balance, so a caller asks stake_covered first.
 */
#include "game/progression/payouts.h"

#include <string_view>

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {

void add_int(std::string_view key, int amount) { eng::prefs().set_int(key, eng::prefs().get_int(key) + amount); }

}  // namespace

void pay(const Payout& payout) {
  add_int(pref_keys::gold, payout.gold);
  add_int(pref_keys::xp, payout.xp);
  add_int(pref_keys::cash, payout.cash);
  if (payout.fuel != 0) add_int(pref_keys::fuel_points, payout.fuel);  // a race without fuel leaves the key alone
}

void record_race_started() { add_int(pref_keys::gameplayed, 1); }

void record_race_result(bool won) {
  eng::PrefStore& p = eng::prefs();
  if (won) {
    add_int(pref_keys::wonstreak, 1);
    add_int(pref_keys::wongames, 1);
  } else {
    // A loss ends the streak but leaves "wongames" as it was.
    p.set_int(pref_keys::wonstreak, 0);
  }
  p.set_int(pref_keys::iswinner, won ? 1 : 0);
  p.set_int(pref_keys::islooser, won ? 0 : 1);
}

// Equality counts: 500 cash covers a stake of 500, and taking it leaves 0.
bool stake_covered() { return eng::prefs().get_int(pref_keys::cash) >= eng::prefs().get_int(pref_keys::mybet); }

void take_stake() { add_int(pref_keys::cash, -eng::prefs().get_int(pref_keys::mybet)); }

}  // namespace game
