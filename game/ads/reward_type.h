#pragma once
// The kinds of reward a rewarded video can pay (what each pays: reward.h).
#include <optional>
#include <string_view>

namespace game {

enum class rewarde_type {
  chance = 0,
  cashrandomreward = 1,
  goldrandomreward = 2,
  doublecash = 3,
  spinner = 4,
  fuel_addition = 5,
  paints = 6,
  cash_on_complete = 7,
  car_reward = 8,
  freecredit = 9,
  doublecashwin = 10,
  betreturn = 11,
};

inline constexpr int kRewardKindCount = 12;

// "chance", "freecredit"...: the kind's name as the harness prints it.
std::string_view reward_name(rewarde_type kind);
// A name or a number 0..11.
std::optional<rewarde_type> parse_reward(std::string_view text);

}  // namespace game
