// The 3D backdrop of the main menu: a showroom floor with the garage's lit
// turntable (the car on display on its stand), and the garage camera circling
// slowly.
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/render_settings.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/garage/garage_builders.h"
#include "game/garage/garagecamer.h"
#include "game/scenes/main_menu_parts.h"

namespace game::main_menu {
namespace {

// The stand is drawn at 1.7 times life size so the car fills the middle of the
// screen from the garage camera's distance of 16.
constexpr float kStandScale = 1.7f;
constexpr float kTurnSpeed = 0.22f;  // the camera's own slow turn

void add_showroom_meshes() {
  auto& library = eng::MeshLibrary::instance();
  if (library.find("menu/floor")) return;
  art::MeshBuilder floor;
  floor.color = {0.13f, 0.14f, 0.17f, 1};
  floor.box({0, -0.05f, 0}, {80, 0.1f, 80});
  floor.color = {0.2f, 0.22f, 0.27f, 1};
  for (int i = -4; i <= 4; ++i) floor.box({static_cast<float>(i) * 8, 0.002f, 0}, {0.08f, 0.01f, 80});
  library.add(floor.finish("menu/floor"));
  art::MeshBuilder walls;
  walls.color = {0.09f, 0.1f, 0.13f, 1};
  walls.box({0, 6, 22}, {60, 12, 0.5f});
  walls.box({22, 6, 0}, {0.5f, 12, 60});
  walls.box({-22, 6, 0}, {0.5f, 12, 60});
  walls.color = {0.96f, 0.59f, 0.12f, 1};
  walls.box({0, 3, 21.7f}, {60, 0.12f, 0.1f});
  walls.box({21.7f, 3, 0}, {0.1f, 0.12f, 60});
  walls.box({-21.7f, 3, 0}, {0.1f, 0.12f, 60});
  library.add(walls.finish("menu/walls"));
}

eng::GameObject& show(eng::World& world, const std::string& name, const std::string& mesh, eng::GameObject* parent) {
  eng::GameObject& o = world.create(name, parent);
  o.add<eng::MeshRenderer>(eng::MeshLibrary::instance().find(mesh),
                           std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  return o;
}

void light_the_showroom(eng::World& world) {
  eng::RenderSettings::skybox.reset();
  eng::RenderSettings::fog = false;
  eng::RenderSettings::ambient_light = {0.46f, 0.47f, 0.52f, 1};
  eng::GameObject& key = world.create("key_light");
  key.transform().set_euler_angles({48, -30, 0});
  eng::Light& light = key.add<eng::Light>();
  light.color = {1.0f, 0.96f, 0.9f, 1};
  light.intensity = 1.05f;
}

}  // namespace

eng::GameObject& build_backdrop(eng::World& world) {
  art::build_art();
  add_showroom_meshes();
  light_the_showroom(world);
  show(world, "floor", "menu/floor", nullptr).get<eng::MeshRenderer>()->cast_shadows = false;
  show(world, "walls", "menu/walls", nullptr).get<eng::MeshRenderer>()->cast_shadows = false;
  // The garage's turntable and stands; the garage puts the car on display on
  // its stand when the scene starts.
  eng::GameObject& stand = build_garage_stand(world, nullptr, kStandScale);
  eng::GameObject& focus = *stand.find("camera_target");

  eng::GameObject& cam = world.create("garage_camera");
  cam.set_tag("MainCamera");
  eng::Camera& camera = cam.add<eng::Camera>();
  camera.field_of_view = kMenuFieldOfView;
  camera.clear_color = {0.05f, 0.06f, 0.08f, 1};
  cam.add<eng::AudioListener>();
  garagecamer& orbit = cam.add<garagecamer>();
  orbit.target = &focus;
  orbit.isdrag = true;
  orbit.autoRotateOn = true;
  orbit.autoRotateSpeed = kTurnSpeed;
  orbit.yMinLimit = 5;
  orbit.yMaxLimit = 40;
  // Where the orbit starts, before its first frame places it.
  cam.transform().set_position({-10.7f, 7.2f, -11.9f});
  cam.transform().look_at(focus.transform().position());
  return cam;
}

}  // namespace game::main_menu
