#pragma once
// The right half of a race result's top bar: this driver's CASH and GOLD, the
// figures the payout just changed, the same on the career's and the online
// race's result.
#include "engine/core/handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

void cash_and_gold(eng::GameObject& bar, eng::Ref<eng::Text>& cash, eng::Ref<eng::Text>& gold);

}  // namespace game
