/*
 * Translates between a reward kind and its text form through one name table indexed by the enum's
 * number.
 */
#include "game/ads/reward_type.h"

#include <array>
#include <charconv>

namespace game {
namespace {
constexpr std::array<std::string_view, kRewardKindCount> kNames{
    "chance", "cashrandomreward", "goldrandomreward", "doublecash", "spinner",       "fuel_addition",
    "paints", "cash_on_complete", "car_reward",       "freecredit", "doublecashwin", "betreturn",
};
}  // namespace

std::string_view reward_name(rewarde_type kind) {
  // A negative value wraps to a huge index, so the single bound check covers both ends.
  const auto i = static_cast<std::size_t>(kind);
  return i < kNames.size() ? kNames[i] : "?";
}

std::optional<rewarde_type> parse_reward(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (text == kNames[i]) return static_cast<rewarde_type>(i);
  }
  int value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "5" gives fuel_addition, while "5x" and "12" give
  // nothing.
  if (ec == std::errc() && end == text.data() + text.size() && value >= 0 && value < kRewardKindCount) {
    return static_cast<rewarde_type>(value);
  }
  return std::nullopt;
}

}  // namespace game
