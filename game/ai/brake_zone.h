#pragma once
// Braking zones: trigger volumes along a track that slow the computer's car.
// While a body whose root is tagged "AI" is inside, the car's brakePower is
// brakingPower and its engineTorque enginePower; when it leaves, brakePower is
// 0 and engineTorque startTorque (150). Other bodies change nothing.
// When the zone's object also carries an AIBrakeZone, its targetSpeed (km/h) is
// the speed the zone brakes down to: a car already slower drives on at its
// cruising torque instead of being braked to a halt inside the zone.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

namespace game {

class BrakeZone : public eng::Component {
  KB_COMPONENT(BrakeZone)
 public:
  eng::Ref<eng::GameObject> AICar;
  float brakingPower = 1;
  float enginePower = 20;

 protected:
  void start() override;
  void on_trigger_enter(const eng::Contact& c) override;
  void on_trigger_exit(const eng::Contact& c) override;

 private:
  float startTorque = 150;
};

class AIBrakeZone : public eng::Component {
  KB_COMPONENT(AIBrakeZone)
 public:
  float targetSpeed = 50;  // km/h
};

}  // namespace game
