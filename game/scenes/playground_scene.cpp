// The free-drive playground: a flat lot with a ring of cones, a few crates to
// knock about, a low wall and a finish gate, and one car to drive. Input is
// released at once (no countdown here); the gear lever stands in D. The driving
// camera starts as the chase camera; the view button cycles chase, orbit and
// follow, the camera button (held) lets a finger swing the orbit camera, and
// the orbit's own button steps through its preset views. The lot opens in a
// random mood, which the pause panel's slider changes.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/scenes/day_night_setup.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/playground_dressing.h"
#include "game/scenes/playground_screens.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

constexpr int kPlaygroundCar = 2;  // the hatchback every player can earn, before the garage picks one

eng::GameObject& prop(eng::World& world, const std::string& name, eng::Vec3 at, eng::Vec3 size, float mass,
                      PropKind kind) {
  auto& o = world.create(name);
  o.transform().set_position(at);
  o.add<eng::BoxCollider>().size = size;
  if (mass > 0) o.add<eng::Rigidbody>().set_mass(mass);
  show_prop(o, kind, size);
  return o;
}

}  // namespace

void build_playground_scene(eng::World& world) {
  dress_playground(world);
  world.create("ground").add<eng::PlaneCollider>();  // the grass and road lie on it

  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 30 * eng::kDegToRad;
    prop(world, "cone" + std::to_string(i), {30 + 8 * std::cos(a), 0.35f, 40 + 8 * std::sin(a)}, {0.4f, 0.7f, 0.4f}, 3,
         PropKind::cone);
  }
  for (int i = 0; i < 4; ++i)
    prop(world, "crate" + std::to_string(i), {-12, 0.5f + static_cast<float>(i), 30}, {1, 1, 1}, 25, PropKind::crate);
  prop(world, "wall", {0, 0.5f, -25}, {20, 1, 0.5f}, 0, PropKind::wall);
  auto& gate = world.create("finish_gate");
  gate.transform().set_position({0, 1.5f, 80});
  auto& zone = gate.add<eng::BoxCollider>();
  zone.size = {12, 3, 2};
  zone.is_trigger = true;

  // The car chosen in the garage, with its paint and decal on its shared body material.
  const CarTemplate& t = car_templates()[static_cast<std::size_t>(driven_car(kPlaygroundCar))];
  eng::GameObject& car = build_roster_car(world, t);
  car.transform().set_position({0, 1.0f, 0});

  eng::GameObject& cam = driving_camera(world);
  eng::GameObject& pause_card = build_playground_screens(world, cam);
  add_day_night(world, {scene_sun(world), world.find("grass"), art::Backdrop::hills}, &car, &pause_card, {0, 20});
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::PlayerCarRegistry::register_player_car(*car.get<eng::CarController>(), true);
  eng::VehicleTouchControls::canset = true;
}

}  // namespace game
