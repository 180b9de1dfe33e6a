#include "game/garage/hold_button.h"

#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game {

void HoldButton::set_held(bool held) {
  if (held == held_) return;
  held_ = held;
  // Pressed, the button darkens under the finger, and brightens back on release.
  if (auto* image = game_object().get<eng::Image>()) {
    if (held) rest_color_ = image->color;
    image->color = held ? eng::Color{rest_color_.r * 0.6f, rest_color_.g * 0.6f, rest_color_.b * 0.6f, rest_color_.a}
                        : rest_color_;
  }
  eng::run_bound_operations(on_hold, *this, "on_hold", eng::OpArg{held});
}

}  // namespace game
