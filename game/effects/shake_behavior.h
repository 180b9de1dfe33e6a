#pragma once
// Shakes an object (usually a camera) about the local position it had when
// enabled: while shakeDuration > 0 each frame puts it at a random point within
// shakeMagnitude of there and counts the duration down by dt · dampingSpeed;
// then it goes back exactly to that position. Set shakeDuration to shake again.
//
// The shaken object is this component's own unless set_target() names another
// (it is remembered on the next enable).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class ShakeBehavior : public eng::Component {
  KB_COMPONENT(ShakeBehavior)
 public:
  float shakeDuration = 0;
  float shakeMagnitude = 7;
  float dampingSpeed = 1;

  void set_target(eng::GameObject* shaken) { transform_ = eng::Ref<eng::GameObject>(shaken); }
  eng::Vec3 initial_position() const { return initialPosition; }

 protected:
  void on_enable() override;
  void update() override;

 private:
  eng::Transform& shaken();

  eng::Ref<eng::GameObject> transform_;  // the shaken object; this one when unset
  eng::Vec3 initialPosition;
};

// A uniformly random point inside the unit sphere.
eng::Vec3 random_inside_unit_sphere();

}  // namespace game
