// The garage's 3D stand: a showroom (a polished tiled floor with pools of
// light, lit walls with posters, tyre stacks, a tool chest and cones), a lit
// turntable and one stand per roster car at its centre (the garage shows one
// car at a time).
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/render_settings.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/garage/car_templates.h"
#include "game/garage/garagecamer.h"
#include "game/garage_screen/car_detail.h"
#include "game/garage_screen/garage_builders.h"

namespace game {

namespace {

constexpr float kRoomHalf = 24;  // the walls stand this far from the turntable

// A polished floor in large tiles, brighter in the pools under the lamps
// round the turntable.
void showroom_floor(art::MeshBuilder& m) {
  m.color = {0.27f, 0.28f, 0.32f, 1};
  m.box({0, -0.05f, 0}, {140, 0.1f, 140});
  m.color = {0.31f, 0.32f, 0.37f, 1};
  for (int i = -3; i < 3; ++i) {
    for (int j = -3; j < 3; ++j) {
      if ((i + j) % 2 == 0) continue;
      m.box({static_cast<float>(i) * 8 + 4, 0.001f, static_cast<float>(j) * 8 + 4}, {7.96f, 0.004f, 7.96f});
    }
  }
  m.color = {0.40f, 0.41f, 0.46f, 1};
  m.cylinder_y({0, 0.002f, 0}, 10.5f, 0.004f, 40);
  m.color = {0.50f, 0.51f, 0.56f, 1};
  m.cylinder_y({0, 0.003f, 0}, 8.0f, 0.004f, 40);
}

// One wall along x at depth z (turned for the others by the caller): a dark
// skirting, a lit accent strip, pale panels between light columns, posters.
void showroom_wall(art::MeshBuilder& m, int wall) {
  m.rotation = eng::Quat::angle_axis(90.0f * static_cast<float>(wall), eng::Vec3::up());
  const float z = kRoomHalf;
  m.color = {0.15f, 0.16f, 0.2f, 1};
  m.box({0, 1.25f, z}, {2 * kRoomHalf, 2.5f, 0.5f});
  m.color = {0.36f, 0.38f, 0.44f, 1};
  m.box({0, 8.25f, z + 0.05f}, {2 * kRoomHalf, 11.5f, 0.5f});
  m.color = {1.0f, 0.62f, 0.16f, 1};
  m.box({0, 2.6f, z - 0.26f}, {2 * kRoomHalf, 0.16f, 0.04f});
  for (int k = -2; k <= 2; ++k) {
    m.color = {0.96f, 0.96f, 0.9f, 1};
    m.box({static_cast<float>(k) * 10, 8, z - 0.22f}, {0.5f, 9, 0.08f});
  }
  // Posters between the light columns, in the menus' colours.
  const eng::Color posters[4] = {
      {0.16f, 0.55f, 0.32f, 1}, {0.92f, 0.55f, 0.12f, 1}, {0.18f, 0.32f, 0.62f, 1}, {0.75f, 0.16f, 0.16f, 1}};
  for (int k = 0; k < 4; ++k) {
    const float x = -15 + static_cast<float>(k) * 10;
    m.color = posters[(k + wall) % 4];
    m.box({x, 7, z - 0.22f}, {5, 3.2f, 0.06f});
    m.color = {0.95f, 0.95f, 0.95f, 1};
    m.box({x, 6.0f, z - 0.26f}, {3.6f, 0.3f, 0.04f});
  }
  m.rotation = {};
}

// A stack of tyres, a red tool chest and cones by the walls.
void showroom_props(art::MeshBuilder& m) {
  for (eng::Vec3 at : {eng::Vec3{-19, 0, 19}, eng::Vec3{19, 0, -19}, eng::Vec3{-19, 0, -17}}) {
    for (int k = 0; k < 4; ++k) {
      m.color = {0.07f, 0.07f, 0.08f, 1};
      m.cylinder_y({at.x, static_cast<float>(k) * 0.56f, at.z}, 1.5f, 0.54f, 16);
    }
    m.color = {0.7f, 0.71f, 0.74f, 1};
    m.cylinder_y({at.x, 2.24f, at.z}, 0.9f, 0.02f, 12);
  }
  m.color = {0.78f, 0.12f, 0.1f, 1};
  m.box({19, 1.6f, 16}, {1.8f, 3.2f, 4});
  m.color = {0.2f, 0.2f, 0.22f, 1};
  for (int k = 0; k < 4; ++k) m.box({18.08f, 0.6f + static_cast<float>(k) * 0.7f, 16}, {0.04f, 0.08f, 3.2f});
  for (eng::Vec3 at : {eng::Vec3{14, 0, 20}, eng::Vec3{16, 0, 21}, eng::Vec3{-21, 0, 2}}) {
    m.color = {1.0f, 0.48f, 0.08f, 1};
    m.cone_y(at, 0.45f, 1.1f, 10, 0.06f);
    m.color = {0.95f, 0.95f, 0.95f, 1};
    m.cylinder_y({at.x, at.y + 0.55f, at.z}, 0.27f, 0.16f, 10);
  }
}

void showroom_shape(art::MeshBuilder& m) {
  showroom_floor(m);
  for (int wall = 0; wall < 4; ++wall) showroom_wall(m, wall);
  showroom_props(m);
}

// A dark base with a glowing rim under a brushed metal top.
void turntable_shape(art::MeshBuilder& m) {
  m.color = {1.0f, 0.62f, 0.18f, 1};
  m.cylinder_y({0, 0.001f, 0}, 3.5f, 0.045f, 48);
  m.color = {0.56f, 0.58f, 0.64f, 1};
  m.cylinder_y({0, 0.001f, 0}, 3.4f, 0.08f, 48);
}

void add_renderer(eng::GameObject& o, std::shared_ptr<eng::Mesh> mesh) {
  o.add<eng::MeshRenderer>(std::move(mesh), std::vector{art::material("kit")}).cast_shadows = false;
}

}  // namespace

eng::GameObject& build_showroom_set(eng::World& world) {
  art::build_art();
  eng::GameObject& root = world.create("garage_showroom");
  add_renderer(root, art::library_mesh("garage/showroom", showroom_shape));
  return root;
}

eng::GameObject& build_garage_showroom(eng::World& world) {
  eng::RenderSettings::ambient_light = {0.46f, 0.47f, 0.52f, 1};  // a bright showroom
  eng::GameObject& root = build_showroom_set(world);
  eng::GameObject& light = world.create("garage_light", &root);
  light.transform().set_euler_angles({48, -30, 0});
  light.add<eng::Light>().intensity = 1.05f;
  return root;
}

eng::GameObject& build_garage_stand(eng::World& world, eng::GameObject* parent, float scale) {
  art::build_art();
  eng::GameObject& root = world.create("garage_stand", parent);
  root.transform().set_local_scale({scale, scale, scale});
  add_renderer(world.create("turntable", &root), art::library_mesh("garage/turntable", turntable_shape));
  eng::GameObject& target = world.create("camera_target", &root);
  target.transform().set_local_position({0, 0.6f, 0});
  for (int i = 0; i < kRosterSize; ++i) {
    eng::GameObject& stand = world.create("stand_" + std::to_string(i), &root);
    stand.transform().set_local_position({0, 0.08f, 0});
    stand.transform().set_local_euler_angles({0, 180, 0});
    // Woken disabled: the garage enables the stand of the car it shows.
    stand.set_active(false);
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
  orbit.target = eng::Ref<eng::GameObject>(stand.find_required("camera_target"));
  orbit.autoRotateOn = true;
  orbit.autoRotateSpeed = 0.15f;
  orbit.isdrag = true;
  return cam;
}

}  // namespace game
