#pragma once
// The result screens' XP widgets, built into a panel of the screen that pays
// the award:
//   build_xp_bar_panel    the XP bar panel (XpLevel) of the career race's win
//                         panel: the level, a bar filling from the total before
//                         the 30 XP to the total after, and the two counters;
//   build_xp_award_panel  the XP award panel (xpanim) of a result scene: the
//                         level, a bar filling to the total after the award, and
//                         the new rank when it changed; it closes by itself.
// Each returns the widget's root object.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

eng::GameObject& build_xp_bar_panel(eng::GameObject& parent, eng::Vec2 position);
eng::GameObject& build_xp_award_panel(eng::GameObject& parent, eng::Vec2 position);

}  // namespace game
