#pragma once
// Tunes the suspension of every wheel collider under its object from a natural
// frequency and a damping ratio, so a display car sits and bounces the same
// whatever its mass: every frame, and once more on on_brake_suspen(), each
// wheel gets stiffness k = naturalFrequency² · m and damper
// 2 · dampingRatio · √(k · m) (m its sprung mass, target position kept), a
// force point raised to the centre of mass less `forceShift`, and, with
// `setSuspensionDistance`, a travel of m · g / (k · target) so that the car
// rests at its target. A wheel whose sprung mass is not known yet (before the
// first physics step) is left alone.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "game/session/session.h"

namespace eng {
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace game {

class EasySuspension : public eng::Component {
  KB_COMPONENT(EasySuspension)
 public:
  float naturalFrequency = 10;
  float dampingRatio = 0.8f;
  float forceShift = 0.03f;
  bool setSuspensionDistance = true;
  static inline InstanceSlot<EasySuspension>& instance = session_instance<EasySuspension>();

  void on_brake_suspen() { tune(); }
  void tune();
  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override;
  void update() override { tune(); }

 private:
  void tune_wheel(eng::WheelCollider& w) const;
  eng::Ref<eng::Rigidbody> m_Rigidbody;
};

}  // namespace game
