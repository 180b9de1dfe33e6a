// The parking scenes' own meshes: the moving parts of the hazards, the props
// the layouts use beyond the track kit, and the settings' scenery pieces.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/scenes/parking_world.h"
#include "game/scenes/playground_dressing.h"

namespace game {
namespace {

using eng::Color;
using eng::Vec3;

// Builds the parking meshes from simple coloured shapes and registers them under the names the
// scene code looks up. add_parking_meshes runs the groups once, and show_mesh later turns a name
// into an object with a renderer. A colour set on a builder holds for the shapes added after it,
// so the order of lines matters. Several sizes repeat a collider or an offset used by the other
// parking code and have to change together with it.
constexpr Color kRed{0.82f, 0.12f, 0.10f, 1};
constexpr Color kWhite{0.93f, 0.93f, 0.90f, 1};
constexpr Color kYellow{0.95f, 0.75f, 0.10f, 1};
constexpr Color kSteel{0.55f, 0.57f, 0.60f, 1};
constexpr Color kDark{0.18f, 0.18f, 0.20f, 1};
constexpr Color kConcrete{0.62f, 0.61f, 0.58f, 1};

// The name given here is the key by which show_mesh finds the mesh.
void add(art::MeshBuilder& m, const std::string& name) { eng::MeshLibrary::instance().add(m.finish(name)); }

// A striped bar along x from 0 to `length`, centred on y = 0.
void striped_bar(art::MeshBuilder& m, float length, float height, float x0) {
  // Rounding down makes the stripes slightly wider than 0.6 m: 7.4 m gives 12 of about 0.617 m,
  // and 3.7 m gives 6. The minimum of two keeps both colours on a short bar.
  const int stripes = std::max(2, static_cast<int>(length / 0.6f));
  for (int i = 0; i < stripes; ++i) {
    m.color = i % 2 == 0 ? kRed : kWhite;
    const float w = length / static_cast<float>(stripes);
    // The bar runs from x0 to x0 + length and stands on y = 0, not round it; build_hazard lowers
    // the picture by half the collider's height to make up for that.
    m.box({x0 + w * (static_cast<float>(i) + 0.5f), height / 2, 0}, {w, height, 0.16f});
  }
}

void hazard_meshes() {
  art::MeshBuilder boom;  // 7.4 m, pivot at x = 0; the scene scales nothing, the collider says the span
  // Centred in x, because build_hazard shifts the picture by the collider's centre, which brings
  // one end to the hinge.
  striped_bar(boom, 7.4f, 0.16f, -3.7f);
  add(boom, "parking/boom");
  art::MeshBuilder half;
  striped_bar(half, 3.7f, 0.5f, -1.85f);
  add(half, "parking/half_boom");
  art::MeshBuilder spikes;
  spikes.color = kDark;
  spikes.box({0, 0.06f, 0}, {6.8f, 0.12f, 0.5f});
  spikes.color = kSteel;
  // The cones run from -3.2 to 3.2, and 0.12 + 0.38 puts their tips at 0.5, the height of the
  // collider in parts_of.
  for (int i = 0; i < 17; ++i) spikes.cone_y({-3.2f + 0.4f * static_cast<float>(i), 0.12f, 0}, 0.1f, 0.38f, 5);
  add(spikes, "parking/spike_row");
  art::MeshBuilder blocker;
  blocker.color = kDark;
  blocker.wedge({0, 0.4f, 0}, {6.8f, 0.8f, 1.6f}, 0.15f);
  blocker.color = kYellow;
  for (int i = 0; i < 6; ++i) blocker.box({-2.8f + 1.12f * static_cast<float>(i), 0.62f, -0.5f}, {0.5f, 0.04f, 0.5f});
  add(blocker, "parking/blocker");
  art::MeshBuilder door;
  // Nine slats of 0.31 make 2.79 m, just under the door's 2.8 m collider. The first centre, 0.155,
  // is half a slat.
  for (int slat = 0; slat < 9; ++slat) {
    door.color = slat % 2 == 0 ? Color{0.70f, 0.72f, 0.74f, 1} : Color{0.58f, 0.60f, 0.63f, 1};
    door.box({0, 0.155f + 0.31f * static_cast<float>(slat), 0}, {7.4f, 0.31f, 0.2f});
  }
  door.color = kYellow;
  door.box({0, 0.06f, 0.02f}, {7.4f, 0.12f, 0.24f});
  add(door, "parking/door");
  art::MeshBuilder post;  // 1 m tall, stretched by the scene
  post.color = kYellow;
  post.box({0, 0.5f, 0}, {0.3f, 1, 0.3f});
  add(post, "parking/post");
}

void prop_meshes() {
  art::MeshBuilder pillar;
  pillar.color = kConcrete;
  pillar.box({0, 1.6f, 0}, {0.8f, 3.2f, 0.8f});
  pillar.color = kYellow;
  // 4 cm wider than the pillar, so the yellow band stands out by 2 cm instead of sharing a plane
  // with the concrete and flickering.
  pillar.box({0, 0.3f, 0}, {0.84f, 0.6f, 0.84f});
  add(pillar, "parking/pillar");
  art::MeshBuilder tyres;
  for (int i = 0; i < 3; ++i) {
    tyres.color = i % 2 == 0 ? kDark : Color{0.25f, 0.25f, 0.27f, 1};
    // Three tyres of 0.3 make 0.9 m, which is also the diameter, so the stack fits the 0.9 m cube
    // of its collider.
    tyres.cylinder_y({0, 0.3f * static_cast<float>(i), 0}, 0.45f, 0.3f, 10);
  }
  add(tyres, "parking/tyres");
  art::MeshBuilder sign;
  sign.color = kSteel;
  sign.cylinder_y({0, 0, 0}, 0.05f, 2.0f, 6);
  sign.color = {0.10f, 0.35f, 0.80f, 1};
  sign.box({0, 2.2f, 0}, {0.7f, 0.7f, 0.06f});
  sign.color = kWhite;
  // Four white strips form a P. They reach z = 0.045, past the board's face at 0.03. The front is
  // +z, and build_bay turns the sign by 180 degrees to face the arriving car.
  sign.box({-0.12f, 2.2f, 0.035f}, {0.1f, 0.46f, 0.02f});
  sign.box({0.02f, 2.37f, 0.035f}, {0.2f, 0.1f, 0.02f});
  sign.box({0.02f, 2.2f, 0.035f}, {0.2f, 0.08f, 0.02f});
  sign.box({0.13f, 2.285f, 0.035f}, {0.08f, 0.2f, 0.02f});
  add(sign, "parking/spot_sign");
}

void scenery_meshes() {
  static constexpr Color kContainers[] = {{0.15f, 0.35f, 0.65f, 1}, {0.75f, 0.22f, 0.15f, 1}, {0.2f, 0.55f, 0.35f, 1}};
  for (int c = 0; c < 3; ++c) {
    art::MeshBuilder container;
    container.color = kContainers[c];
    container.box({0, 1.3f, 0}, {2.44f, 2.6f, 6.1f});
    container.color = eng::lerp(kContainers[c], Color{0, 0, 0, 1}, 0.3f);
    // Ribs on the +x face, the one turned to the lot where harbour stacks the containers at x =
    // -60. They sink 1 cm into the side and stand out 3 cm.
    for (int i = 0; i < 10; ++i)
      container.box({1.23f, 1.3f, -2.7f + 0.6f * static_cast<float>(i)}, {0.04f, 2.4f, 0.3f});
    add(container, "parking/container_" + std::to_string(c));
  }
  art::MeshBuilder crane;
  crane.color = {0.85f, 0.45f, 0.10f, 1};
  for (float x : {-4.0f, 4.0f}) {
    for (float z : {-3.0f, 3.0f}) crane.box({x, 9, z}, {0.6f, 18, 0.6f});
  }
  crane.box({0, 18.5f, 0}, {9, 1.2f, 7});
  // Runs from z = -27 to 7. At the yaw of 90 used in harbour the long end points to -x, so from x
  // = 66 it reaches in to x = 39.
  crane.box({0, 19.5f, -10}, {1.5f, 1.2f, 34});
  crane.color = kDark;
  crane.box({0, 21, 3}, {3, 2.5f, 3});
  add(crane, "parking/crane");
  art::MeshBuilder lamp;
  lamp.color = kDark;
  lamp.cylinder_y({0, 0, 0}, 0.1f, 6, 6);
  lamp.box({0.6f, 6, 0}, {1.4f, 0.12f, 0.2f});
  lamp.color = {1.0f, 0.92f, 0.65f, 1};
  // street_lamp sets its floodlight at the same 1.1 through kLampHeadX, so the two must move
  // together.
  lamp.box({1.1f, 5.9f, 0}, {0.5f, 0.08f, 0.3f});
  add(lamp, "parking/lamp");
  art::MeshBuilder lamp_glow;  // the lamp's head as it shines at night, just under the painted one
  lamp_glow.color = {1.0f, 0.93f, 0.72f, 1};
  // Spans 5.83 to 5.87 while the painted head starts at 5.86, and is 2 cm larger in x and z, so it
  // covers the underside of the head when shown.
  lamp_glow.box({1.1f, 5.85f, 0}, {0.52f, 0.04f, 0.32f});
  add(lamp_glow, "parking/lamp_glow");
  art::MeshBuilder heli;
  heli.color = {0.85f, 0.15f, 0.12f, 1};
  heli.box({0, 1.5f, 0}, {2.2f, 2.0f, 4.5f});
  // The tail lies towards -z, which makes +z the nose.
  heli.box({0, 1.9f, -4.5f}, {0.4f, 0.5f, 5});
  heli.color = {0.2f, 0.35f, 0.5f, 1};
  heli.box({0, 1.8f, 1.9f}, {2.0f, 1.0f, 0.9f});
  heli.color = kDark;
  heli.box({0, 2.75f, 0}, {0.3f, 0.5f, 0.3f});
  // The rotor is two crossed boxes in the same mesh as the body, so it cannot turn by itself.
  heli.box({0, 3.05f, 0}, {11, 0.06f, 0.35f});
  heli.box({0, 3.05f, 0}, {0.35f, 0.06f, 11});
  for (float x : {-1.1f, 1.1f}) heli.box({x, 0.15f, 0}, {0.15f, 0.15f, 3.6f});
  add(heli, "parking/helicopter");
  art::MeshBuilder pad;
  pad.color = {0.25f, 0.27f, 0.30f, 1};
  pad.cylinder_y({0, 0, 0}, 7, 0.05f, 16);
  pad.color = kYellow;
  // Three bars form an H, set at 0.06, just above the pad's top at 0.05.
  pad.box({-1.2f, 0.06f, 0}, {0.5f, 0.01f, 4});
  pad.box({1.2f, 0.06f, 0}, {0.5f, 0.01f, 4});
  pad.box({0, 0.06f, 0}, {2.4f, 0.01f, 0.5f});
  add(pad, "parking/helipad");
  art::MeshBuilder deck;  // the multi-storey's upper deck seen beyond the lot
  deck.color = kConcrete;
  deck.box({0, 4.2f, 0}, {40, 0.5f, 16});
  deck.box({0, 8.4f, 0}, {40, 0.5f, 16});
  deck.color = {0.5f, 0.5f, 0.48f, 1};
  // Columns stand 7.2 m apart from x = -18 to 18, and their 8.4 m carry through both floors.
  for (int i = 0; i < 6; ++i) {
    for (float z : {-7.0f, 7.0f}) deck.box({-18 + 7.2f * static_cast<float>(i), 4.2f, z}, {0.7f, 8.4f, 0.7f});
  }
  deck.color = {0.75f, 0.74f, 0.7f, 1};
  deck.box({0, 5.0f, -8}, {40, 1.1f, 0.2f});
  deck.box({0, 9.2f, -8}, {40, 1.1f, 0.2f});
  add(deck, "parking/deck");
}

// The lot's low concrete wall, all four sides in one mesh.
void perimeter_mesh() {
  art::MeshBuilder m;
  const float w = kLotMaxX - kLotMinX, d = kLotMaxZ - kLotMinZ, cx = (kLotMinX + kLotMaxX) / 2,
              cz = (kLotMinZ + kLotMaxZ) / 2;
  const Color cap = eng::lerp(kConcrete, Color{0, 0, 0, 1}, 0.25f);
  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 1 run along x at the two z ends; sides 2 and 3 run along z. The positions are
    // those of the lot itself, so the mesh has to be shown at the origin.
    const bool along_x = side < 2;
    const Vec3 centre =
        along_x ? Vec3{cx, 0, side == 0 ? kLotMinZ : kLotMaxZ} : Vec3{side == 2 ? kLotMinX : kLotMaxX, 0, cz};
    const Vec3 size = along_x ? Vec3{w, 1, 0.3f} : Vec3{0.3f, 1, d};
    m.color = kConcrete;
    m.box(centre + Vec3{0, 0.5f, 0}, size);
    m.color = cap;
    // The negative y cuts the wall's 1 m to a cap 0.06 high, lying from 1.0 to 1.06 and 3 cm wider
    // than the wall on either side.
    m.box(centre + Vec3{0, 1.03f, 0}, size + Vec3{0.06f, -0.94f, 0.06f});
  }
  add(m, "parking/perimeter");
}

void ground_meshes() {
  struct Ground {
    const char* name;
    Color color;
  };
  // The names must match the ground column of the looks table, or a setting would find no ground
  // mesh.
  static constexpr Ground grounds[] = {{"parking/ground/open_lot", {0.36f, 0.50f, 0.28f, 1}},
                                       {"parking/ground/car_park", {0.42f, 0.42f, 0.44f, 1}},
                                       {"parking/ground/harbour", {0.40f, 0.38f, 0.34f, 1}},
                                       {"parking/ground/city_night", {0.20f, 0.20f, 0.23f, 1}},
                                       {"parking/ground/test_yard", {0.55f, 0.45f, 0.32f, 1}}};
  for (const Ground& g : grounds) {
    art::MeshBuilder m;
    m.color = g.color;
    // Centred 0.05 down, so that the top face lies at y = 0, level with the plane collider.
    m.box({0, -0.05f, 0}, {240, 0.1f, 240});
    add(m, g.name);
  }
  art::MeshBuilder lot;  // the asphalt apron the lanes run on
  lot.color = {0.26f, 0.27f, 0.29f, 1};
  lot.box({0, 0.0f, 0}, {96, 0.012f, 120});
  add(lot, "parking/apron");
  art::MeshBuilder water;
  water.color = {0.10f, 0.26f, 0.36f, 1};
  water.box({0, -0.6f, 0}, {240, 0.1f, 120});
  add(water, "parking/water");
}

}  // namespace

void add_parking_meshes() {
  add_prop_meshes();
  // The boom stands for the whole set, which is registered in one go, so later calls stop here.
  // add_prop_meshes comes before the check and runs on each call.
  if (eng::MeshLibrary::instance().find("parking/boom")) return;
  hazard_meshes();
  prop_meshes();
  scenery_meshes();
  perimeter_mesh();
  ground_meshes();
}

// Creates an object placed relative to its parent and gives it the named mesh, which must already
// be in the library. The pieces share the "kit" material, so their different colours have to come
// from the meshes. The returned reference lets callers add colliders, tags or children.
eng::GameObject& show_mesh(eng::World& world, const std::string& name, const std::string& mesh, Vec3 at, float yaw,
                           Vec3 scale, eng::GameObject* parent, bool shadows) {
  eng::GameObject& o = world.create(name, parent);
  o.transform().set_local_position(at);
  o.transform().set_local_euler_angles({0, yaw, 0});
  o.transform().set_local_scale(scale);
  auto& r = o.add<eng::MeshRenderer>(eng::MeshLibrary::instance().find(mesh),
                                     std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  r.cast_shadows = shadows;
  return o;
}

}  // namespace game
