/*
 * Builds the interface pieces the race results share: the bar across the top and one podium card
 * per call. Fixed words and frames are complete at once, while the driver's name, figures, level
 * and picture are left blank and handed back as references for the caller to fill in.
 */
#include "game/scenes/result_top_bar.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "game/scenes/race_palette.h"

namespace game {

using namespace race_palette;
using A = eng::ui::Anchors;
using eng::Color;

ResultTopBar result_top_bar(eng::GameObject& canvas) {
  ResultTopBar out;
  auto& bar = eng::ui::image(canvas, "top_bar", A::top(), {0, -45}, {1920, 90}, kPanel).game_object();
  // The frame is a gold square behind the picture: 78 against 72 leaves a border of 3 on each
  // side.
  auto& icon_frame = eng::ui::image(bar, "avatar_frame", A::left(), {200, 0}, {78, 78}, kGold);
  out.icon = eng::ui::image(icon_frame.game_object(), "avatar", A::center(), {}, {72, 72}, Color::white());
  out.name = eng::ui::text(bar, "name", "", A::left(), {480, 0}, {460, 60}, 36, eng::TextAlignment::middle_left);
  eng::ui::text(bar, "cash_label", "CASH", A::right(), {-820, 0}, {120, 60}, 30);
  out.cash =
      eng::ui::text(bar, "cash", "", A::right(), {-600, 0}, {280, 60}, 36, eng::TextAlignment::middle_right, kGreen);
  eng::ui::text(bar, "gold_label", "GOLD", A::right(), {-380, 0}, {120, 60}, 30);
  out.gold =
      eng::ui::text(bar, "gold", "", A::right(), {-160, 0}, {240, 60}, 36, eng::TextAlignment::middle_right, kGold);
  return out;
}

// Returns the card itself; `who`, `level` and `picture` are outputs, and whatever they referred to
// before is replaced. Only `place` is written here, so the caller must set the rest.
eng::GameObject& podium_card(eng::GameObject& canvas, const std::string& name, eng::Vec2 at, const std::string& place,
                             eng::Ref<eng::Text>& who, eng::Ref<eng::Text>& level, eng::Ref<eng::Image>& picture) {
  auto& c = eng::ui::image(canvas, name, A::bottom(), at, {480, 170}, kPanel).game_object();
  auto& frame = eng::ui::image(c, "frame", A::left(), {85, 0}, {134, 134}, kGold);
  picture = eng::ui::image(frame.game_object(), "picture", A::center(), {}, {126, 126}, Color::white());
  eng::ui::text(c, "place", place, A::top(), {80, -30}, {300, 40}, 30, eng::TextAlignment::middle_center, kGold);
  who = eng::ui::text(c, "name", "", A::center(), {80, 0}, {300, 50}, 40);
  level = eng::ui::text(c, "level", "", A::bottom(), {80, 30}, {300, 40}, 30);
  return c;
}

}  // namespace game
