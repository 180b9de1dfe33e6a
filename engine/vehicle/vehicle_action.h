#pragma once
// The per-car Bullet action that runs every wheel collider of one body inside the
// physics step, after the bodies have moved: ray-cast suspension, then the tyre
// model. The forces go to the body's force accumulator, which the next step
// applies as one impulse with gravity (a force handed to Bullet from inside a
// step would be added again on every substep).
//
// A sleeping body is left asleep (its wheels stop turning) until a wheel wants it
// awake: see wheel_collider.h.
//
// The wheels of a body share one action; it is created with the first wheel and
// goes with the last.
#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <LinearMath/btScalar.h>

#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
class WheelCollider;
class World;

class VehicleAction : public btActionInterface {
 public:
  // The action of `body`, created on first use.
  static std::shared_ptr<VehicleAction> for_body(Rigidbody& body);
  ~VehicleAction() override;

  void add(WheelCollider& w);
  void remove(WheelCollider& w);

  void updateAction(btCollisionWorld* world, btScalar dt) override;
  void debugDraw(btIDebugDraw*) override {}

 private:
  explicit VehicleAction(Rigidbody& body);
  // Wheels on the ground, and those of them the brakes held still, last step.
  struct Holding {
    int grounded = 0;
    int held = 0;
  };
  Holding count_holding_wheels() const;
  void simulate(WheelCollider& w, const Holding& holding, float dt);
  bool wheels_want_the_body_awake() const;

  Ref<Rigidbody> body_;
  World* world_;
  PhysicsWorld* physics_;
  std::vector<WheelCollider*> wheels_;
};

}  // namespace eng
