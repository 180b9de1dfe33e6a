#pragma once
// Which car the player drives now, and the gameplay camera that follows it.
// Scenes register the car they create; cameras that follow cars implement
// CarFollower and are pointed at each newly registered car.
#include "engine/core/handle.h"

namespace eng {

class CarController;
class GameObject;

class CarFollower {
 public:
  virtual ~CarFollower() = default;
  virtual void follow_car(GameObject& car) = 0;
};

class PlayerCarRegistry {
 public:
  // Makes `car` the player's car and points the camera at it; controls_on sets
  // its can_control.
  static void register_player_car(CarController& car, bool controls_on);
  static CarController* current();  // nullptr when none (or it is gone)
  // Whether `part` is the current car or any piece of it (its wheels, its
  // colliders); a car driven elsewhere, such as an online opponent's copy, never is.
  static bool is_current_car(const GameObject& part);
  static void set_camera(GameObject* camera);
  static GameObject* camera();
  // Points every CarFollower on the camera object at the current car.
  static void point_camera_at_current();
  static void clear();
};

}  // namespace eng
