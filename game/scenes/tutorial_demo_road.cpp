// The guided drive's road: 100 m straight ahead, a right-hand bend of 25 m
// radius and 100 m more to the finish gate, on open grass with trees and a
// few buildings, lit as a clear morning. The braking point lies halfway along
// the first straight, the steering point just before the bend.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/material.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/art/rng.h"
#include "game/art/track_kit.h"
#include "game/career/parking_autodrive.h"
#include "game/scenes/scene_light.h"
#include "game/scenes/tutorial_demo_parts.h"

namespace game {
namespace {

using eng::Vec3;

constexpr float kFirstStraight = 100;
constexpr float kBendRadius = 25;
constexpr float kLastStraight = 100;
constexpr float kRoadWidth = 9;
constexpr float kBrakingAt = 55;   // metres from the start line
constexpr float kSteeringAt = 90;  // just before the bend
constexpr float kFinishBeforeEnd = 18;
constexpr float kStartHeight = 0.9f;          // the car's body centre above the road
const Vec3 kShowcaseFromFinish{9, 0, 13};     // on the grass beside the road's end
const Vec3 kShowcaseCamera{3, 2.6f, -10.5f};  // on the road, clear of the finish gate
constexpr float kShowcaseYaw = 235;           // the car's nose towards the camera's right

// The centre line, about every 2 m.
std::vector<Vec3> centre_line() {
  std::vector<Vec3> line;
  for (float z = 0; z < kFirstStraight; z += 2) line.push_back({0, 0, z});
  for (int i = 0; i <= 24; ++i) {
    const float a = eng::kPi - static_cast<float>(i) / 24 * eng::kPi / 2;
    line.push_back({kBendRadius + kBendRadius * std::cos(a), 0, kFirstStraight + kBendRadius * std::sin(a)});
  }
  for (float x = kBendRadius + 2; x <= kBendRadius + kLastStraight; x += 2)
    line.push_back({x, 0, kFirstStraight + kBendRadius});
  return line;
}

eng::GameObject& show(eng::World& world, eng::GameObject& parent, const std::string& name,
                      std::shared_ptr<eng::Mesh> mesh, Vec3 at, float yaw = 0, Vec3 scale = Vec3::one()) {
  eng::GameObject& o = world.create(name, &parent);
  o.transform().set_local_position(at);
  o.transform().set_local_euler_angles({0, yaw, 0});
  o.transform().set_local_scale(scale);
  o.add<eng::MeshRenderer>(std::move(mesh), std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  return o;
}

eng::GameObject& kit(eng::World& world, eng::GameObject& parent, const std::string& name, const char* piece, Vec3 at,
                     float yaw = 0, Vec3 scale = Vec3::one()) {
  return show(world, parent, name, eng::MeshLibrary::instance().find(piece), at, yaw, scale);
}

// A bright morning with a light haze.
const SceneLight kMorning{.sky_name = "tutorial_sky",
                          .sky_tint = {0.36f, 0.56f, 0.86f, 1},
                          .horizon = {0.86f, 0.88f, 0.90f, 1},
                          .ground = {0.40f, 0.42f, 0.38f, 1},
                          .ambient = {0.46f, 0.47f, 0.50f, 1},
                          .sun_angles = {42, -35, 0},
                          .sun_intensity = 1.1f,
                          .sun_color = {1, 0.95f, 0.86f, 1},
                          .fog = SceneFog{{0.86f, 0.88f, 0.90f, 1}, 120, 420}};

void lay_ground(eng::World& world, eng::GameObject& root) {
  art::MeshBuilder m;
  m.color = {0.36f, 0.55f, 0.28f, 1};
  m.box({60, -0.08f, 60}, {520, 0.06f, 520});
  show(world, root, "ground", m.finish("tutorial/ground"), {});
  world.create("ground_plane", &root).add<eng::PlaneCollider>();
}

// Painted across the road: the braking line (white) and the finish (chequered).
void paint_line(eng::World& world, eng::GameObject& root, const std::string& name, Vec3 at, float yaw, bool chequer) {
  art::MeshBuilder m;
  const int squares = chequer ? 9 : 1;
  const float w = kRoadWidth / static_cast<float>(squares);
  for (int i = 0; i < squares; ++i) {
    for (int row = 0; row < (chequer ? 2 : 1); ++row) {
      m.color = (i + row) % 2 == 0 ? eng::Color::white() : eng::Color{0.08f, 0.08f, 0.08f, 1};
      m.box({-kRoadWidth / 2 + w * (static_cast<float>(i) + 0.5f), 0.03f, chequer ? (row - 0.5f) * w : 0},
            {w, 0.02f, chequer ? w : 0.6f});
    }
  }
  show(world, root, name, m.finish("tutorial/" + name), at, yaw);
}

eng::GameObject& finish_gate(eng::World& world, eng::GameObject& root, Vec3 at, float yaw) {
  art::MeshBuilder m;
  m.color = {0.85f, 0.12f, 0.10f, 1};
  const float half = kRoadWidth / 2 + 1.2f;
  m.box({-half, 2.6f, 0}, {0.5f, 5.2f, 0.5f});
  m.box({half, 2.6f, 0}, {0.5f, 5.2f, 0.5f});
  for (int i = 0; i < 12; ++i) {
    for (int row = 0; row < 2; ++row) {
      m.color = (i + row) % 2 == 0 ? eng::Color::white() : eng::Color{0.08f, 0.08f, 0.08f, 1};
      const float w = 2 * half / 12;
      m.box({-half + w * (static_cast<float>(i) + 0.5f), 4.7f + 0.5f * static_cast<float>(row), 0}, {w, 0.5f, 0.3f});
    }
  }
  return show(world, root, "finish_gate", m.finish("tutorial/finish_gate"), at, yaw);
}

// A yellow board with black chevrons pointing the way round the bend.
eng::GameObject& chevron(eng::World& world, eng::GameObject& root, const std::string& name, Vec3 at, float yaw) {
  art::MeshBuilder m;
  m.color = {0.25f, 0.25f, 0.28f, 1};
  m.box({0, 0.7f, 0}, {0.15f, 1.4f, 0.15f});
  m.color = {1, 0.82f, 0.1f, 1};
  m.box({0, 1.8f, 0}, {1.6f, 0.8f, 0.08f});
  m.color = {0.05f, 0.05f, 0.05f, 1};
  for (float x : {-0.45f, 0.1f}) {
    m.box({x, 1.95f, -0.05f}, {0.45f, 0.14f, 0.02f});
    m.box({x, 1.65f, -0.05f}, {0.45f, 0.14f, 0.02f});
  }
  return show(world, root, name, m.finish("tutorial/" + name), at, yaw);
}

void lay_scenery(eng::World& world, eng::GameObject& root) {
  eng::GameObject& scenery = world.create("scenery", &root);
  art::ArtRng rng(art::seed_of("tutorial_scenery"));
  for (int i = 0; i < 70; ++i) {
    const float x = rng.range(-90.0f, 170.0f), z = rng.range(-40.0f, 200.0f);
    // Clear of the road and its verges.
    const bool near_first = std::fabs(x) < 14 && z < kFirstStraight + 10;
    const bool near_last = std::fabs(z - (kFirstStraight + kBendRadius)) < 14 && x > -5;
    const bool near_bend = std::hypot(x - kBendRadius, z - kFirstStraight) < kBendRadius + 14;
    if (near_first || near_last || near_bend) continue;
    kit(world, scenery, "tree", i % 3 == 0 ? "kit/pine" : "kit/tree", {x, 0, z}, rng.range(0.0f, 360.0f),
        Vec3::one() * rng.range(0.8f, 1.4f));
  }
  const Vec3 houses[] = {{-30, 0, 40}, {-34, 0, 80}, {60, 0, 60}, {80, 0, 160}, {130, 0, 95}};
  for (int i = 0; i < 5; ++i)
    kit(world, scenery, "building", ("kit/building_" + std::to_string(i % 3)).c_str(), houses[i],
        static_cast<float>(i) * 90);
  for (float z = 8; z < kFirstStraight; z += 12) {
    kit(world, scenery, "cone", "kit/cone", {-kRoadWidth / 2 - 1.5f, 0, z});
    kit(world, scenery, "cone", "kit/cone", {kRoadWidth / 2 + 1.5f, 0, z});
  }
}

eng::GameObject& trigger(eng::World& world, eng::GameObject& root, const std::string& name, Vec3 at, float yaw) {
  eng::GameObject& t = world.create(name, &root);
  t.transform().set_local_position(at + Vec3{0, 1.5f, 0});
  t.transform().set_local_euler_angles({0, yaw, 0});
  auto& box = t.add<eng::BoxCollider>();
  box.size = {kRoadWidth + 4, 3, 2};
  box.is_trigger = true;
  return t;
}

// A lit turntable on the grass past the finish, where the result panel shows
// the car off, and the camera that looks at it (drawn over the driving camera
// once shown).
void lay_showcase(eng::World& world, eng::GameObject& root, Vec3 finish, DemoRoad& road) {
  const Vec3 spot = finish + kShowcaseFromFinish;
  art::MeshBuilder m;
  m.color = {0.62f, 0.64f, 0.70f, 1};              // brushed metal, bright under the sun
  m.cylinder_y({0, 0.002f, 0}, 3.6f, 0.045f, 48);  // flush with the ground the car stands on
  m.color = {1.0f, 0.78f, 0.25f, 1};
  m.cylinder_y({0, 0, 0}, 3.8f, 0.03f, 48);  // a lit rim round the top
  m.color = {0.80f, 0.82f, 0.86f, 1};        // a paved apron round it
  m.cylinder_y({0, -0.01f, 0}, 5.0f, 0.025f, 48);
  // Two lamp stands aimed at the car, their heads lit.
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 base{side * 5.0f, 0, 3.4f};
    m.color = {0.2f, 0.21f, 0.24f, 1};
    m.cylinder_y(base, 0.09f, 2.6f, 8);
    m.box(base + Vec3{0, 2.7f, 0}, {0.5f, 0.34f, 0.34f});
    m.color = {1.0f, 0.97f, 0.85f, 1};
    m.box(base + Vec3{-side * 0.26f, 2.7f, 0}, {0.04f, 0.26f, 0.26f});
  }
  show(world, root, "showcase_stand", m.finish("tutorial/showcase_stand"), spot);
  road.showcase_spot = &world.create("showcase_spot", &root);
  road.showcase_spot->transform().set_local_position(spot + Vec3{0, kStartHeight + 0.15f, 0});
  road.showcase_spot->transform().set_local_euler_angles({0, kShowcaseYaw, 0});

  eng::GameObject& cam = world.create("showcase_camera", &root);
  cam.transform().set_local_position(spot + kShowcaseCamera);
  // Aimed west of the car, so it stands right of the result card.
  cam.transform().look_at(spot + Vec3{-3.5f, 0.5f, 0});
  auto& c = cam.add<eng::Camera>();
  c.field_of_view = 40;
  c.depth = 1;
  cam.set_active(false);
  road.showcase_camera = &cam;
}

// The opening shot: the car from ahead and to its right, drawn over the
// driving camera until the welcome is read.
eng::GameObject& intro_camera(eng::World& world, eng::GameObject& root, Vec3 car) {
  eng::GameObject& cam = world.create("intro_camera", &root);
  cam.transform().set_local_position(car + Vec3{3.6f, 1.4f, 7.5f});
  cam.transform().look_at(car + Vec3{0.8f, 1.0f, 0});  // high, so the car stands below the welcome
  auto& c = cam.add<eng::Camera>();
  c.field_of_view = 45;
  c.depth = 1;
  return cam;
}

// The line the harness's driver takes, on past the finish.
void lay_route(eng::GameObject& root, const std::vector<Vec3>& line) {
  auto& route = root.add<ParkingRoute>();
  route.line = line;
  route.cruise = 13;
  route.lateral_grip = 4;
  route.bend_window = 30;
}

}  // namespace

DemoRoad lay_demo_road(eng::World& world, eng::GameObject& root) {
  art::build_art();
  light_scene(world, kMorning);
  lay_ground(world, root);
  const std::vector<Vec3> line = centre_line();
  std::vector<Vec3> lifted;
  for (const Vec3& p : line) lifted.push_back(p + Vec3{0, 0.02f, 0});
  art::RoadStyle style;
  style.width = kRoadWidth;
  show(world, root, "road", art::build_road("tutorial/road", lifted, style), {});
  lay_scenery(world, root);

  DemoRoad road;
  road.root = &root;
  road.start = &world.create("start", &root);
  road.start->transform().set_local_position({0, kStartHeight, 6});
  paint_line(world, root, "braking_line", {0, 0, kBrakingAt}, 0, false);
  road.braking_point = &trigger(world, root, "braking_point", {0, 0, kBrakingAt}, 0);
  road.steering_point = &trigger(world, root, "steering_point", {0, 0, kSteeringAt}, 0);
  const Vec3 finish{kBendRadius + kLastStraight - kFinishBeforeEnd, 0, kFirstStraight + kBendRadius};
  paint_line(world, root, "finish_line", finish, 90, true);
  finish_gate(world, root, finish, 90);
  road.finish = &trigger(world, root, "finish", finish, 90);
  const Vec3 bend{kBendRadius, 0, kFirstStraight};
  road.chevrons[0] = &chevron(world, root, "chevron_1", bend + Vec3{-kBendRadius - 7, 0, 12}, 135);
  road.chevrons[1] = &chevron(world, root, "chevron_2", bend + Vec3{-12, 0, kBendRadius + 7}, 135);
  lay_showcase(world, root, finish, road);
  road.intro_camera = &intro_camera(world, root, road.start->transform().local_position());
  lay_route(root, line);
  return road;
}

}  // namespace game
