// The free-drive playground: a flat lot with a ring of cones, a few crates to
// knock about, a low wall and a finish gate, and one car to drive. Input is
// released at once (no countdown here). The driving camera starts as the chase
// camera; the view button cycles chase, orbit and follow, the camera button
// (held) lets a finger swing the orbit camera, and the orbit's own button
// steps through its preset views.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_builder.h"
#include "engine/vehicle/car_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/car_templates.h"
#include "game/garage/hold_button.h"
#include "game/garage/modification.h"
#include "game/menu/load_scene.h"
#include "game/scenes/build_index.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/playground_dressing.h"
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

// Pedals and arrows for the mouse or a finger, and the camera buttons.
void driving_controls(eng::World& world, eng::GameObject& cam) {
  auto& canvas = eng::ui::canvas(world, "Canvas");
  using A = eng::ui::Anchors;
  pedal(canvas, "accelerator_btn", "GAS", eng::DriveButtonKind::accelerator, A::bottom_right(), {-120, 160},
        {150, 240});
  pedal(canvas, "brake_btn", "BRAKE", eng::DriveButtonKind::brake, A::bottom_right(), {-300, 130}, {150, 180});
  pedal(canvas, "handbrake_btn", "HAND", eng::DriveButtonKind::handbrake, A::bottom_right(), {-480, 110}, {140, 140});
  pedal(canvas, "left_btn", "<", eng::DriveButtonKind::left, A::bottom_left(), {120, 120}, {170, 170});
  pedal(canvas, "right_btn", ">", eng::DriveButtonKind::right, A::bottom_left(), {320, 120}, {170, 170});

  auto& view = eng::ui::button(canvas, "camera_view_btn", "VIEW", A::top_right(), {-110, -70}, {180, 90});
  eng::ui::bind(view, *cam.get<CameraSwitcher>(), &CameraSwitcher::next_camera);
  auto& angle = eng::ui::button(canvas, "orbit_angle_btn", "ANGLE", A::top_right(), {-310, -70}, {180, 90});
  eng::ui::bind(angle, *cam.get<camera_orbit>(), &camera_orbit::changecameraangle);
  auto& menu = eng::ui::button(canvas, "menu_btn", "MENU", A::top_left(), {110, -70}, {180, 90});
  auto& opener = world.create("scene_opener").add<OpenScene>();
  opener.back_index = index_of(BuildIndex::main_menu);  // the back key leaves the free drive too
  eng::ui::bind(menu, opener, &OpenScene::open_scene, index_of(BuildIndex::main_menu));
  auto& swing = hold_button(canvas, "camera_btn", "LOOK", A::top_right(), {-510, -70}, {180, 90},
                            eng::ui::rgb(40, 120, 200, 0.8f));
  bind(swing, *cam.get<camera_orbit>(), &camera_orbit::cam_press);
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
  const CarTemplate& t = car_templates()[static_cast<std::size_t>(Modification::driven_car(kPlaygroundCar))];
  eng::GameObject& car = build_roster_car(world, t);
  car.transform().set_position({0, 1.0f, 0});

  eng::GameObject& cam = driving_camera(world);
  driving_controls(world, cam);
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::PlayerCarRegistry::register_player_car(*car.get<eng::CarController>(), true);
  eng::VehicleTouchControls::canset = true;
}

}  // namespace game
