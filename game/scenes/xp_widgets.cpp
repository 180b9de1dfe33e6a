/*
 * Builds the two XP widgets as trees of UI objects and hands their parts to the component that
 * drives them. Both builders use the same two helpers, one for the dark track and one for the
 * coloured bar laid on it. Only the layout and starting texts are set here: the bars start empty
 * and the awarded, total and rank texts blank, to be filled in through the references stored on
 * XpLevel or xpanim.
 */
#include "game/scenes/xp_widgets.h"

#include "engine/ui/ui_builder.h"
#include "game/progression/xp_award_panel.h"
#include "game/progression/xp_level_panel.h"

namespace game {
namespace {

namespace A = eng::ui;
using eng::Color;
using eng::Vec2;

constexpr Vec2 kBarSize{560, 26};
const Color kTrack = eng::ui::rgb(20, 24, 34);
const Color kGained = eng::ui::rgb(120, 200, 255);
const Color kFilled = eng::ui::rgb(255, 200, 40);
const Color kCaption = eng::ui::rgb(170, 178, 196);

// A bar that fills from the left, over `parent`.
eng::Image& fill_bar(eng::GameObject& parent, const std::string& name, Color color) {
  eng::Image& bar = eng::ui::image(parent, name, A::Anchors::center(), {}, kBarSize, color);
  bar.fill_method = eng::FillMethod::horizontal;
  // Empty until the panel's component raises it; 0 is no bar, 1 the full 560 units of width.
  bar.set_fill_amount(0);
  bar.raycast_target = false;
  return bar;
}

// The track sits 40 right of the parent's centre. Bars are centred on it at the same kBarSize, so
// a full bar covers it exactly.
eng::GameObject& bar_track(eng::GameObject& parent) {
  eng::GameObject& track = eng::ui::image(parent, "bar", A::Anchors::center(), {40, 0}, kBarSize, kTrack).game_object();
  return track;
}

}  // namespace

eng::GameObject& build_xp_bar_panel(eng::GameObject& parent, Vec2 position) {
  eng::GameObject& root = eng::ui::rect(parent, "xp_bar_panel", A::Anchors::center(), position, {800, 90});
  auto& panel = root.add<XpLevel>();
  eng::ui::text(root, "caption", "LV", A::Anchors::left(), {40, 0}, {60, 40}, 28, eng::TextAlignment::middle_left,
                kCaption);
  panel.xplevel =
      eng::ui::text(root, "level", "01", A::Anchors::left(), {95, 0}, {70, 50}, 40, eng::TextAlignment::middle_left);
  eng::GameObject& track = bar_track(root);
  // Both bars share one rect, so they overlap. With a gained fill of 0.6 and a filled one of 0.4,
  // they differ only over the stretch from 0.4 to 0.6.
  panel.achievedxp = fill_bar(track, "gained", kGained);
  panel.fillcurrentxp = fill_bar(track, "filled", kFilled);
  panel.totaxptext =
      eng::ui::text(root, "total", "", A::Anchors::right(), {-60, 24}, {120, 36}, 28, eng::TextAlignment::middle_right);
  panel.Userxptext = eng::ui::text(root, "awarded", "", A::Anchors::right(), {-60, -20}, {120, 32}, 24,
                                   eng::TextAlignment::middle_right, kGained);
  return root;
}

eng::GameObject& build_xp_award_panel(eng::GameObject& parent, Vec2 position) {
  eng::GameObject& root = eng::ui::image(parent, "xp_award_panel", A::Anchors::center(), position, {760, 140},
                                         eng::ui::rgb(14, 18, 30, 0.9f))
                              .game_object();
  // The caption, number and bar hang under this box, but the rank hangs under the root. Switching
  // the box off through xpimage therefore leaves the rank showing.
  eng::GameObject& level = eng::ui::rect(root, "level_box", A::Anchors::top(), {0, -45}, {760, 90});
  eng::ui::text(level, "caption", "LEVEL", A::Anchors::left(), {70, 22}, {120, 36}, 26,
                eng::TextAlignment::middle_center, kCaption);
  eng::Text& number = eng::ui::text(level, "level", "1", A::Anchors::left(), {70, -18}, {120, 56}, 48,
                                    eng::TextAlignment::middle_center);
  eng::GameObject& track = bar_track(level);
  eng::Image& bar = fill_bar(track, "filled", kFilled);
  // The rank under the bar; a new rank stays alone on the panel once the bar is done.
  eng::Text& rank = eng::ui::text(root, "rank", "", A::Anchors::bottom(), {0, 24}, {700, 40}, 32,
                                  eng::TextAlignment::middle_center, kFilled);
  auto& panel = root.add<xpanim>();
  panel.xpvalue = bar;
  panel.xptext = number;
  panel.ranktext = rank;
  panel.xpimage = level;
  return root;
}

}  // namespace game
