// The promotion card of the studio's other games: on the main panel under the
// free-cash button, and its copy on the level list. The card turns to the next
// game every few seconds with a short pop; a press opens the game's store page.
#include <algorithm>

#include "engine/media/animator.h"
#include "engine/ui/canvas_group.h"
#include "game/effects/ui_effects.h"
#include "game/menu/custom_ad_manager.h"
#include "game/menu/promotion_pictures.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"

namespace game::main_menu {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

constexpr float kSecondsPerGame = 4;

// ad_details at the start of every turn, on the manager's own object.
std::shared_ptr<const eng::AnimatorController> rotation() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState turn{.name = "turn", .length = kSecondsPerGame, .loop = true};
    eng::add_event<CustomAdManager>(turn, 0, &CustomAdManager::ad_details);
    c->add_state(std::move(turn));
    return c;
  }();
  return controller;
}

// The picture pops in as the game changes.
std::shared_ptr<const eng::AnimatorController> picture_swap() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->add_state({.name = "rest", .length = 1, .loop = true});
    eng::AnimatorState swap{.name = kCardSwapState, .length = 0.3f};
    swap.tracks.push_back(
        {"",
         "scale",
         {{0, eng::Vec3{0.82f, 0.82f, 1}}, {0.18f, eng::Vec3{1.05f, 1.05f, 1}}, {0.3f, eng::Vec3::one()}}});
    c->add_state(std::move(swap));
    c->add_transition({.from = kCardSwapState, .to = "rest", .has_exit_time = true});
    return c;
  }();
  return controller;
}

struct Card {
  eng::Image* picture;
  eng::Text* name;
  eng::Text* counter;
};

// A card: the picture on the left, then "MORE GAMES" (not on the compact
// copy), the name and the counter; the whole card is the button.
Card promotion_card(eng::GameObject& parent, const std::string& name, Anchors at, eng::Vec2 pos, eng::Vec2 size,
                    bool compact, CustomAdManager& promotion) {
  const float pad = compact ? 10 : 16, pic_h = size.y - 2 * pad, pic_w = std::min(pic_h * 1.6f, size.x * 0.46f);
  eng::Button& card = big_button(parent, name, "", at, pos, size, kPanelLight);
  eng::GameObject& o = card.game_object();
  eng::Image& picture =
      eng::ui::image(o, "picture", Anchors::left(), {pad + pic_w / 2, 0}, {pic_w, pic_w / 1.6f}, eng::Color::white());
  picture.raycast_target = false;
  picture.game_object().add<eng::Animator>(picture_swap());
  const float info_x = pic_w + 2 * pad, info_w = size.x - info_x - pad, mid = info_x + info_w / 2;
  if (!compact) {
    eng::Text& heading = text(o, "heading", "MORE GAMES", Anchors::left(), {mid, size.y * 0.3f},
                              {info_w, size.y * 0.18f}, 26, TextAlignment::middle_center, kGold);
    myGradient& shine = heading.game_object().add<myGradient>();
    shine.topColor = rgb(255, 236, 150);
    shine.bottomColor = rgb(245, 150, 30);
  }
  eng::Text& title =
      text(o, "name", "", Anchors::left(), {mid, compact ? size.y * 0.12f : 0},
           {info_w, size.y * (compact ? 0.6f : 0.3f)}, compact ? 26 : 32, TextAlignment::middle_center, kText);
  title.shrink_to_fit = true;  // the studio's longer game names
  eng::Text& counter = text(o, "counter", "", Anchors::left(), {mid, -size.y * (compact ? 0.32f : 0.3f)},
                            {info_w, size.y * 0.22f}, compact ? 22 : 26, TextAlignment::middle_center, kSubtle);
  eng::ui::bind(card, promotion, &CustomAdManager::ad_click);
  return {&picture, &title, &counter};
}

}  // namespace

void build_promotion(Parts& p) {
  eng::GameObject& holder = p.world.create("promotion", &p.canvas);
  CustomAdManager& promotion = holder.add<CustomAdManager>();
  for (const PromotedGame& g : promoted_games()) {
    promotion.ad_num.push_back(g.number);
    promotion.ad_name.push_back(g.name);
    promotion.ads_img.push_back(g.picture);
  }
  eng::GameObject& menu_panel = *p.menu.menu_panel.get();
  const Card main =
      promotion_card(menu_panel, "promotion_card", Anchors::left(), {290, -280}, {480, 230}, false, promotion);
  promotion.base_ad = main.picture;
  promotion.base_ad_name = main.name;
  promotion.base_ad_num = main.counter;
  eng::GameObject& list = *p.menu.level_selection_panel.get();
  const Card copy = promotion_card(list, "promotion_card", Anchors::center(), {740, 320}, {300, 116}, true, promotion);
  promotion.base_ad_1 = copy.picture;
  promotion.base_ad_name_1 = copy.name;
  promotion.base_ad_num_1 = copy.counter;
  // Opening the career list turns the card at once, so the copy is never blank.
  eng::ui::bind(p.canvas.find_required<eng::Button>("mode_panel/career_btn"), promotion, &CustomAdManager::ad_details);
  holder.add<eng::Animator>(rotation());
}

}  // namespace game::main_menu
