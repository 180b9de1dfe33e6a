#include "game/scenes/playground_dressing.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/art/track_kit.h"
#include "game/scenes/scene_light.h"

namespace game {
namespace {

using eng::Vec3;

// The loop: straights along x = 0 and x = 50 joined by half circles, so the
// car starts on the road at the origin facing up the left straight.
constexpr float kLoopRadius = 25;
constexpr float kStraight = 80;

std::vector<Vec3> loop_centre_line() {
  std::vector<Vec3> points;
  const int steps = 24;
  for (int i = 0; i < 8; ++i) points.push_back({0, 0, kStraight * static_cast<float>(i) / 8});
  for (int i = 0; i < steps; ++i) {  // over the top, x = 0 to x = 50
    float a = eng::kPi * (1 - static_cast<float>(i) / steps);
    points.push_back({kLoopRadius + kLoopRadius * std::cos(a), 0, kStraight + kLoopRadius * std::sin(a)});
  }
  for (int i = 0; i < 8; ++i) points.push_back({2 * kLoopRadius, 0, kStraight * (1 - static_cast<float>(i) / 8)});
  for (int i = 0; i < steps; ++i) {  // round the bottom, back to the start
    float a = -eng::kPi * static_cast<float>(i) / steps;
    points.push_back({kLoopRadius + kLoopRadius * std::cos(a), 0, kLoopRadius * std::sin(a)});
  }
  return points;
}

eng::GameObject& show(eng::World& world, const std::string& name, const std::string& mesh, Vec3 at, float yaw = 0,
                      Vec3 scale = Vec3::one(), eng::GameObject* parent = nullptr) {
  eng::GameObject& o = world.create(name, parent);
  o.transform().set_local_position(at);
  o.transform().set_local_euler_angles({0, yaw, 0});
  o.transform().set_local_scale(scale);
  o.add<eng::MeshRenderer>(eng::MeshLibrary::instance().find(mesh),
                           std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  return o;
}

// Flat things on the ground receive shadows but cast none: drawn into the
// shadow map they would cover all of it for nothing.
eng::GameObject& show_flat(eng::World& world, const std::string& name, const std::string& mesh, Vec3 at, float yaw = 0,
                           Vec3 scale = Vec3::one()) {
  eng::GameObject& o = show(world, name, mesh, at, yaw, scale);
  o.get<eng::MeshRenderer>()->cast_shadows = false;
  return o;
}

// Scenery that a car can hit: a static box collider of the piece's footprint.
void solid(eng::GameObject& o, Vec3 size) {
  eng::GameObject& box = o.world().create("collider", &o);
  box.transform().set_local_position({0, size.y / 2, 0});
  box.add<eng::BoxCollider>().size = size;
}

// A clear day, hazy far out.
const SceneLight kDaylight{.sky_name = "playground_sky",
                           .sky_tint = {0.30f, 0.52f, 0.86f, 1},
                           .horizon = {0.78f, 0.85f, 0.92f, 1},
                           .ground = {0.36f, 0.42f, 0.32f, 1},
                           .ambient = {0.42f, 0.44f, 0.48f, 1},
                           .sun_angles = {52, -35, 0},
                           .sun_intensity = 1.0f,
                           .sun_color = {1.0f, 0.95f, 0.86f, 1},
                           .fog = SceneFog{{0.78f, 0.85f, 0.92f, 1}, 90, 320}};

}  // namespace

void add_prop_meshes() {
  art::build_art();
  if (eng::MeshLibrary::instance().find("playground/crate")) return;
  art::MeshBuilder crate;
  crate.color = {0.62f, 0.45f, 0.25f, 1};
  crate.box({0, 0.5f, 0}, {1, 1, 1});
  crate.color = {0.45f, 0.31f, 0.16f, 1};
  for (float y : {0.05f, 0.95f}) crate.box({0, y, 0}, {1.04f, 0.1f, 1.04f});
  eng::MeshLibrary::instance().add(crate.finish("playground/crate"));
}

namespace {

void add_scenery(eng::World& world) {
  for (int i = 0; i < 6; ++i) {  // parking bays beside the start, a place to practise
    show_flat(world, "bay" + std::to_string(i), "kit/parking_bay", {-14.0f - 3.1f * static_cast<float>(i), 0.01f, 6},
              180);
  }
  for (int i = 0; i < 10; ++i) {  // barriers along the outside of the far straight
    eng::GameObject& b = show(world, "barrier" + std::to_string(i), "kit/barrier",
                              {2 * kLoopRadius + 7, 0, 5.0f + 7.5f * static_cast<float>(i)}, 90);
    solid(b, {0.5f, 1.0f, 3});
  }
  const Vec3 buildings[] = {{95, 0, 20}, {100, 0, 60}, {-55, 0, 90}, {-60, 0, 40}, {30, 0, 150}};
  for (int i = 0; i < 5; ++i) {
    show(world, "building" + std::to_string(i), "kit/building_" + std::to_string(i % 3), buildings[i],
         20.0f * static_cast<float>(i));
  }
  for (int i = 0; i < 24; ++i) {  // a ring of trees round the loop, clear of the road
    float a = 2 * eng::kPi * static_cast<float>(i) / 24;
    Vec3 at{kLoopRadius + 62 * std::cos(a), 0, kStraight / 2 + 82 * std::sin(a)};
    show(world, "tree" + std::to_string(i), i % 3 == 0 ? "kit/pine" : "kit/tree", at, 37.0f * static_cast<float>(i));
  }
  show(world, "flag", "kit/flag", {-6, 0, kStraight});
}

}  // namespace

void dress_playground(eng::World& world) {
  art::build_art();
  light_scene(world, kDaylight);
  show_flat(world, "grass", "kit/ground", {kLoopRadius, 0, kStraight / 2}, 0, {2, 1, 2});
  art::RoadStyle style;
  style.width = 9;
  style.closed = true;
  auto road = art::build_road("playground/road", loop_centre_line(), style);
  eng::MeshLibrary::instance().add(road);
  show_flat(world, "road", "playground/road", {0, 0.02f, 0});
  add_prop_meshes();
  add_scenery(world);
}

bool show_prop(eng::GameObject& prop, PropKind kind, Vec3 size) {
  struct Look {
    const char* mesh;
    Vec3 native;  // the mesh's own size
  };
  static constexpr Look looks[] = {
      {"kit/cone", {0.4f, 0.55f, 0.4f}}, {"playground/crate", {1, 1, 1}}, {"kit/wall", {4, 1.09f, 0.36f}}};
  const Look& look = looks[static_cast<int>(kind)];
  if (!eng::MeshLibrary::instance().find(look.mesh)) return false;
  show(prop.world(), "visual", look.mesh, {0, -size.y / 2, 0}, 0,
       {size.x / look.native.x, size.y / look.native.y, size.z / look.native.z}, &prop);
  return true;
}

}  // namespace game
