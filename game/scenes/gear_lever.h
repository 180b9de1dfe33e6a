#pragma once
// The gear lever as every driving scene shows it: a dark plate with P, R and D
// from top to bottom, the lever's knob riding a slot between them, and the
// lever's hint (an arrow down to D) beside it, hidden until a scene shows it.
// The lever is a vertical scroll bar (0 at D, 1 at P) driven by the mouse,
// touch and the gear key; sliderlogic turns its value into the gear.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"

namespace game {

class sliderlogic;

// The knob follows the lever's value along the slot.
class GearLeverLook : public eng::Component {
  KB_COMPONENT(GearLeverLook)
 public:
  eng::Ref<eng::Scrollbar> lever;
  eng::Ref<eng::GameObject> knob;
  float travel = 240;  // canvas units from D to P

 protected:
  void late_update() override;
};

inline constexpr eng::Vec2 kGearLeverSize{150, 400};

// Builds the lever under `parent` (object "gear_lever", the scroll bar
// "gear_lever/lever", the hint "gear_lever/hint") standing at `value`.
sliderlogic& gear_lever(eng::GameObject& parent, eng::ui::Anchors at, eng::Vec2 pos, float value);

}  // namespace game
