// The garage's 3D stand: a dark showroom floor, a lit turntable and one stand
// per roster car at its centre (the garage shows one car at a time).
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/render_settings.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/garage/car_detail.h"
#include "game/garage/car_templates.h"
#include "game/garage/garage_builders.h"
#include "game/garage/garagecamer.h"

namespace game {

namespace {

// The colour is builder state that applies to what is added after it, so each assignment has to
// come before its box.
void showroom_shape(art::MeshBuilder& m) {
  m.color = {0.42f, 0.44f, 0.48f, 1};
  m.box({0, -0.05f, 0}, {140, 0.1f, 140});
  m.color = {0.3f, 0.32f, 0.38f, 1};
  m.box({0, 9, -30}, {140, 18, 1});
}

void turntable_shape(art::MeshBuilder& m) {
  m.color = {0.24f, 0.25f, 0.29f, 1};
  m.cylinder_y({0, 0.001f, 0}, 3.4f, 0.08f, 48);
}

// Shared by the floor and turntable so that both use the "kit" material and neither casts a
// shadow.
void add_renderer(eng::GameObject& o, std::shared_ptr<eng::Mesh> mesh) {
  o.add<eng::MeshRenderer>(std::move(mesh), std::vector{art::material("kit")}).cast_shadows = false;
}

}  // namespace

eng::GameObject& build_garage_showroom(eng::World& world) {
  art::build_art();
  // Global render state, not part of the returned root, so destroying the root does not by itself
  // put the earlier ambient back.
  eng::RenderSettings::ambient_light = {0.46f, 0.47f, 0.52f, 1};  // a bright showroom
  eng::GameObject& root = world.create("garage_showroom");
  add_renderer(root, art::library_mesh("garage/showroom", showroom_shape));
  eng::GameObject& light = world.create("garage_light", &root);
  light.transform().set_euler_angles({48, -30, 0});
  light.add<eng::Light>().intensity = 1.05f;
  return root;
}

// Everything hangs under one scaled root, so local offsets scale too: with scale 2 the camera
// target sits 1.2 above the root instead of 0.6. build_garage_camera() finds that target by its
// name, so the two must agree.
eng::GameObject& build_garage_stand(eng::World& world, eng::GameObject* parent, float scale) {
  art::build_art();
  eng::GameObject& root = world.create("garage_stand", parent);
  root.transform().set_local_scale({scale, scale, scale});
  add_renderer(world.create("turntable", &root), art::library_mesh("garage/turntable", turntable_shape));
  eng::GameObject& target = world.create("camera_target", &root);
  target.transform().set_local_position({0, 0.6f, 0});
  for (int i = 0; i < kRosterSize; ++i) {
    eng::GameObject& stand = world.create("stand_" + std::to_string(i), &root);
    // All stands share this spot, raised by the turntable's 0.08 thickness, so two cars shown
    // together would overlap.
    stand.transform().set_local_position({0, 0.08f, 0});
    stand.transform().set_local_euler_angles({0, 180, 0});
    // Woken disabled: the garage enables the stand of the car it shows.
    stand.set_active(false);
    // Added while the stand is inactive, so the roster index is set and the component disabled
    // before activation can wake it.
    CarDetail& detail = stand.add<CarDetail>();
    detail.configure_for(i);
    detail.set_enabled(false);
    stand.set_active(true);
  }
  return root;
}

eng::GameObject& build_garage_camera(eng::World& world, eng::GameObject& stand) {
  eng::GameObject& cam = world.create("garage_camera");
  cam.set_tag("MainCamera");
  cam.add<eng::Camera>().field_of_view = 55;
  auto& orbit = cam.add<garagecamer>();
  // Without a target the orbit's late_update() returns early and the camera is never placed.
  if (eng::GameObject* target = stand.find("camera_target")) orbit.target = eng::Ref<eng::GameObject>(*target);
  orbit.autoRotateOn = true;
  // With the default smoothTime of 2, the gain and decay balance at 0.15 / 2 = 0.075 degrees per
  // frame, about 4.5 degrees a second at 60 frames.
  orbit.autoRotateSpeed = 0.15f;
  orbit.isdrag = true;
  return cam;
}

}  // namespace game
