// The looks of the parking settings: light and sky, the ground, and the
// scenery round the play area (x -40..40, z -5..95, where every layout lies).
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "game/art/art.h"
#include "game/career/hazards.h"
#include "game/effects/lamp_lights.h"
#include "game/scenes/parking_world.h"
#include "game/scenes/scene_decorations.h"
#include "game/scenes/scene_light.h"

namespace game {
namespace {

using eng::Color;
using eng::Vec3;

// Builds the fixed surroundings of a parking scene. dress_parking_setting takes a row of the looks
// table for light, sky and ground, adds the apron, the walls and two billboards, then hands over
// to the builder for that setting. The builders place their pieces through show_mesh, which finds
// meshes by name, so the meshes have to be in the library first. Settings with street lamps share
// one LampLights object under the scene, where street_lamp leaves its glows and beams switched
// off. The remaining functions map a scene index to a setting, and a setting to its name and
// backdrop.
constexpr Vec3 kPlayCentre{0, 0, 45};

// One row of the table in look_of. The name also becomes part of the sky's name, and ground must
// be spelled exactly as ground_meshes registers it.
struct Look {
  const char* name;
  Color sky, horizon, ground_tint;
  Color fog;
  float fog_start, fog_end;
  Color ambient;
  Vec3 sun_angles;
  Color sun;
  float sun_intensity;
  const char* ground;
};

// The setting's integer value is the index, so the rows must stay in the order of the enum, and a
// new setting needs its row at the matching place: value 2 gives the third row. The table is
// static, so the returned reference stays valid for the whole run.
const Look& look_of(ParkingSetting s) {
  static const Look looks[] = {
      {"open lot",
       {0.30f, 0.52f, 0.86f, 1},
       {0.78f, 0.85f, 0.92f, 1},
       {0.36f, 0.42f, 0.32f, 1},
       {0.78f, 0.85f, 0.92f, 1},
       90,
       300,
       {0.42f, 0.44f, 0.48f, 1},
       {50, -35, 0},
       {1.0f, 0.95f, 0.86f, 1},
       1.0f,
       "parking/ground/open_lot"},
      {"multi-storey",
       {0.50f, 0.54f, 0.60f, 1},
       {0.70f, 0.72f, 0.74f, 1},
       {0.40f, 0.40f, 0.42f, 1},
       {0.66f, 0.68f, 0.70f, 1},
       50,
       220,
       {0.50f, 0.50f, 0.52f, 1},
       {65, 20, 0},
       {0.92f, 0.93f, 0.96f, 1},
       0.75f,
       "parking/ground/car_park"},
      {"harbour at dusk",
       {0.28f, 0.22f, 0.42f, 1},
       {0.98f, 0.60f, 0.36f, 1},
       {0.30f, 0.26f, 0.28f, 1},
       {0.80f, 0.55f, 0.45f, 1},
       70,
       260,
       {0.42f, 0.36f, 0.40f, 1},
       {14, 110, 0},
       {1.0f, 0.70f, 0.45f, 1},
       0.9f,
       "parking/ground/harbour"},
      {"city at night",
       {0.03f, 0.04f, 0.10f, 1},
       {0.12f, 0.14f, 0.24f, 1},
       {0.05f, 0.05f, 0.08f, 1},
       {0.08f, 0.09f, 0.16f, 1},
       60,
       200,
       {0.30f, 0.30f, 0.40f, 1},
       {60, -60, 0},
       {0.55f, 0.60f, 0.85f, 1},
       0.45f,
       "parking/ground/city_night"},
      {"test yard",
       {0.36f, 0.42f, 0.70f, 1},
       {0.98f, 0.78f, 0.52f, 1},
       {0.45f, 0.38f, 0.30f, 1},
       {0.95f, 0.80f, 0.62f, 1},
       90,
       300,
       {0.46f, 0.42f, 0.40f, 1},
       {22, -120, 0},
       {1.0f, 0.82f, 0.62f, 1},
       0.95f,
       "parking/ground/test_yard"},
  };
  return looks[static_cast<int>(s)];
}

// Passes the row on to light_scene. The first row asks for the sky "parking_sky_open lot"; two
// rows with the same name would ask for the same sky name.
void light(eng::World& world, const Look& look, eng::GameObject& scene) {
  light_scene(world,
              {.sky_name = std::string("parking_sky_") + look.name,
               .sky_tint = look.sky,
               .horizon = look.horizon,
               .ground = look.ground_tint,
               .ambient = look.ambient,
               .sun_angles = look.sun_angles,
               .sun_intensity = look.sun_intensity,
               .sun_color = look.sun,
               .fog = SceneFog{look.fog, look.fog_start, look.fog_end}},
              &scene);
}

// Low walls round the apron so no car leaves the lot: one mesh (one draw) and
// one collider a side.
void perimeter(eng::World& world, eng::GameObject& scene) {
  // The mesh already holds the four sides at their place in the lot, so it goes in at the origin
  // unturned. Moving it would part it from the colliders below.
  show_mesh(world, "perimeter", "parking/perimeter", {}, 0, Vec3::one(), &scene);
  struct Side {
    Vec3 centre, size;
  };
  // Two sides run along x and two along z. The last two are centred between kLotMinZ and kLotMaxZ,
  // while the first two are centred on x = 0, which takes the lot to be as wide to the left as to
  // the right.
  for (const Side& side : {Side{{0, 0, kLotMinZ}, {kLotMaxX - kLotMinX, 1.1f, 0.4f}},
                           Side{{0, 0, kLotMaxZ}, {kLotMaxX - kLotMinX, 1.1f, 0.4f}},
                           Side{{kLotMinX, 0, (kLotMinZ + kLotMaxZ) / 2}, {0.4f, 1.1f, kLotMaxZ - kLotMinZ}},
                           Side{{kLotMaxX, 0, (kLotMinZ + kLotMaxZ) / 2}, {0.4f, 1.1f, kLotMaxZ - kLotMinZ}}}) {
    eng::GameObject& wall = world.create("edge", &scene);
    // The box is centred on its object, so the object goes up by half the height: 1.1 / 2 = 0.55
    // puts the foot of the wall at y = 0.
    wall.transform().set_local_position(side.centre + Vec3{0, side.size.y / 2, 0});
    wall.add<eng::BoxCollider>().size = side.size;
  }
}

// A street lamp at `at`, its arm over the lot when `yaw` is 0 on the left side
// and 180 on the right; its glowing head and, for a `beam` lamp, a floodlight
// aimed down across the lot, go to the scene's LampLights, which switches
// them on in a night mood.
constexpr float kLampHeadX = 1.1f, kLampHeadY = 5.85f;
constexpr float kFloodReach = 30;  // metres into the lot where a floodlight aims
constexpr float kFloodRange = 65, kFloodAngle = 130, kFloodIntensity = 2.2f;  // to the middle of the lot
constexpr Color kLampLight{1.0f, 0.86f, 0.62f, 1};

// Finds the scene's lamp object by name or creates it at the first lamp, so that the lamps share
// one LampLights. No other object in the scene may take that name, since the component is fetched
// from whatever find returns.
LampLights& lamp_lights(eng::World& world, eng::GameObject& scene) {
  if (eng::GameObject* o = scene.find("lamp_lights")) return *o->get<LampLights>();
  return world.create("lamp_lights", &scene).add<LampLights>();
}

void street_lamp(eng::World& world, eng::GameObject& scene, Vec3 at, float yaw, bool beam) {
  eng::GameObject& lamp = show_mesh(world, "lamp", "parking/lamp", at, yaw, Vec3::one(), &scene);
  LampLights& lights = lamp_lights(world, scene);
  // A child of the lamp with no offset: the glow mesh is modelled in the lamp's own coordinates,
  // so it follows the lamp's place and yaw and lands on the head.
  eng::GameObject& glow = world.create("glow", &lamp);
  // Made once, at the first lamp, and shared by the glows of the later ones, so a change of its
  // colour shows on all of them.
  static const auto glow_material = [] {
    auto m = eng::Material::make("lamp_glow", "Unlit");
    m->set_color(kLampLight);
    return m;
  }();
  glow.add<eng::MeshRenderer>(eng::MeshLibrary::instance().find("parking/lamp_glow"),
                              std::vector<std::shared_ptr<eng::Material>>{glow_material})
      .cast_shadows = false;
  glow.set_active(false);
  lights.glows.emplace_back(glow);
  if (!beam) return;
  // A yaw other than exactly 0 counts as 180 here, so lamps must use one of these two for the
  // floodlight to match the arm.
  const float side = yaw == 0 ? 1.0f : -1.0f;  // which way the arm points across the lot
  eng::GameObject& flood = world.create("floodlight", &scene);
  // Worked out by hand because the floodlight is a child of the scene and does not inherit the
  // lamp's turn. A lamp at x = -44 with yaw 0 has its head at x = -42.9 and aims at the ground at
  // x = -12.9; one at x = 44 with yaw 180 mirrors this.
  const Vec3 head = at + Vec3{side * kLampHeadX, kLampHeadY, 0};
  flood.transform().set_position(head);
  flood.transform().look_at(Vec3{head.x + side * kFloodReach, 0, head.z});
  auto& p = flood.add<eng::Projector>();
  p.color = kLampLight;
  p.intensity = kFloodIntensity;
  p.range = kFloodRange;
  p.spot_angle = kFloodAngle;
  p.set_enabled(false);
  lights.beams.emplace_back(p);
}

// Spreads the copies round an ellipse with half axes rx and rz about the play centre, starting
// half a step in. With 18 trees the step is 20 degrees, so the first stands at 10 degrees, near x
// = 61, z = 58. Each copy is turned by `turn` degrees more than the last, so neighbours do not
// look alike.
void ring_of(eng::World& world, eng::GameObject& scene, const char* mesh, int count, float rx, float rz, float turn) {
  for (int i = 0; i < count; ++i) {
    const float a = 2 * eng::kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    show_mesh(world, "scenery", mesh, kPlayCentre + Vec3{rx * std::cos(a), 0, rz * std::sin(a)},
              turn * static_cast<float>(i), Vec3::one(), &scene);
  }
}

void open_lot(eng::World& world, eng::GameObject& scene) {
  ring_of(world, scene, "kit/tree", 18, 62, 74, 41);
  ring_of(world, scene, "kit/pine", 12, 72, 84, 23);
  const Vec3 buildings[] = {{-75, 0, 10}, {-80, 0, 60}, {78, 0, 30}, {80, 0, 85}, {0, 0, 150}, {-40, 0, 145}};
  // The 6 is the length of buildings and must change with it. Three meshes serve the six places in
  // turn, with the yaw alternating between 0 and 90.
  for (int i = 0; i < 6; ++i)
    show_mesh(world, "building", "kit/building_" + std::to_string(i % 3), buildings[i],
              90.0f * static_cast<float>(i % 2), Vec3::one(), &scene);
  // Lamps run from z = 5 to 95, and the even ones, at z = 5, 41 and 77, carry a beam.
  for (int i = 0; i < 6; ++i) street_lamp(world, scene, {-44, 0, 5 + 18 * static_cast<float>(i)}, 0, i % 2 == 0);
}

void car_park(eng::World& world, eng::GameObject& scene) {
  // The deck mesh is 40 m long in x, so at yaw 90 three of them 40 m apart join into one run from
  // z = -10 to 110 on either side.
  for (int i = 0; i < 3; ++i) {
    show_mesh(world, "deck", "parking/deck", {-68, 0, 10 + 40 * static_cast<float>(i)}, 90, Vec3::one(), &scene);
    show_mesh(world, "deck", "parking/deck", {68, 0, 10 + 40 * static_cast<float>(i)}, 90, Vec3::one(), &scene);
  }
  // Stretched by 2.4, the 40 m deck becomes 96 m long, the same as the width of the apron.
  show_mesh(world, "deck", "parking/deck", {0, 0, 125}, 0, {2.4f, 1, 1}, &scene);
  for (int i = 0; i < 8; ++i) {
    for (float x : {-52.0f, 52.0f})
      show_mesh(world, "pillar", "parking/pillar", {x, 0, -8 + 14 * static_cast<float>(i)}, 0, Vec3::one(), &scene);
  }
}

void harbour(eng::World& world, eng::GameObject& scene) {
  show_mesh(world, "water", "parking/water", {150, 0, 45}, 0, Vec3::one(), &scene, false);
  for (int stack = 0; stack < 8; ++stack) {
    const float z = -5 + 14 * static_cast<float>(stack);
    // The stacks are 1, 2, 3, 1, 2, 3, 1 and 2 high, fifteen containers in all. The 2.6 m step
    // between levels is the height of the container mesh.
    for (int level = 0; level < 1 + stack % 3; ++level) {
      // Adding the level to the stack number moves on one colour with each level, so a container
      // differs from the one on the next level.
      show_mesh(world, "container", "parking/container_" + std::to_string((stack + level) % 3),
                {-60 - 3 * static_cast<float>(level % 2), 2.6f * static_cast<float>(level), z}, 0, Vec3::one(), &scene);
    }
  }
  for (int i = 0; i < 3; ++i)
    show_mesh(world, "crane", "parking/crane", {66, 0, 10 + 35 * static_cast<float>(i)}, 90, Vec3::one(), &scene);
  for (int i = 0; i < 10; ++i) street_lamp(world, scene, {50, 0, -5 + 12 * static_cast<float>(i)}, 180, i % 3 == 0);
}

void city_night(eng::World& world, eng::GameObject& scene) {
  for (int i = 0; i < 8; ++i) {
    const float z = -10 + 16 * static_cast<float>(i);
    // Heights on the left cycle through 1.4, 1.6 and 1.8 times the mesh. The right side takes the
    // next mesh of the three, so two buildings opposite each other differ.
    show_mesh(world, "building", "kit/building_" + std::to_string(i % 3), {-62, 0, z}, 90,
              {1, 1.4f + 0.2f * static_cast<float>(i % 3), 1}, &scene);
    show_mesh(world, "building", "kit/building_" + std::to_string((i + 1) % 3), {62, 0, z}, -90, {1, 1.6f, 1}, &scene);
  }
  for (int i = 0; i < 5; ++i)
    show_mesh(world, "building", "kit/building_2", {-40 + 20 * static_cast<float>(i), 0, 130}, 0, {1, 2, 1}, &scene);
  // Floodlights on every third lamp a side: six, with the car's headlights within what a pass lights.
  for (int i = 0; i < 9; ++i) {
    street_lamp(world, scene, {-44, 0, -5 + 13 * static_cast<float>(i)}, 0, i % 3 == 1);
    street_lamp(world, scene, {44, 0, -5 + 13 * static_cast<float>(i)}, 180, i % 3 == 1);
  }
}

void test_yard(eng::World& world, eng::GameObject& scene) {
  ring_of(world, scene, "kit/pine", 16, 66, 80, 31);
  for (int i = 0; i < 12; ++i)
    show_mesh(world, "tyres", "parking/tyres", {-44, 0, -8 + 10 * static_cast<float>(i)}, 0, Vec3::one(), &scene);
  show_mesh(world, "flag", "kit/flag", {-40, 0, 100}, 0, Vec3::one(), &scene);
  show_mesh(world, "flag", "kit/flag", {40, 0, 100}, 0, Vec3::one(), &scene);
  show_mesh(world, "helipad", "parking/helipad", {62, 0.02f, 60}, 0, Vec3::one(), &scene, false);
  // An empty object that marks the spot on the pad. Helicode is given its plain address, so it has
  // to last as long as the helicopter uses it.
  eng::GameObject& landing = world.create("heli_landing", &scene);
  landing.transform().set_position({62, 0.05f, 60});
  eng::GameObject& heli = show_mesh(world, "helicopter", "parking/helicopter", {90, 28, 20}, -40, Vec3::one(), &scene);
  auto& lands = heli.add<Helicode>();
  lands.position = &landing;
  lands.i = 3;
  show_mesh(world, "building", "kit/building_1", {75, 0, 100}, 0, Vec3::one(), &scene);
}

}  // namespace

// Indices 12 to 15 pick the four special settings; any other index falls back to the open lot.
ParkingSetting setting_of_scene(int build_index) {
  switch (build_index) {
    case 12: return ParkingSetting::car_park;
    case 13: return ParkingSetting::harbour;
    case 14: return ParkingSetting::city_night;
    case 15: return ParkingSetting::test_yard;
    default: return ParkingSetting::open_lot;
  }
}

const char* setting_name(ParkingSetting s) { return look_of(s).name; }

// The car park, the harbour and the night city get the skyline through the default, as would a
// setting added later without a case of its own.
art::Backdrop parking_backdrop(ParkingSetting setting) {
  switch (setting) {
    case ParkingSetting::open_lot:
    case ParkingSetting::test_yard: return art::Backdrop::hills;
    default: return art::Backdrop::skyline;
  }
}

void dress_parking_setting(eng::World& world, ParkingSetting setting, eng::GameObject& scene) {
  const Look& look = look_of(setting);
  light(world, look, scene);
  eng::GameObject& ground = show_mesh(world, "ground", look.ground, kPlayCentre, 0, Vec3::one(), &scene, false);
  // The ramp surface in the level builder has the same tag: the wheels ride on it, but it does not
  // count as something the car's body hit.
  ground.set_tag("dontcollide");
  ground.add<eng::PlaneCollider>();
  // The slab is 12 mm thick round its origin, so 4 mm of lift puts its top at 0.010, above the
  // ground at 0 and below the 0.012 at which build_lane places the lane. Faces at equal heights
  // would flicker.
  show_mesh(world, "apron", "parking/apron", kPlayCentre + Vec3{0, 0.004f, 0}, 0, Vec3::one(), &scene, false);
  perimeter(world, scene);
  // Billboards over the far wall, facing the lot.
  const auto billboards = billboard_material();
  for (float x : {-22.0f, 24.0f}) add_billboard(world, &scene, {x, 0, kLotMaxZ + 4}, {0, 0, -1}, billboards);
  // There is no default, so a new setting without a case here would get light, ground and walls
  // but no scenery.
  switch (setting) {
    case ParkingSetting::open_lot: open_lot(world, scene); break;
    case ParkingSetting::car_park: car_park(world, scene); break;
    case ParkingSetting::harbour: harbour(world, scene); break;
    case ParkingSetting::city_night: city_night(world, scene); break;
    case ParkingSetting::test_yard: test_yard(world, scene); break;
  }
}

}  // namespace game
