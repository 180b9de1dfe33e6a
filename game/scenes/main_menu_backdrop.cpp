// The 3D backdrop of the main menu: the garage's showroom with its lit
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
#include "game/garage/garagecamer.h"
#include "game/garage_screen/garage_builders.h"
#include "game/scenes/main_menu_parts.h"

namespace game::main_menu {
namespace {

// The stand is drawn at 1.7 times life size so the car fills the middle of the
// screen from the garage camera's distance of 16.
constexpr float kStandScale = 1.7f;
constexpr float kTurnSpeed = 0.22f;  // the camera's own slow turn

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
  light_the_showroom(world);
  build_showroom_set(world);
  // The garage's turntable and stands; the garage puts the car on display on
  // its stand when the scene starts.
  eng::GameObject& stand = build_garage_stand(world, nullptr, kStandScale);
  eng::GameObject& focus = stand.find_required("camera_target");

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
