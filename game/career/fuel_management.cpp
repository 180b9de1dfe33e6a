/*
 * Keeps the menu's fuel bar in step with the stored points, which draw() reads afresh on each
 * call. A reward goes from ad_call_fuel() to ad_fuel_result(), which can be reached through the
 * payee that start() publishes.
 */
#include "game/career/fuel_management.h"

#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/ads/reward.h"
#include "game/profile/pref_keys.h"

namespace game {

void FuelManagement::register_operations(eng::OperationTable& ops) {
  ops.add("ad_call_fuel", &FuelManagement::ad_call_fuel);
  ops.add("ad_fuel_result", &FuelManagement::ad_fuel_result);
  ops.add("draw", &FuelManagement::draw);
}

void FuelManagement::start() {
  instance = this;
  published<FuelRewardPayee>::set(*this);
  // Only a missing key is filled in, so a profile that has run down to 0 stays at 0.
  if (!eng::prefs().has_key(pref_keys::fuel_points)) eng::prefs().set_int(pref_keys::fuel_points, fuel);
  draw();
}

void FuelManagement::on_destroy() { published<FuelRewardPayee>::clear(*this); }

bool fuel_segment_filled(int points, int segment) { return points >= 10 && segment >= 0 && segment < points / 10; }

void FuelManagement::draw() {
  const int points = eng::prefs().get_int(pref_keys::fuel_points);
  for (std::size_t i = 0; i < fuel_filled_img.size(); ++i) {
    eng::Image* segment = fuel_filled_img[i].get();
    // Fills are clamped to 1, so "below n" is "not yet full".
    if (segment && fuel_segment_filled(points, static_cast<int>(i)) && segment->fill_amount() < 1)
      segment->set_fill_amount(1);
  }
}
void FuelManagement::ad_call_fuel() {
  // Named before the video is requested, so the reward is already set when it plays.
  AdsManager::last_reward = rewarde_type::fuel_addition;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
}

void FuelManagement::ad_fuel_result() {
  eng::PrefStore& store = eng::prefs();
  // The total has no ceiling here; draw() stops at the last segment.
  store.set_int(pref_keys::fuel_points, store.get_int(pref_keys::fuel_points) + kFuelReward);
  draw();
}

}  // namespace game
