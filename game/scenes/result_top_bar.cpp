#include "game/scenes/result_top_bar.h"

#include "engine/ui/ui_builder.h"
#include "game/scenes/race_palette.h"

namespace game {

using namespace race_palette;
using A = eng::ui::Anchors;

void cash_and_gold(eng::GameObject& bar, eng::Ref<eng::Text>& cash, eng::Ref<eng::Text>& gold) {
  eng::ui::text(bar, "cash_label", "CASH", A::right(), {-820, 0}, {120, 60}, 30);
  cash = eng::ui::text(bar, "cash", "", A::right(), {-600, 0}, {280, 60}, 36, eng::TextAlignment::middle_right, kGreen);
  eng::ui::text(bar, "gold_label", "GOLD", A::right(), {-380, 0}, {120, 60}, 30);
  gold = eng::ui::text(bar, "gold", "", A::right(), {-160, 0}, {240, 60}, 36, eng::TextAlignment::middle_right, kGold);
}

}  // namespace game
