/*
 * Switches a car between its near and far meshes by its distance from the main camera, checked in
 * late_update and acted on only when a threshold is crossed.
 */
#include "game/art/car_far_model.h"

#include "engine/core/object.h"
#include "engine/media/camera.h"
#include "engine/render/mesh_renderer.h"

namespace game::art {

namespace {

constexpr const char* kWheelNames[4] = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};

void set_mesh(eng::GameObject* o, const std::string& name) {
  if (!o) return;
  auto* r = o->get<eng::MeshRenderer>();
  if (!r) return;
  // A name the library does not know leaves the current mesh in place.
  if (auto mesh = eng::MeshLibrary::instance().find(name)) r->mesh = std::move(mesh);
}

void set_shown(eng::GameObject* o, bool shown) {
  if (!o) return;
  if (auto* r = o->get<eng::MeshRenderer>()) r->set_enabled(shown);
}

}  // namespace

// Only stores the key; meshes already showing stay until the next switch.
void CarFarModel::set_key(const std::string& key) { key_ = key; }

void CarFarModel::late_update() {
  const eng::Camera* camera = eng::Camera::main();
  if (!camera || key_.empty()) return;
  const float d = eng::distance(camera->transform().position(), transform().position());
  // With the default distances, a car at 50 metres keeps whichever model it has: it turns far
  // beyond 55 and near again under 45.
  if (!far_ && d > far_distance)
    show(true);
  else if (far_ && d < near_distance)
    show(false);
}

void CarFarModel::show(bool far) {
  far_ = far;
  eng::GameObject& car = game_object();
  eng::GameObject* body = car.find("body");
  set_mesh(body, (far ? "car_body_lod/" : "car_body/") + key_);
  if (body) {
    set_shown(body->find("glass"), !far);
    set_shown(body->find("lights"), !far);
  }
  for (const char* w : kWheelNames) set_mesh(car.find(w), (far ? "car_wheel_lod/" : "car_wheel/") + key_);
}

}  // namespace game::art
