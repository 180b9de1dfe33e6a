/*
 * Turns game happenings into named events for two analytics services. The level, stake and
 * purchase functions build a name and a value and pass them to first(), second() or both, which
 * absorb the services' exceptions. Stakes and car sales are looked up in small tables, and a value
 * outside them sends nothing. send_call_key() maps text keys onto the same functions, so both
 * routes send identical events.
 */
#include "game/analytics/analytics_events.h"

#include <fmt/format.h>

#include <exception>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "platform/analytics.h"

namespace game::events {
namespace {

// Sending never stops the game: whatever a service does with an event is its own business.
void first(std::string_view name, int level) {
  // Each service has its own try block, so a failure in the first still lets the second event go
  // out.
  try {
    platform::first_analytics().log_event(name, level);
  } catch (const std::exception& e) {
    eng::log::info("analytics event {} not sent: {}", name, e.what());
  }
}

void second(std::string_view name, std::string_view key, int value) {
  try {
    platform::second_analytics().custom_event(name, {{std::string(key), value}});
  } catch (const std::exception& e) {
    eng::log::info("analytics event {} not sent: {}", name, e.what());
  }
}

// The index is the value sent with a bet and also the digit in the keys "bet1" to "bet4", so
// renumbering a row changes both.
struct Stake {
  int stake;
  int index;
};
constexpr Stake kStakes[] = {{500, 1}, {1000, 2}, {2500, 3}, {5000, 4}};

struct CarSale {
  int car_index;
  std::string_view first_name;
  std::string_view second_name;
};
constexpr CarSale kCarSales[] = {
    {3, "minicooper_cash_success", "minicoopercash_v_1.1"},
    {4, "gt89_cash_success", "gt89cash_v_1.1"},
    {5, "mustang_cash_success", "mustangcash_v_1.1"},
};

}  // namespace

void level_start(int n) {
  first(fmt::format("level_start_{}", n), n);
  second("level_start_v_1.1", "level_index", n);
}

void level_retry(int n) {
  first(fmt::format("level_retry_{}", n), n);
  // The second service gets the same event for a retry as for a start, so only the first service
  // can tell the two apart.
  second("level_start_v_1.1", "level_index", n);
}

void level_complete(int n) {
  first(fmt::format("level_complete_{}", n), n);
  second("level_complete_v_1.1", "level_index", n);
}

void level_pause(int n) { first(fmt::format("level_pause_{}", n), n); }
void level_resume(int n) { first(fmt::format("level_resume_{}", n), n); }

void training_level_failed(int n) {
  first(fmt::format("training_level_failed{}", n), n);  // this stem has no separator of its own
  second("training_level_failed_v_1.1", "failed", n);
}

void classic_level_failed(int ai_level_no) {
  first(fmt::format("classic_level_failed_{}", ai_level_no), ai_level_no);
  // Shares its event with training_level_failed(), so on the second service classic and training
  // failures add up under one name.
  second("training_level_failed_v_1.1", "failed", ai_level_no);
}

void multiplayer_count_total() { first("multiplayercount_total", 1); }

bool bet_accepted(int stake) {
  for (const Stake& s : kStakes) {
    if (s.stake != stake) continue;
    // A stake of 2500 matches the third row and sends "bet_3_2500" with the value 3, then 3 again
    // under "bet" to the second service.
    first(fmt::format("bet_{}_{}", s.index, s.stake), s.index);
    second(fmt::format("multiplayer_bet_{} _v_1.1", s.stake), "bet", s.index);
    return true;
  }
  return false;
}

void multiplayer_start() {
  first("multiplayer_total", 4);
  second("multiplayer_start _v_1.1", "multi", 4);
}

void ai_start() {
  first("aicount_total", 5);
  second("aicount_start _v_1.1", "ai", 5);
}

void user_game_leave(int l) { first(fmt::format("user_game_leave_{}", l), l); }
void user_resume(int l) { first(fmt::format("user_resume_{}", l), l); }
void game_killed() { second("gamekilled_v_1.1", "kill", 1); }
void freecash_clicked() { second("freecash_clicked _v_1.1", "free", 1); }
void freecash_success() { second("freecash_success _v_1.1", "success", 1); }

bool car_bought_with_cash(int car_index) {
  for (const CarSale& sale : kCarSales) {
    if (sale.car_index != car_index) continue;
    // The first service receives the car's index as the value, while the second receives a plain 1
    // because its event name already tells the car.
    first(sale.first_name, car_index);
    second(sale.second_name, "cash", 1);
    return true;
  }
  return false;
}

void golf_reward_success() { first("golf_reward_success", 2); }

bool send_call_key(std::string_view key) {
  for (const Stake& s : kStakes) {
    // The key "bet3" is turned back into the stake 2500, so bet_accepted() finds the same row
    // again and its true becomes the result here.
    if (key == fmt::format("bet{}", s.index)) return bet_accepted(s.stake);
  }
  // Only the leave and resume keys use this value.
  const int last_unlocked = eng::prefs().get_int(pref_keys::level1);
  if (key == "multiplayertsart")
    multiplayer_start();
  else if (key == "aistart")
    ai_start();
  else if (key == "multiplayercount")
    multiplayer_count_total();
  else if (key == "levelfailed")
    classic_level_failed(SessionState::ai_level_no);
  else if (key == "userleave")
    user_game_leave(last_unlocked);
  else if (key == "userresume")
    user_resume(last_unlocked);
  else if (key == "minicoopercash")
    car_bought_with_cash(3);
  else if (key == "gt89cash")
    car_bought_with_cash(4);
  else if (key == "mustangcash")
    car_bought_with_cash(5);
  else if (key == "golfrewarded")
    golf_reward_success();
  else
    return false;
  return true;
}

}  // namespace game::events
