#include "game/ai/computer_car.h"

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/ai/ai_vehicle.h"

namespace game {

AIVehicle& drive_by_computer(eng::GameObject& car) {
  car.set_tag("AI");
  auto* controller = car.get<eng::CarController>();
  if (auto* input = car.get<eng::PlayerCarInput>()) input->set_enabled(false);
  auto& driver = car.add<AIVehicle>();
  if (auto* body = car.get<eng::Rigidbody>()) driver.vehicleCenterOfMass = body->center_of_mass();
  if (controller) {
    // The car builder lays the wheels out front left, front right, rear left, rear right.
    eng::Ref<eng::WheelCollider>* slots[] = {&driver.frontLeftWheel, &driver.frontRightWheel, &driver.rearLeftWheel,
                                             &driver.rearRightWheel};
    for (std::size_t i = 0; i < 4 && i < controller->wheels.size(); ++i) {
      *slots[i] = controller->wheels[i].collider;
      driver.wheelVisuals[i] = controller->wheels[i].visual;
    }
    controller->sounds_only = true;  // the driver works the wheels; the controller keeps its voice
  }
  return driver;
}

}  // namespace game
