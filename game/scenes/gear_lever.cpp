/*
 * Builds the gear lever from a plate, three labels, a scroll bar, a knob and a hint, and keeps the
 * knob in step with the bar. The bar holds the value: its binding passes changes to sliderlogic,
 * while GearLeverLook reads it in late_update to place the knob. The knob and arrow pictures are
 * drawn in code on first use and then shared by later levers.
 */
#include "game/scenes/gear_lever.h"

#include <memory>

#include "engine/ui/rect_transform.h"
#include "game/art/canvas.h"
#include "game/tutorial/sliderlogic.h"

namespace game {
namespace {

using A = eng::ui::Anchors;

constexpr float kSlotHeight = 300;
constexpr float kKnobHeight = 64;

std::shared_ptr<eng::Sprite> knob_picture() {
  static const auto sprite = [] {
    art::Canvas c(128, 128);
    c.circle(64, 64, 60, eng::ui::rgb(30, 30, 36));
    c.circle(64, 64, 54, eng::ui::rgb(245, 150, 30));
    c.circle(56, 54, 22, eng::ui::rgb(255, 200, 120, 0.6f));
    return eng::Sprite::whole(c.take_shared("ui/gear_knob"));
  }();
  return sprite;
}

// A bold arrow pointing down, for the hint.
std::shared_ptr<eng::Sprite> arrow_picture() {
  static const auto sprite = [] {
    art::Canvas c(96, 160);
    const eng::Color ink = eng::ui::rgb(255, 220, 60);
    c.line(48, 12, 48, 130, 20, ink);
    c.polygon({{8, 100}, {88, 100}, {48, 152}}, ink);
    return eng::Sprite::whole(c.take_shared("ui/hint_arrow_down"));
  }();
  return sprite;
}

}  // namespace

void GearLeverLook::late_update() {
  const eng::Scrollbar* bar = lever.get();
  eng::GameObject* k = knob.get();
  if (!bar || !k) return;
  // The value is measured from the slot's middle: with a travel of 236, 0 puts the knob at -118,
  // 0.5 at 0 and 1 at 118.
  if (auto* r = k->get<eng::RectTransform>()) r->anchored_position = {0, (bar->value() - 0.5f) * travel};
}

sliderlogic& gear_lever(eng::GameObject& parent, A at, eng::Vec2 pos, float value) {
  eng::GameObject& root =
      eng::ui::image(parent, "gear_lever", at, pos, kGearLeverSize, eng::ui::rgb(16, 20, 30, 0.85f)).game_object();
  auto& lever = root.add<sliderlogic>();
  const char* names[] = {"D", "R", "P"};
  for (int z = 0; z < 3; ++z) {
    // z = 0, 1, 2 gives -118, 0 and 118, the heights the knob reaches at 0, 0.5 and 1, so each
    // label stands level with its gear. The array therefore runs from the bottom up.
    const float y = (static_cast<float>(z) - 1) * (kSlotHeight - kKnobHeight) / 2;
    lever.img[static_cast<std::size_t>(z)] =
        eng::ui::text(root, std::string("label_") + names[z], names[z], A::center(), {-42, y}, {60, 70}, 46);
  }
  eng::Image& slot =
      eng::ui::image(root, "lever", A::center(), {28, 0}, {64, kSlotHeight}, eng::ui::rgb(0, 0, 0, 0.55f));
  auto& bar = slot.game_object().add<eng::Scrollbar>();
  bar.direction = eng::SliderDirection::bottom_to_top;
  bar.set_size(kKnobHeight / kSlotHeight);
  // Set silently and before the binding, so colorchange does not run on a lever that is still half
  // built.
  bar.set_value_without_notify(value);
  eng::ui::bind(bar, lever, &sliderlogic::colorchange);
  lever.sb = bar;
  eng::Image& knob =
      eng::ui::image(slot.game_object(), "knob", A::center(), {}, {kKnobHeight, kKnobHeight}, eng::Color::white());
  knob.sprite = knob_picture();
  // Lets a press on the knob reach the scroll bar beneath it.
  knob.raycast_target = false;
  auto& look = root.add<GearLeverLook>();
  look.lever = bar;
  look.knob = knob.game_object();
  // One knob height less than the slot, so the knob's edge, not its centre, stops at the slot's
  // end.
  look.travel = kSlotHeight - kKnobHeight;

  // On a dark tab, so it reads over a bright sky.
  eng::Image& tab = eng::ui::image(root, "hint", A::center(), {-160, -20}, {140, 260}, eng::ui::rgb(14, 18, 28, 0.9f));
  tab.raycast_target = false;
  eng::GameObject& hint = tab.game_object();
  eng::Image& arrow = eng::ui::image(hint, "arrow", A::center(), {0, 30}, {72, 120}, eng::Color::white());
  arrow.sprite = arrow_picture();
  arrow.raycast_target = false;
  eng::ui::text(hint, "to_d", "TO D", A::center(), {0, -80}, {140, 50}, 34, eng::TextAlignment::middle_center,
                eng::ui::rgb(255, 220, 60));
  // Hidden as a whole once its children are made; imageslide keeps the handle for showing it.
  hint.set_active(false);
  lever.imageslide = hint;
  return lever;
}

}  // namespace game
