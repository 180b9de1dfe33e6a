/*
 * Builds a race track as a tree of objects under one root, from the ground and road to the finish
 * gate, brake zones and sliding blocks. build_race_track samples the row's centre line once, and
 * the helpers place their pieces from that same line, so what is drawn, what is solid and what
 * guides the drivers agree. The finish trigger, waypoints, brake zones and hurdles travel back to
 * the caller in BuiltTrack. give_waypoints runs after the build and hands the two waypoint lines
 * to a computer driver.
 */
#include "game/scenes/race_track_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/light.h"
#include "engine/media/render_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_vehicle.h"
#include "game/ai/brake_zone.h"
#include "game/ai/waypoint.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/art/rng.h"
#include "game/art/track_kit.h"
#include "game/career/parking_autodrive.h"

namespace game {
namespace {

using eng::Color;
using eng::Vec3;

constexpr float kVerge = 12;      // metres of verge either side, sloping to the ground
constexpr float kKerb = 0.8f;     // kerb width
constexpr float kLaneOffset = 3;  // the second waypoint line, right of the centre, clear of a car on it
// The reference driver on a race track: its straight-line speed (m/s), the grip
// it corners with (m/s²), how far ahead it looks for bends, how far ahead it
// steers for at most and how far past the finish its line runs (metres).
constexpr float kRouteCruise = 27;
constexpr float kRouteGrip = 5.5f;
constexpr float kRouteLookAhead = 70;
constexpr float kRouteSteerReach = 16;  // steering for a point this far ahead keeps it steady at speed
constexpr float kRouteRunOut = 200;

// style_of fills this by position, so the field order must match its rows. Swapping two fields of
// the same type would swap their values without a compile error.
struct LookStyle {
  Color sky, horizon, ground_tint;
  float fog_start, fog_end;
  Color ambient;
  Color sun;
  float sun_intensity;
  Vec3 sun_angles;
  Color ground, verge;
};

// The look's integer value is the row number, so the rows must keep the order of TrackLook and a
// new look needs its own row. The array is static, so the returned reference stays valid.
const LookStyle& style_of(TrackLook look) {
  static const LookStyle styles[] = {
      // city: hazy noon over grey-green lots
      {{0.34f, 0.52f, 0.80f, 1},
       {0.80f, 0.84f, 0.88f, 1},
       {0.4f, 0.4f, 0.4f, 1},
       120,
       420,
       {0.44f, 0.45f, 0.48f, 1},
       {1, 0.96f, 0.88f, 1},
       1.0f,
       {55, -30, 0},
       {0.42f, 0.44f, 0.40f, 1},
       {0.55f, 0.55f, 0.53f, 1}},
      // coast: bright sky, green headland
      {{0.20f, 0.50f, 0.92f, 1},
       {0.75f, 0.88f, 0.97f, 1},
       {0.3f, 0.45f, 0.6f, 1},
       160,
       520,
       {0.46f, 0.48f, 0.52f, 1},
       {1, 0.97f, 0.90f, 1},
       1.05f,
       {48, 60, 0},
       {0.36f, 0.56f, 0.28f, 1},
       {0.80f, 0.74f, 0.55f, 1}},
      // forest: low sun through haze, dark grass
      {{0.38f, 0.55f, 0.70f, 1},
       {0.70f, 0.78f, 0.74f, 1},
       {0.2f, 0.3f, 0.2f, 1},
       70,
       300,
       {0.38f, 0.42f, 0.38f, 1},
       {1, 0.88f, 0.70f, 1},
       0.9f,
       {30, 120, 0},
       {0.20f, 0.36f, 0.16f, 1},
       {0.30f, 0.42f, 0.20f, 1}},
      // desert: white-hot sky over sand
      {{0.42f, 0.62f, 0.90f, 1},
       {0.94f, 0.86f, 0.70f, 1},
       {0.7f, 0.6f, 0.4f, 1},
       180,
       600,
       {0.52f, 0.48f, 0.42f, 1},
       {1, 0.94f, 0.80f, 1},
       1.15f,
       {65, -80, 0},
       {0.86f, 0.70f, 0.46f, 1},
       {0.78f, 0.60f, 0.38f, 1}},
      // night: dark blue sky, lamps, little ambient
      {{0.02f, 0.03f, 0.10f, 1},
       {0.08f, 0.10f, 0.20f, 1},
       {0.02f, 0.02f, 0.04f, 1},
       60,
       260,
       {0.16f, 0.17f, 0.26f, 1},
       {0.55f, 0.62f, 0.90f, 1},
       0.35f,
       {60, 20, 0},
       {0.10f, 0.12f, 0.12f, 1},
       {0.20f, 0.20f, 0.22f, 1}},
      // stadium: clear afternoon, cut grass
      {{0.28f, 0.50f, 0.88f, 1},
       {0.80f, 0.86f, 0.94f, 1},
       {0.35f, 0.45f, 0.35f, 1},
       200,
       600,
       {0.46f, 0.47f, 0.50f, 1},
       {1, 0.96f, 0.88f, 1},
       1.0f,
       {50, 200, 0},
       {0.30f, 0.55f, 0.25f, 1},
       {0.62f, 0.62f, 0.60f, 1}},
  };
  return styles[static_cast<int>(look)];
}

// Sky, fog and ambient light are global settings, so the last track built decides them. The sun is
// created outside the track's root and would outlive a removal of that root.
void light_the_look(eng::World& world, const LookStyle& s) {
  auto sky = eng::Material::make("race_sky");
  sky->set_color("_SkyTint", s.sky);
  sky->set_color("_HorizonColor", s.horizon);
  sky->set_color("_GroundColor", s.ground_tint);
  eng::RenderSettings::skybox = sky;
  eng::RenderSettings::fog = true;
  eng::RenderSettings::fog_mode = eng::FogMode::linear;
  // Fog takes the sky's horizon colour so that distant ground melts into the skyline. In the city
  // look the fade begins at 120 m and is complete at 420 m.
  eng::RenderSettings::fog_color = s.horizon;
  eng::RenderSettings::fog_start_distance = s.fog_start;
  eng::RenderSettings::fog_end_distance = s.fog_end;
  eng::RenderSettings::ambient_light = s.ambient;
  eng::GameObject& sun = world.create("Sun");
  sun.transform().set_euler_angles(s.sun_angles);
  eng::Light& light = sun.add<eng::Light>();
  light.color = s.sun;
  light.intensity = s.sun_intensity;
}

// Position, yaw and scale are relative to the parent. For pieces placed under the root or its
// groups they serve as world values, because those objects keep their default pose.
eng::GameObject& show_mesh(eng::World& world, const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                           eng::GameObject& parent, Vec3 at = {}, float yaw = 0, Vec3 scale = Vec3::one(),
                           bool casts = true) {
  eng::GameObject& o = world.create(name, &parent);
  o.transform().set_local_position(at);
  o.transform().set_local_euler_angles({0, yaw, 0});
  o.transform().set_local_scale(scale);
  auto& r =
      o.add<eng::MeshRenderer>(std::move(mesh), std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  r.cast_shadows = casts;
  return o;
}

eng::GameObject& show_kit(eng::World& world, const std::string& name, const char* piece, eng::GameObject& parent,
                          Vec3 at, float yaw = 0, Vec3 scale = Vec3::one()) {
  return show_mesh(world, name, eng::MeshLibrary::instance().find(piece), parent, at, yaw, scale);
}

// The collider is a child object, so centre and yaw are in the parent's frame and the box turns
// with the piece it belongs to.
void solid_box(eng::World& world, eng::GameObject& parent, Vec3 centre, Vec3 size, float yaw = 0) {
  eng::GameObject& box = world.create("collider", &parent);
  box.transform().set_local_position(centre);
  box.transform().set_local_euler_angles({0, yaw, 0});
  box.add<eng::BoxCollider>().size = size;
}

// The road's surface with kerbs and the verges either side sloping down to the
// ground: the same cross-sections give the verge mesh and the collider.
void lay_road(eng::World& world, eng::GameObject& root, int track, const TrackLine& line, const LookStyle& look) {
  std::vector<Vec3> centre, across;
  for (const LinePoint& p : line.points) {
    // The drawn road is raised 2 cm above the line, while the collider below uses the line's own
    // height.
    centre.push_back(p.position + Vec3{0, 0.02f, 0});
    across.push_back(p.right);
  }
  art::RoadStyle road;
  road.width = line.width;
  road.kerb_width = kKerb;
  road.closed = true;
  road.across = across;
  show_mesh(world, "road", art::build_road("track/" + std::to_string(track) + "/road", centre, road), root, {}, 0,
            Vec3::one(), false);

  art::MeshBuilder verge;
  verge.color = look.verge;
  auto collider = std::make_shared<eng::TriangleMesh>();
  const float edge = line.width / 2 + kKerb;
  const std::size_t n = line.points.size();
  // Cross-section: outer left on the ground, road edge left, road edge right, outer right.
  auto section = [&](const LinePoint& p) {
    // The road edges follow p.right, so any tilt in it carries into them, while the outer verge
    // follows this level direction. On a 10 m road the edge is 5.8 m from the centre and the verge
    // ends at 17.8 m.
    const Vec3 flat{p.forward.z, 0, -p.forward.x};
    const Vec3 l = p.position - p.right * edge, r = p.position + p.right * edge;
    Vec3 ol = p.position - flat * (edge + kVerge), orr = p.position + flat * (edge + kVerge);
    // The outer corners ignore the road's height, so a raised road gets a slope down to the
    // ground. The value is the top face of the box in lay_ground: -0.08 + 0.06 / 2 = -0.05.
    ol.y = orr.y = -0.05f;
    return std::array<Vec3, 4>{ol, l, r, orr};
  };
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = section(line.points[i]);
    // The modulo joins the last section to the first and closes the loop: with 300 points, section
    // 299 pairs with section 0.
    const auto b = section(line.points[(i + 1) % n]);
    verge.quad(a[0], b[0], b[1], a[1]);
    verge.quad(a[2], b[2], b[3], a[3]);
    // The strips are left verge, road and right verge. The verge mesh skips the middle one because
    // the road mesh covers it, but the collider needs all three to be unbroken across the track.
    for (int k = 0; k < 3; ++k) {
      const int base = static_cast<int>(collider->vertices.size());
      collider->vertices.insert(collider->vertices.end(), {a[k], a[k + 1], b[k + 1], b[k]});
      // Each strip has four vertices of its own, so indices count from base: the second strip
      // starts at 4 and gives 4, 7, 6 and 4, 6, 5. The corners run in the same order as in
      // verge.quad; reversing them would turn the surface to face down.
      collider->indices.insert(collider->indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
  }
  show_mesh(world, "verge", verge.finish("track/" + std::to_string(track) + "/verge"), root, {}, 0, Vec3::one(), false);
  eng::GameObject& surface = world.create("surface", &root);
  surface.add<eng::MeshCollider>().mesh = collider;
}

struct Extent {
  // The inverted limits let the first point replace all four values. A line without points would
  // leave them inverted.
  float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
};

Extent extent_of(const TrackLine& line) {
  Extent e;
  for (const LinePoint& p : line.points) {
    e.min_x = std::min(e.min_x, p.position.x);
    e.max_x = std::max(e.max_x, p.position.x);
    e.min_z = std::min(e.min_z, p.position.z);
    e.max_z = std::max(e.max_z, p.position.z);
  }
  return e;
}

void lay_ground(eng::World& world, eng::GameObject& root, int track, TrackLook look, const Extent& e,
                const LookStyle& s) {
  art::MeshBuilder m;
  // Ground reaches this far past the centre line's extent on every side, so a track 400 m wide
  // gets 400 + 2 × 260 = 920 m.
  const float margin = 260;
  m.color = s.ground;
  const Vec3 c{(e.min_x + e.max_x) / 2, -0.08f, (e.min_z + e.max_z) / 2};
  const Vec3 size{e.max_x - e.min_x + 2 * margin, 0.06f, e.max_z - e.min_z + 2 * margin};
  if (look == TrackLook::coast) {  // the sea to the west of the track, a beach before it
    // With min_x 0 and max_x 400 the shore is at -40 and the land 700 m wide, covering -40 to 660.
    // The beach then takes -60 to -40 and the sea -660 to -60, each set lower than the land.
    const float shore = e.min_x - 40;
    const float land = e.max_x + margin - shore;
    m.box({shore + land / 2, c.y, c.z}, {land, size.y, size.z});
    m.color = {0.86f, 0.80f, 0.60f, 1};
    m.box({shore - 10, c.y - 0.01f, c.z}, {20, size.y, size.z});
    m.color = {0.10f, 0.34f, 0.52f, 1};
    m.box({shore - 20 - 300, c.y - 0.3f, c.z}, {600, size.y, size.z});
  } else {
    m.box(c, size);
  }
  show_mesh(world, "ground", m.finish("track/" + std::to_string(track) + "/ground"), root, {}, 0, Vec3::one(), false);
  // The ground mesh is only drawn; this plane is what a car meets once it is off the verge.
  world.create("ground_plane", &root).add<eng::PlaneCollider>();
}

// Barriers along the outside of every corner, clear of the kerb.
void lay_barriers(eng::World& world, eng::GameObject& root, const TrackLine& line) {
  eng::GameObject& group = world.create("barriers", &root);
  const float out = line.width / 2 + kKerb + 3;
  int count = 0;
  // Far enough below zero that the first curved point passes the 3 m spacing test, even at
  // distance 0.
  float last = -100;
  for (const LinePoint& p : line.points) {
    // Straights get no barriers, and in bends they stand at least 3 m apart along the line however
    // densely it is sampled.
    if (std::abs(p.curvature) < 1e-4f || p.s - last < 3) continue;
    last = p.s;
    const float side = p.curvature > 0 ? -1.0f : 1.0f;  // outside of a right turn is the left
    const Vec3 flat{p.forward.z, 0, -p.forward.x};
    Vec3 at = p.position + flat * (side * out);
    // The verge has already dropped some way at this distance, so the foot is sunk 0.4 m below
    // road height, but not under the ground: a road at 2 m gives 1.6, one at 0.3 m gives 0.
    at.y = std::max(0.0f, p.position.y - 0.4f);
    eng::GameObject& b =
        show_kit(world, "barrier" + std::to_string(count++), "kit/barrier", group, at, yaw_of(p.forward));
    solid_box(world, b, {0, 0.5f, 0}, {3, 1, 0.4f});
  }
}

// Nothing within `clear` metres of the centre line.
bool clear_of(const TrackLine& line, Vec3 at, float clear) {
  // Distances are compared squared and ignore height. Walking the whole line also catches a spot
  // that is far from the stretch it was placed from but close to another part of the loop.
  for (const LinePoint& p : line.points) {
    const float dx = p.position.x - at.x, dz = p.position.z - at.z;
    if (dx * dx + dz * dz < clear * clear) return false;
  }
  return true;
}

// City, night and stadium ignore the variant, so both of their meshes have the same shape. Coast
// and forest reach the default and add no shapes, which works because their scenery rows name kit
// pieces only.
std::shared_ptr<eng::Mesh> scenery_mesh(const std::string& name, TrackLook look, int variant) {
  art::MeshBuilder m;
  switch (look) {
    case TrackLook::desert:
      if (variant == 0) {  // a mesa
        m.color = {0.72f, 0.42f, 0.25f, 1};
        m.box({0, 6, 0}, {22, 12, 16});
        m.color = {0.80f, 0.52f, 0.32f, 1};
        m.box({0, 12.5f, 0}, {23, 1, 17});
      } else {  // a cactus
        m.color = {0.25f, 0.50f, 0.22f, 1};
        m.cylinder_y({0, 0, 0}, 0.35f, 4, 6);
        m.cylinder_y({0.7f, 1.5f, 0}, 0.25f, 1.8f, 6);
        m.box({0.35f, 1.6f, 0}, {0.7f, 0.3f, 0.3f});
      }
      break;
    case TrackLook::night:  // a street lamp with a glowing head
    case TrackLook::city:
      m.color = {0.25f, 0.26f, 0.28f, 1};
      m.cylinder_y({0, 0, 0}, 0.12f, 7, 6);
      m.box({0.6f, 7, 0}, {1.4f, 0.15f, 0.2f});
      m.color = look == TrackLook::night ? Color{1, 0.92f, 0.55f, 1} : Color{0.9f, 0.9f, 0.85f, 1};
      m.box({1.2f, 6.85f, 0}, {0.5f, 0.2f, 0.35f});
      break;
    case TrackLook::stadium: {  // a grandstand facing -z, with a roof
      m.color = {0.70f, 0.70f, 0.72f, 1};
      for (int row = 0; row < 6; ++row) {
        const float z = static_cast<float>(row) * 1.6f;
        // The centre height is half the block's height, so each step stands on the ground: row 5
        // is 10 m tall and centred at 5 m.
        m.box({0, 0.5f + static_cast<float>(row) * 0.9f, z}, {30, 1 + static_cast<float>(row) * 1.8f, 1.6f});
      }
      const Color crowd[] = {{0.85f, 0.2f, 0.2f, 1}, {0.2f, 0.35f, 0.85f, 1}, {0.95f, 0.8f, 0.2f, 1}};
      for (int row = 0; row < 6; ++row) {
        m.color = crowd[row % 3];
        // Each band of crowd is partly sunk into its step. In row 0 it spans 0.85 to 1.35 m
        // against a step 1 m high, so 0.35 m shows.
        m.box({0, 1.1f + static_cast<float>(row) * 1.8f, static_cast<float>(row) * 1.6f - 0.3f}, {29, 0.5f, 0.5f});
      }
      m.color = {0.90f, 0.90f, 0.92f, 1};
      m.box({0, 13, 5}, {31, 0.3f, 11});
      for (float x : {-15.0f, 15.0f}) m.box({x, 6.5f, 9.6f}, {0.4f, 13, 0.4f});
      break;
    }
    default: break;
  }
  return m.finish(name);
}

struct ScenerySpec {
  const char* pieces[3];  // kit pieces or "" for the look's own meshes 0 and 1
  float near_gap;         // metres beyond the verge
  float spread;           // how far out they scatter
  int per_100m;
};

void lay_scenery(eng::World& world, eng::GameObject& root, int track, TrackLook look, const TrackLine& line) {
  eng::GameObject& group = world.create("scenery", &root);
  const std::string prefix = "track/" + std::to_string(track) + "/scenery";
  std::shared_ptr<eng::Mesh> own[2] = {scenery_mesh(prefix + "0", look, 0), scenery_mesh(prefix + "1", look, 1)};
  // Rows follow the order of TrackLook, as in style_of. A piece named twice is picked twice as
  // often: in the desert about two in three are cacti.
  const ScenerySpec specs[] = {
      {{"kit/building_0", "kit/building_1", "kit/building_2"}, 6, 40, 3},  // city
      {{"kit/tree", "kit/building_1", "kit/tree"}, 6, 60, 2},              // coast
      {{"kit/pine", "kit/pine", "kit/tree"}, 2, 50, 9},                    // forest
      {{"own0", "own1", "own1"}, 8, 120, 3},                               // desert
      {{"kit/building_0", "kit/building_2", "kit/building_1"}, 8, 40, 3},  // night
      {{"own0", "own0", "own0"}, 10, 4, 1},                                // stadium
  };
  const ScenerySpec& spec = specs[static_cast<int>(look)];
  // The seed depends on the track number alone, so a track looks the same on each build. All draws
  // below share one stream, so adding, removing or reordering one rearranges the pieces after it.
  art::ArtRng rng(art::seed_of("race_track", static_cast<std::uint64_t>(track)));
  const float verge = line.width / 2 + kKerb + kVerge;
  // This is the number of tries, with the fraction cut off: a 1,250 m forest line gives 12.5 × 9 =
  // 112.5, so 112.
  const int count = static_cast<int>(line.length / 100 * static_cast<float>(spec.per_100m));
  for (int i = 0; i < count; ++i) {
    const LinePoint p = line.at(rng.range(0, line.length));
    const float side = rng.unit() < 0.5f ? -1.0f : 1.0f;
    const Vec3 flat{p.forward.z, 0, -p.forward.x};
    const float out = verge + spec.near_gap + rng.range(0, spec.spread);
    Vec3 at = p.position + flat * (side * out);
    at.y = 0;
    // The limit is 1 m less than the smallest offset a piece can have, so its own point on the
    // line doesn't reject it. On a 10 m city road pieces start at 23.8 m and the limit is 22.8 m.
    // A rejected piece is not tried again.
    if (!clear_of(line, at, verge + spec.near_gap - 1)) continue;
    const int pick = rng.below(3);
    const std::string piece = spec.pieces[pick];
    // The grandstand's front is its -z side, so its +z is pointed away from the road to turn the
    // seats towards it.
    const float yaw = look == TrackLook::stadium ? yaw_of(flat * side) : rng.range(0, 360);
    const float size =
        look == TrackLook::city || look == TrackLook::night ? rng.range(1.5f, 2.6f) : rng.range(0.8f, 1.3f);
    const std::string name = "piece" + std::to_string(i);
    // The fourth character picks one of the look's two meshes: "own1" gives '1' - '0' = 1. Other
    // names are looked up in the kit.
    if (piece.rfind("own", 0) == 0) {
      show_mesh(world, name, own[piece[3] - '0'], group, at, yaw,
                Vec3::one() * (look == TrackLook::stadium ? 1 : size));
    } else {
      show_kit(world, name, piece.c_str(), group, at, yaw, Vec3::one() * size);
    }
  }
  // Lamps line the city and night roads, both sides, every 40 m.
  if (look != TrackLook::city && look != TrackLook::night) return;
  // These lamps keep a fixed spacing and use no random draws. A 1,000 m line has stops from 0 to
  // 960 m, which is 25 stops and 50 lamps.
  for (float s = 0; s < line.length; s += 40) {
    const LinePoint p = line.at(s);
    const Vec3 flat{p.forward.z, 0, -p.forward.x};
    for (float side : {-1.0f, 1.0f}) {
      Vec3 at = p.position + flat * (side * (line.width / 2 + kKerb + 2));
      at.y = std::max(0.0f, p.position.y - 0.1f);
      show_mesh(world, "lamp", own[0], group, at, yaw_of(flat * -side));
    }
  }
}

std::shared_ptr<eng::Mesh> gate_mesh(float span) {
  art::MeshBuilder m;
  m.color = {0.85f, 0.85f, 0.88f, 1};
  for (float x : {-span / 2, span / 2}) m.box({x, 3, 0}, {0.5f, 6, 0.5f});
  const int squares = 16;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < squares; ++i) {
      m.color = (i + row) % 2 == 0 ? Color{0.05f, 0.05f, 0.05f, 1} : Color{0.97f, 0.97f, 0.97f, 1};
      // Sixteen squares fill the span exactly: 13.6 m gives 0.85 m each, the first centred at
      // -6.375. The two rows together reach from 4.95 to 5.95 m, just under the tops of the 6 m
      // posts.
      const float w = span / squares;
      m.box({-span / 2 + w * (static_cast<float>(i) + 0.5f), 5.2f + 0.5f * static_cast<float>(row), 0},
            {w, 0.5f, 0.2f});
    }
  }
  return m.finish("track/gate");
}

std::shared_ptr<eng::Mesh> grid_mark_mesh() {
  art::MeshBuilder m;
  m.color = {0.95f, 0.95f, 0.92f, 1};
  m.box({0, 0.015f, 2.5f}, {2.6f, 0.03f, 0.2f});  // the line the car's nose stands at
  // The side strips run from 2.3 m behind the slot's origin to 2.5 m ahead, where they meet the
  // nose line.
  for (float x : {-1.3f, 1.3f}) m.box({x, 0.015f, 0.1f}, {0.15f, 0.03f, 4.8f});
  return m.finish("track/grid_mark");
}

void place_start_poses(eng::World& world, eng::GameObject& root, const TrackLine& line) {
  for (int slot = 0; slot < 2; ++slot) {  // first, so they are the root's children 0 and 1
    const GridPose g = grid_slot(line, slot);
    eng::GameObject& pose = world.create(slot == 0 ? "player_start" : "computer_start", &root);
    pose.transform().set_position(g.position + Vec3{0, 0.9f, 0});
    pose.transform().set_euler_angles({0, g.yaw, 0});
  }
  // The marks need a second loop: made in the first one, a mark would become child 1 and push
  // computer_start to child 2.
  for (int slot = 0; slot < 2; ++slot) {
    const GridPose g = grid_slot(line, slot);
    // The 3 cm lift puts the marks just over the drawn road, which is itself raised 2 cm.
    show_mesh(world, "grid_mark", grid_mark_mesh(), root, g.position + Vec3{0, 0.03f, 0}, g.yaw, Vec3::one(), false);
  }
}

// Returns the trigger under the gate rather than the gate itself; the race scene adds its
// FinishStatus to that object.
eng::GameObject* place_finish(eng::World& world, eng::GameObject& root, const TrackLine& line) {
  const GridPose g = finish_gate(line);
  // The posts stand 1 m outside each kerb: a 10 m road gives 10 + 1.6 + 2 = 13.6 m.
  const float span = line.width + 2 * kKerb + 2;
  eng::GameObject& gate = show_mesh(world, "finish", gate_mesh(span), root, g.position, g.yaw);
  for (float x : {-span / 2, span / 2}) solid_box(world, gate, {x, 3, 0}, {0.5f, 6, 0.5f});
  eng::GameObject& trigger = world.create("line", &gate);
  trigger.transform().set_local_position({0, 1.5f, 0});
  auto& zone = trigger.add<eng::BoxCollider>();
  // One metre less than the span keeps the trigger between the posts: at 13.6 m it ends 6.3 m from
  // the centre, and the posts begin at 6.55 m.
  zone.size = {span - 1, 3, 1.5f};
  zone.is_trigger = true;
  return &trigger;
}

void place_waypoints(eng::World& world, eng::GameObject& root, const TrackLine& line, BuiltTrack& out) {
  eng::GameObject& group = world.create("waypoints", &root);
  for (int l = 0; l < 2; ++l) {
    eng::GameObject& list = world.create("line_" + std::to_string(l), &group);
    const auto points = waypoint_line(line, l == 0 ? 0 : kLaneOffset);
    for (std::size_t i = 0; i < points.size(); ++i) {
      eng::GameObject& wp = world.create("wp" + std::to_string(i), &list);
      wp.transform().set_position(points[i]);
      out.lines[l].push_back(&wp);
    }
  }
}

void place_brake_zones(eng::World& world, eng::GameObject& root, const TrackLine& line, BuiltTrack& out) {
  eng::GameObject& group = world.create("brakezones", &root);
  int i = 0;
  for (const BrakeZoneRow& row : brake_zones(line)) {
    // A zone from 200 to 240 m becomes a box 40 m long centred at 220 m. The box is straight and
    // takes the road's heading at its middle, so it only approximates a curved stretch.
    const float length = row.to_s - row.from_s;
    const LinePoint mid = line.at((row.from_s + row.to_s) / 2);
    eng::GameObject& z = world.create("zone_" + std::to_string(i++), &group);
    z.transform().set_position(mid.position + Vec3{0, 1.5f, 0});
    z.transform().set_euler_angles({0, yaw_of(mid.forward), 0});
    auto& box = z.add<eng::BoxCollider>();
    // Covers the road from kerb to kerb: 11.6 m on a 10 m road.
    box.size = {line.width + 2 * kKerb, 3, length};
    box.is_trigger = true;
    auto& zone = z.add<BrakeZone>();
    zone.brakingPower = row.braking;
    zone.enginePower = row.engine;
    z.add<AIBrakeZone>().targetSpeed = row.corner_kmh;
    out.brake_zones.push_back(&z);
  }
}

// The line the harness's reference driver takes: the centre line from the grid
// once round and on past the gate, far enough to cross it at speed.
void lay_reference_route(eng::GameObject& root, const TrackLine& line) {
  auto& route = root.add<ParkingRoute>();
  // The route asks line.at for distances beyond one lap, so it depends on that call accepting
  // them. For a 1,000 m line it takes 300 points, from 0 to 1,196 m.
  for (float s = 0; s < line.length + kRouteRunOut; s += 4) route.line.push_back(line.at(s).position);
  route.cruise = kRouteCruise;
  route.lateral_grip = kRouteGrip;
  route.bend_window = kRouteLookAhead;
  route.steer_reach = kRouteSteerReach;
}

// Blocks sliding across the road between two checkpoints either side of it.
void place_hurdles(eng::World& world, eng::GameObject& root, const TrackRow& row, const TrackLine& line,
                   BuiltTrack& out) {
  eng::GameObject& group = world.create("hurdles", &root);
  int i = 0;
  for (const HurdleRow& h : row.hurdles) {
    const LinePoint p = line.at(h.at);
    eng::GameObject& block = world.create("hurdle" + std::to_string(i), &group);
    // The block begins at the left end of its path, the same point as its first checkpoint. With a
    // reach of 6 m it has 12 m to cross.
    block.transform().set_position(p.position + p.right * -h.reach + Vec3{0, 0.8f, 0});
    block.transform().set_euler_angles({0, yaw_of(p.forward), 0});
    block.add<eng::BoxCollider>().size = {1.6f, 1.6f, 1.6f};
    auto& body = block.add<eng::Rigidbody>();
    body.set_mass(4000);
    // Without gravity and with its height frozen the block slides level rather than falling, and
    // the rotation freeze keeps a hit from turning it. It stays free to move along x and z.
    body.use_gravity = false;
    body.set_constraints(eng::constraints::freeze_position_y | eng::constraints::freeze_rotation);
    // The offset puts the wall's origin at the underside of the 1.6 m collider, which is road
    // height.
    show_kit(world, "look", "kit/wall", block, {0, -0.8f, 0}, 0, {0.4f, 1.5f, 4.4f});
    auto& follow = block.add<SWS>();
    follow.actualSpeed = h.speed;
    follow.distance = 0.5f;
    for (float side : {-1.0f, 1.0f}) {
      eng::GameObject& cp = world.create("checkpoint", &group);
      cp.transform().set_position(p.position + p.right * (side * h.reach) + Vec3{0, 0.8f, 0});
      follow.checkpoints.push_back(eng::Ref<eng::GameObject>(cp));
    }
    ++i;
  }
  // The group leaves here switched off. It is recorded even when the row has no hurdles, so after
  // a build the pointer is set but the group may be empty.
  group.set_active(false);
  out.hurdles = &group;
}

}  // namespace

// The track number is a direct index into race_tracks(), counted from 0, and must be within that
// table.
BuiltTrack build_race_track(eng::World& world, int track) {
  art::build_art();
  const TrackRow& row = race_tracks()[static_cast<std::size_t>(track)];
  const LookStyle& look = style_of(row.look);
  BuiltTrack out;
  out.line = sample_line(row);
  eng::GameObject& root = world.create("track_" + std::to_string(track));
  out.root = &root;
  place_start_poses(world, root, out.line);
  light_the_look(world, look);
  lay_ground(world, root, track, row.look, extent_of(out.line), look);
  lay_road(world, root, track, out.line, look);
  lay_barriers(world, root, out.line);
  lay_scenery(world, root, track, row.look, out.line);
  out.finish_line = place_finish(world, root, out.line);
  place_waypoints(world, root, out.line, out);
  place_brake_zones(world, root, out.line, out);
  place_hurdles(world, root, row, out.line, out);
  lay_reference_route(root, out.line);
  return out;
}

void give_waypoints(AIVehicle& driver, int track, const BuiltTrack& built) {
  // The position in this table is the list number used by kTrackLists: 0 is waypoints, 1 is
  // waypoints_1, and so on up to 11. Reordering it would send a track's points to the wrong list.
  WaypointList* fields[] = {&driver.waypoints,   &driver.waypoints_1, &driver.waypoints_2,  &driver.waypoints_3,
                            &driver.waypoints_4, &driver.waypoints_5, &driver.waypoints_6,  &driver.waypoints_7,
                            &driver.waypoints_8, &driver.waypoints_9, &driver.waypoints_10, &driver.waypoints_11};
  for (int l = 0; l < 2; ++l) {
    WaypointList& list = *fields[kTrackLists[track][l]];
    // Clearing first means a second call replaces the points rather than adding to them. Lists
    // that the track's row does not name are left as they were.
    list.clear();
    for (eng::GameObject* wp : built.lines[l]) list.push_back(eng::Ref<eng::GameObject>(*wp));
  }
}

}  // namespace game
