#pragma once
// What both race results (the career's stand-in race and the online race)
// show the same way: the top bar with this driver's picture, name, CASH and
// GOLD (the figures the payout just changed), and the podium cards with each
// driver's picture in a gold frame, the place, the name and the level.
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

struct ResultTopBar {
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> name, cash, gold;
};

ResultTopBar result_top_bar(eng::GameObject& canvas);

eng::GameObject& podium_card(eng::GameObject& canvas, const std::string& name, eng::Vec2 at, const std::string& place,
                             eng::Ref<eng::Text>& who, eng::Ref<eng::Text>& level, eng::Ref<eng::Image>& picture);

}  // namespace game
