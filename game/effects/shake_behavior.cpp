/*
 * Random offsets are added to the position saved on enable, not to the current one, so the shake
 * never drifts.
 */
#include "game/effects/shake_behavior.h"

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {

eng::Vec3 random_inside_unit_sphere() {
  eng::Random& r = eng::default_random();
  // Rejection sampling: points are drawn in the enclosing cube until one lands in the ball (about
  // 52% do), which keeps the density even.
  for (;;) {
    const eng::Vec3 p{r.range_float(-1, 1), r.range_float(-1, 1), r.range_float(-1, 1)};
    if (p.length_squared() <= 1) return p;
  }
}

eng::Transform& ShakeBehavior::shaken() {
  eng::GameObject* o = transform_.get();
  return o ? o->transform() : transform();
}

void ShakeBehavior::on_enable() { initialPosition = shaken().local_position(); }

void ShakeBehavior::update() {
  eng::Transform& t = shaken();
  if (shakeDuration > 0) {
    t.set_local_position(initialPosition + random_inside_unit_sphere() * shakeMagnitude);
    shakeDuration -= world().time().delta_time * dampingSpeed;
  } else {
    shakeDuration = 0;
    t.set_local_position(initialPosition);
  }
}

}  // namespace game
