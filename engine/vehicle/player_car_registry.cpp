/*
 * Two process-wide handles hold the player's car and the camera. Setting either one re-aims the
 * camera, so they may be registered in any order.
 */
#include "engine/vehicle/player_car_registry.h"

#include "engine/core/object.h"
#include "engine/vehicle/car_controller.h"

namespace eng {
namespace {

Ref<CarController>& car_ref() {
  static Ref<CarController> car;
  return car;
}
Ref<GameObject>& camera_ref() {
  static Ref<GameObject> camera;
  return camera;
}

}  // namespace

void PlayerCarRegistry::register_player_car(CarController& car, bool controls_on) {
  car_ref() = Ref<CarController>(car);
  car.can_control = controls_on;
  point_camera_at_current();
}

CarController* PlayerCarRegistry::current() { return car_ref().get(); }

// Compares the topmost ancestors of both objects, so a wheel nested several levels below the car's
// root still matches.
bool PlayerCarRegistry::is_current_car(const GameObject& part) {
  const CarController* car = current();
  if (!car) return false;
  auto root_of = [](const GameObject& o) {
    const GameObject* r = &o;
    while (r->parent()) r = r->parent();
    return r;
  };
  return root_of(car->game_object()) == root_of(part);
}
void PlayerCarRegistry::set_camera(GameObject* camera) {
  camera_ref() = Ref<GameObject>(camera);
  point_camera_at_current();
}
GameObject* PlayerCarRegistry::camera() { return camera_ref().get(); }

void PlayerCarRegistry::point_camera_at_current() {
  CarController* car = current();
  GameObject* cam = camera();
  // The first of the two to be registered stops here; registering the second does the pointing.
  if (!car || !cam) return;
  for (const auto& c : cam->components()) {
    // CarFollower is not a Component, so followers are found by cast, and other components are
    // skipped.
    if (auto* f = dynamic_cast<CarFollower*>(c.get())) f->follow_car(car->game_object());
  }
}

void PlayerCarRegistry::clear() {
  car_ref().reset();
  camera_ref().reset();
}

}  // namespace eng
