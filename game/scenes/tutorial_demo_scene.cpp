// The guided first drive in build index 4: its own short road, the player's
// car (the garage's choice, the tutorial car for a new driver) with the
// driving camera, the driving screen and the tutorial's hints. With `active`
// false (the online race's turn) only an empty, inactive root is made.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/scenes.h"
#include "game/scenes/tutorial_demo_parts.h"
#include "game/tutorial/tutorialdemo.h"

namespace game {

void build_tutorial_demo(eng::World& world, bool active) {
  eng::GameObject& root = world.create("tutorial_demo");
  if (!active) {
    root.set_active(false);
    return;
  }
  const DemoRoad road = lay_demo_road(world, root);

  const int car_index = driven_car(0);
  eng::GameObject& car = build_roster_car(world, car_templates()[static_cast<std::size_t>(car_index)]);
  car.transform().set_position(road.start->transform().position());
  car.transform().set_euler_angles({0, 0, 0});
  eng::GameObject& cam = driving_camera(world);
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::PlayerCarRegistry::register_player_car(*car.get<eng::CarController>(), true);
  // No countdown here: the lever in park holds the car until the first hint.
  eng::VehicleTouchControls::canset = true;
  eng::VehicleTouchControls::apply_settings();

  tutorialdemo& demo = world.create("tutorialdemo", &root).add<tutorialdemo>();
  build_demo_screens(world, demo, road, car_index);
}

}  // namespace game
