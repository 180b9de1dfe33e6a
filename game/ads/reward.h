#pragma once
// What a completed rewarded video pays, by the reward named last
// (AdsManager::last_reward):
//   doublecashwin     "cash" += "myprize", "xp" += 100, "gold" += 5
//   betreturn         "cash" += "mybet"
//   fuel_addition     the fuel display's ad_fuel_result(); without the display
//                     on screen "fuel_points" += 20 all the same
//   paints            the paint shop's paint_set_on_rewarded_ad(); skipped
//                     without the shop
//   cash_on_complete  "cash" += 100 × (3 − collisions of the level run);
//                     skipped without the level run controller
//   car_reward        the garage's reward_of_car(); skipped without the garage
//   freecredit        the main menu's free_cash_ad_reward(), or pay_free_cash()
//                     directly when the menu is not on screen
//   any other kind    nothing
// Cash, gold and XP payouts raise the scheduler's updatecash flag.
namespace game {

class AdsManager;

// AdsManager::GetReward(): pays AdsManager::last_reward; `scheduler` gets the
// updatecash flag.
void pay_reward(AdsManager& scheduler);

// The free-cash payout: "cash" += 150 and "freecash_success _v_1.1". The main
// menu's free_cash_ad_reward() calls this so the payment is the same from
// every screen.
void pay_free_cash();

inline constexpr int kFreeCash = 150;
inline constexpr int kFuelReward = 20;

}  // namespace game
