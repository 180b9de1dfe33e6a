// The main menu's small touches: the DRIVE button breathes to draw the eye,
// and the loading panel shows one of ten driving tips under its bar.
#include <string>
#include <vector>

#include "engine/media/animator.h"
#include "game/effects/text_effects.h"
#include "game/effects/ui_switches.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"

namespace game::main_menu {
namespace {

using namespace menu_style;

const std::vector<std::string>& loading_tips() {
  static const std::vector<std::string> tips = {
      "TIP: Brake before the corner, not in it.",
      "TIP: Park without touching anything for the collision star.",
      "TIP: Each career win pays 300 cash, 3 gold and 30 XP.",
      "TIP: New paints and decals wait in the garage.",
      "TIP: Online races open at driver level 3.",
      "TIP: FREE CASH on the menu pays 150 for a video.",
      "TIP: The + by the fuel gauge adds 20 fuel for a video.",
      "TIP: Beat the clock in a parking level for the time star.",
      "TIP: Hold HAND for a tight handbrake turn.",
      "TIP: A faster car makes the later races easier.",
  };
  return tips;
}

// At rest the button asks to blink after half a second; while "blink" is on it
// swells and settles, and it rests again once the menu hides it.
std::shared_ptr<const eng::AnimatorController> breathing() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->add_bool("blink");
    eng::AnimatorState rest{.name = "rest", .length = 1, .loop = true};
    rest.tracks.push_back({"", "scale", {{0, eng::Vec3::one()}}});
    eng::add_event<setblink>(rest, 0.5f, &setblink::blinkit);
    c->add_state(std::move(rest));
    eng::AnimatorState pulse{.name = "pulse", .length = 1.4f, .loop = true};
    pulse.tracks.push_back(
        {"", "scale", {{0, eng::Vec3::one()}, {0.7f, eng::Vec3{1.05f, 1.05f, 1}}, {1.4f, eng::Vec3::one()}}});
    c->add_state(std::move(pulse));
    c->add_transition({.from = "rest", .to = "pulse", .conditions = {eng::AnimatorCondition::is_true("blink")}});
    c->add_transition({.from = "pulse", .to = "rest", .conditions = {eng::AnimatorCondition::is_false("blink")}});
    return c;
  }();
  return controller;
}

void breathe(eng::GameObject& button) {
  eng::Animator& anim = button.add<eng::Animator>(breathing());
  button.add<setblink>([&](setblink& b) { b.anim = anim; });
}

void loading_tip(eng::GameObject& loading) {
  eng::Text& shadow = eng::ui::text(loading, "tip_shadow", "", Anchors::center(), {3, -403}, {1500, 60}, 38,
                                    eng::TextAlignment::middle_center, rgb(0, 0, 0, 0.7f));
  eng::Text& tip = eng::ui::text(loading, "tip", "", Anchors::center(), {0, -400}, {1500, 60}, 38,
                                 eng::TextAlignment::middle_center, kGold);
  loading.add<LoadByAddress>([&](LoadByAddress& l) {
    l.synonyms = loading_tips();
    l.success = tip;
    l.success1 = shadow;
  });
}

}  // namespace

void build_menu_decorations(Parts& p) {
  breathe(p.canvas.find_required("menu_panel/drive_btn"));
  if (eng::GameObject* loading = p.menu.loading_panel.get()) loading_tip(*loading);
}

}  // namespace game::main_menu
