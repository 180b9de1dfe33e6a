// The free-drive playground: a flat lot with a ring of cones, a few crates to
// knock about, a low wall and a finish gate, and one car to drive. Input is
// released at once (no countdown here).
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/mesh_slot.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/garage/car_templates.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

constexpr int kPlaygroundCar = 2;  // the hatchback every player can earn

eng::GameObject& prop(eng::World& world, const std::string& name, eng::Vec3 at, eng::Vec3 size, float mass,
                      const std::string& mesh) {
  auto& o = world.create(name);
  o.transform().set_position(at);
  o.add<eng::BoxCollider>().size = size;
  if (mass > 0) o.add<eng::Rigidbody>().set_mass(mass);
  auto& slot = o.add<eng::MeshSlot>();
  slot.mesh = mesh;
  slot.size = size;
  slot.materials.push_back(eng::Material::make(mesh));
  return o;
}

}  // namespace

void build_playground_scene(eng::World& world) {
  auto& ground = world.create("ground");
  ground.add<eng::PlaneCollider>();
  auto& lot = ground.add<eng::MeshSlot>();
  lot.mesh = "tarmac_lot";
  lot.size = {200, 0, 200};
  lot.materials.push_back(eng::Material::make("tarmac"));

  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 30 * eng::kDegToRad;
    prop(world, "cone" + std::to_string(i), {30 + 8 * std::cos(a), 0.35f, 40 + 8 * std::sin(a)}, {0.4f, 0.7f, 0.4f}, 3, "cone");
  }
  for (int i = 0; i < 4; ++i) prop(world, "crate" + std::to_string(i), {-12, 0.5f + static_cast<float>(i), 30}, {1, 1, 1}, 25, "crate");
  prop(world, "wall", {0, 0.5f, -25}, {20, 1, 0.5f}, 0, "concrete_wall");
  auto& gate = world.create("finish_gate");
  gate.transform().set_position({0, 1.5f, 80});
  auto& zone = gate.add<eng::BoxCollider>();
  zone.size = {12, 3, 2};
  zone.is_trigger = true;

  const CarTemplate& t = car_templates()[kPlaygroundCar];
  eng::GameObject& car = build_roster_car(world, t);
  car.transform().set_position({0, 1.0f, 0});

  auto& cam = world.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 3, -7});
  cam.add<eng::Camera>().field_of_view = 50;
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::PlayerCarRegistry::register_player_car(*car.get<eng::CarController>(), true);
  eng::VehicleTouchControls::canset = true;
}

}  // namespace game
