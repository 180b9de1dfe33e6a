/*
 * Turns the last named reward into a payment. Plain sums are added to the preference store here,
 * while other kinds go to the object published to receive them, if there is one. Without it, fuel
 * and free cash are still paid directly, and the remaining kinds only leave a log line.
 */
#include "game/ads/reward.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/ads/reward_payees.h"
#include "game/analytics/analytics_events.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {

void add_to(std::string_view key, int amount) {
  eng::PrefStore& store = eng::prefs();
  store.set_int(key, store.get_int(key) + amount);
}

void pay_fuel() {
  // A published display takes over the whole payment, so nothing is stored here as well.
  if (FuelRewardPayee* display = published<FuelRewardPayee>::get()) {
    display->ad_fuel_result();
    return;
  }
  // Fuel needs no gauge to be paid; the display starts a profile at 100.
  eng::PrefStore& store = eng::prefs();
  // With no stored value the result is 100 + 20 = 120; a stored 35 becomes 55.
  const int fuel = store.has_key(pref_keys::fuel_points) ? store.get_int(pref_keys::fuel_points) : 100;
  store.set_int(pref_keys::fuel_points, fuel + kFuelReward);
}

void skipped(std::string_view reward, std::string_view payee) {
  eng::log::info("reward {} not paid: the {} is not on screen", reward, payee);
}

}  // namespace

void pay_free_cash() {
  add_to(pref_keys::cash, kFreeCash);
  events::freecash_success();
}

void pay_reward(AdsManager& scheduler) {
  const rewarde_type kind = AdsManager::last_reward;
  eng::PrefStore& store = eng::prefs();
  // This kind and betreturn are paid before the switch, where they fall to default and are not
  // paid twice.
  if (kind == rewarde_type::doublecashwin) {
    // With 1000 in cash and a prize of 250, cash becomes 1250.
    add_to(pref_keys::cash, store.get_int(pref_keys::myprize));
    add_to(pref_keys::xp, 100);
    add_to(pref_keys::gold, 5);
    scheduler.updatecash = true;
  }
  if (kind == rewarde_type::betreturn) {
    add_to(pref_keys::cash, store.get_int(pref_keys::mybet));
    scheduler.updatecash = true;
  }
  switch (kind) {
    case rewarde_type::fuel_addition: pay_fuel(); break;
    case rewarde_type::paints:
      if (auto* shop = published<PaintRewardPayee>::get())
        shop->paint_set_on_rewarded_ad();
      else
        skipped("paints", "paint shop");
      break;
    case rewarde_type::cash_on_complete:
      if (auto* level = published<CollisionCountSource>::get()) {
        // A clean run pays 300, one collision 200, and three pay 0.
        add_to(pref_keys::cash, 100 * (3 - level->collision_count()));
        scheduler.updatecash = true;
      } else {
        skipped("cash_on_complete", "level run");
      }
      break;
    case rewarde_type::car_reward:
      if (auto* garage = published<CarRewardPayee>::get())
        garage->reward_of_car();
      else
        skipped("car_reward", "garage");
      break;
    case rewarde_type::freecredit:
      if (auto* menu = published<FreeCashRewardPayee>::get())
        menu->free_cash_ad_reward();
      else
        pay_free_cash();
      // Raised on both paths, whether the menu or the direct payout handled it.
      scheduler.updatecash = true;
      break;
    default: break;
  }
}

}  // namespace game
