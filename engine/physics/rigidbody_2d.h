#pragma once
// A minimal 2D body for screen widgets that spin (a prize wheel): it only turns
// about the object's z axis. Each fixed step the angular velocity is damped by
// 1 / (1 + angular_drag · dt), then the object turns by it. Degrees throughout.
#include "engine/core/component.h"

namespace eng {

class Rigidbody2D : public Component {
  KB_COMPONENT(Rigidbody2D)
 public:
  float angular_velocity = 0;  // degrees per second, positive counter-clockwise
  float angular_drag = 0.05f;
  float inertia = 1;  // kg·m²; values at or below 0 count as 1
  bool freeze_rotation = false;

  // Torque in N·m acting over the next step, or an angular impulse at once.
  void add_torque(float torque, bool impulse = false);
  // The current angle about z, degrees.
  float rotation() const;

 protected:
  void fixed_update() override;

 private:
  float pending_torque_ = 0;
};

}  // namespace eng
