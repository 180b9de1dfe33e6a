/*
 * Turns entering and leaving a trigger volume into writes on the driver of the car tagged "AI",
 * whose drive_wheels reads them on its next physics step.
 */
#include "game/ai/brake_zone.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/ai/ai_vehicle.h"

namespace game {

namespace {

AIVehicle* computer_car(const eng::Contact& c) {
  eng::GameObject* root = c.other_root.get();
  if (!root || root->tag() != "AI") return nullptr;
  return root->get<AIVehicle>();
}

}  // namespace

void BrakeZone::start() {
  if (eng::GameObject* car = world().find_with_tag("AI")) AICar = eng::Ref<eng::GameObject>(*car);
  startTorque = 150;
}

void BrakeZone::on_trigger_enter(const eng::Contact& c) {
  if (AIVehicle* ai = computer_car(c)) {
    ai->brakePower = brakingPower;
    ai->engineTorque = enginePower;
    const auto* target = game_object().get<AIBrakeZone>();
    // Zero switches off the target-speed rule, so the car is then braked at any speed.
    ai->zoneTargetKmh = target ? target->targetSpeed : 0;
  }
}

void BrakeZone::on_trigger_exit(const eng::Contact& c) {
  if (AIVehicle* ai = computer_car(c)) {
    ai->brakePower = 0;
    // Sets a fixed torque, whatever was in force on entry.
    ai->engineTorque = startTorque;
    ai->zoneTargetKmh = 0;
  }
}

}  // namespace game
