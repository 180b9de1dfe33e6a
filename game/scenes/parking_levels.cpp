// One parking layout row turned into objects.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/art/track_kit.h"
#include "game/career/hazards.h"
#include "game/career/parking_autodrive.h"
#include "game/career/parking_collisions.h"
#include "game/career/parking_progress.h"
#include "game/garage/car_templates.h"
#include "game/scenes/parking_world.h"
#include "game/scenes/scene_decorations.h"

namespace game {
namespace {

using eng::Vec3;

// Turns one ParkingLayout into objects under a single root: lane, cones, props, the bay, hazards,
// crates to be thrown and the checkpoints of the route. build_parking_level works out the drive
// line first, and much is then placed by station, the distance in metres along that line, which
// pose_along turns into a position and a heading. Layout points are flat, so their y becomes the
// world's z. One serial number runs from the cones through the props to the bay. Hazards and
// crates wait for a trigger placed before them on the route.
constexpr float kStartHeight = 0.9f;  // the car's body centre above the ground at the start
// Metres along the route from one pair of cones to the next.
constexpr float kConeSpacing = 3.5f;
constexpr float kBayClear = 4.0f;     // metres before the bay's middle where the cones stop
constexpr float kHazardSpeed = 7.0f;  // m/s the drive line allows through a hazard's zone
constexpr float kThrowReach = 26;     // metres before the crates where the throw starts
// The throw's trigger (5 m deep) stays this far down the route at least, clear of
// the car waiting at the start, so crates near the start fly only once it drives.
constexpr float kThrowClearOfStart = 8;
constexpr float kThrowGap = 7;      // metres either side of the crates left free of cones
constexpr float kHazardGap = 2.5f;  // and either side of a hazard

// Turns an offset in an object's own axes, z being forward, into the axes of the root: at yaw 90,
// {0, 0, 1} becomes {1, 0, 0}. It serves parts that hang on the root beside something turned;
// children of the turned object need no such step.
Vec3 rotate_yaw(Vec3 v, float yaw_deg) {
  const float a = yaw_deg * eng::kDegToRad;
  return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}

// Position and yaw are relative to the parent, so a part hung on the bay or on a hazard turns with
// it, while one hung on the root keeps layout coordinates.
eng::GameObject& child(eng::World& world, eng::GameObject& parent, const std::string& name, Vec3 at, float yaw = 0) {
  eng::GameObject& o = world.create(name, &parent);
  o.transform().set_local_position(at);
  o.transform().set_local_euler_angles({0, yaw, 0});
  return o;
}

// The centre is an offset from the object's origin. A caller whose origin lies on the ground
// passes half the height, so that the box stands on the ground.
eng::BoxCollider& box(eng::GameObject& o, Vec3 size, Vec3 centre = {}, bool trigger = false) {
  auto& c = o.add<eng::BoxCollider>();
  c.size = size;
  c.center = centre;
  c.is_trigger = trigger;
  return c;
}

// --- props ----------------------------------------------------------------

struct PropLook {
  // Empty for a parked car, whose looks come from attach_car_visuals instead.
  const char* mesh;
  Vec3 size;   // the collider, standing on the ground
  float mass;  // 0: fixed
};

// The sizes have to agree with the meshes: the pillar's 0.8 by 3.2 and the tyres' 0.9 are those
// built in prop_meshes. Cones and crates have a mass and can be knocked about; the other kinds
// stand fixed.
PropLook look_of(LayoutPropKind kind) {
  switch (kind) {
    case LayoutPropKind::cone: return {"kit/cone", {0.4f, 0.55f, 0.4f}, 3};
    case LayoutPropKind::barrier: return {"kit/barrier", {3, 1, 0.3f}, 0};
    case LayoutPropKind::wall: return {"kit/wall", {4, 1.09f, 0.36f}, 0};
    case LayoutPropKind::parked_car: return {"", {1.9f, 1.4f, 4.3f}, 0};
    case LayoutPropKind::crate: return {"playground/crate", {1, 1, 1}, 25};
    case LayoutPropKind::ramp: return {"kit/ramp", {4, 0.8f, 6}, 0};
    case LayoutPropKind::pillar: return {"parking/pillar", {0.8f, 3.2f, 0.8f}, 0};
    case LayoutPropKind::tyres: return {"parking/tyres", {0.9f, 0.9f, 0.9f}, 0};
  }
  // Reached only by a value outside the enum, which then shows as a cone.
  return {"kit/cone", {0.4f, 0.55f, 0.4f}, 3};
}

// The ramp's driving surface: a thin slab along the wedge's slope (it rises
// towards -z), which the car's wheels ride and its body never counts.
void ramp_surface(eng::World& world, eng::GameObject& ramp) {
  // These must equal the ramp's height and length in look_of, since the slab's slope, length and
  // place are derived from them.
  const float rise = 0.8f, run = 6;
  // atan2(0.8, 6) is about 7.6 degrees. The slab below is as long as the slope, about 6.05 m, and
  // not the 6 m of the ramp's footprint.
  const float pitch = std::atan2(rise, run) * eng::kRadToDeg;
  eng::GameObject& slab = world.create("surface", &ramp);
  slab.set_tag("dontcollide");
  // Half the rise is the height of the slope at mid-length. The slab is 0.1 thick, so setting it
  // 0.06 lower leaves its top about 1 cm under the visible slope.
  slab.transform().set_local_position({0, rise / 2 - 0.06f, 0});
  slab.transform().set_local_euler_angles({pitch, 0, 0});
  box(slab, {4, 0.1f, std::hypot(rise, run)});
}

// The index wraps round, so 7 gives the third name. The names go to attach_car_visuals as written,
// so their odd spelling has to be kept.
const char* parked_car_of(int i) {
  static constexpr const char* cars[] = {"fiat_final_ofline 1_1", "lancer_sedan_2", "jeep_suv_01",
                                         "mini_Cooper_final_offline_3", "toyota_89gt_final_ofline 1"};
  return cars[static_cast<std::size_t>(i) % std::size(cars)];
}

// The serial names the object and, for a parked car, also picks the model. Adding or removing a
// cone or prop placed earlier can therefore change which car is shown.
eng::GameObject& add_prop(eng::World& world, eng::GameObject& parent, LayoutPropKind kind, Vec3 at, float yaw,
                          int serial) {
  const PropLook look = look_of(kind);
  eng::GameObject& o = child(world, parent, "prop" + std::to_string(serial), at, yaw);
  if (kind == LayoutPropKind::parked_car) {
    // Replaces the position set by child. The box is centred 0.75 above the ground, so its 1.4 m
    // reach from 0.05 to 1.45.
    o.transform().set_local_position(at + Vec3{0, 0.75f, 0});
    art::attach_car_visuals(o, parked_car_of(serial));
    box(o, look.size);
    return o;
  }
  // Returns before the common box is added: the slanted slab is the ramp's one collider, as a
  // block of the ramp's full size would stop the car like a wall.
  if (kind == LayoutPropKind::ramp) {
    o.set_tag("dontcollide");
    show_mesh(world, "visual", look.mesh, {}, 0, Vec3::one(), &o);
    ramp_surface(world, o);
    return o;
  }
  // The object goes up to the middle of its box and the mesh back down by the same amount, 0.275
  // for a cone. A loose prop then has its origin at its middle while its foot starts on the
  // ground.
  o.transform().set_local_position(at + Vec3{0, look.size.y / 2, 0});
  show_mesh(world, "visual", look.mesh, {0, -look.size.y / 2, 0}, 0, Vec3::one(), &o);
  box(o, look.size);
  // With no Rigidbody the collider stays fixed, which is what mass 0 stands for.
  if (look.mass > 0) o.add<eng::Rigidbody>().set_mass(look.mass);
  return o;
}

// Whether a cone at `at` would stand in one of the layout's own props.
bool blocked_by_prop(const ParkingLayout& layout, Vec3 at) {
  for (const LayoutProp& p : layout.props) {
    // The distance is measured to the prop's centre, so long props need more room: a cone 2 m from
    // the middle of a wall is left out, but 2 m from a pillar it stays.
    const float clear = p.kind == LayoutPropKind::parked_car || p.kind == LayoutPropKind::wall ? 2.8f : 1.4f;
    if (std::hypot(p.at.x - at.x, p.at.y - at.z) < clear) return true;
  }
  return false;
}

// Whether a cone at `station` would stand where thrown crates cross the lane or
// a hazard moves (either would knock it into the car's way).
bool in_cone_gap(const ParkingLayout& layout, float station) {
  for (const LayoutThrow& t : layout.throws) {
    // Crates at station 20 keep the cones out between 13 and 27.
    if (std::fabs(station - t.station) < kThrowGap) return true;
  }
  for (const LayoutHazard& h : layout.hazards) {  // the moving parts and posts stand there
    if (std::fabs(station - h.station) < kHazardGap) return true;
  }
  return false;
}

// Cones along both lane edges, clear of the start, of the bay, of the props and
// of the crates' way across.
void line_lane(eng::World& world, eng::GameObject& root, const ParkingLayout& layout, const std::vector<Vec3>& line,
               int& serial) {
  const float length = line_length(line);
  // On a 30 m line the pairs stand at 2.5, 6, 9.5 and so on up to 23.5; the next, at 27, is past
  // the limit of 30 - 4 = 26.
  for (float s = 2.5f; s < length - kBayClear; s += kConeSpacing) {
    if (in_cone_gap(layout, s)) continue;
    const LinePose p = pose_along(line, s);
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 at = p.at + rotate_yaw({side * layout.half_width, 0, 0}, p.yaw);
      // Tested for each side on its own, so a prop at one edge does not remove the cone at the
      // other. A skipped cone uses up no serial number.
      if (blocked_by_prop(layout, at)) continue;
      add_prop(world, root, LayoutPropKind::cone, at, p.yaw, serial++);
    }
  }
}

// --- the bay --------------------------------------------------------------

void build_bay(eng::World& world, eng::GameObject& root, const ParkingLayout& layout, const std::vector<Vec3>& line,
               int& serial) {
  const Vec3 centre = line.back();
  // The bay points the way the last stretch of the line runs, so the line must have at least two
  // points.
  const float yaw = heading_of(line[line.size() - 2], line.back());
  eng::GameObject& bay = child(world, root, "bay", centre, yaw);
  show_mesh(world, "marking", "kit/parking_bay", {0, 0.015f, 0}, 180, Vec3::one(), &bay, false);
  show_mesh(world, "spot_sign", "parking/spot_sign", {1.7f, 0, 2.4f}, 180, Vec3::one(), &bay);
  add_bay_sign(world, bay, 3.4f);
  // The trigger spans 1.6 to 2.6 m beyond the bay's middle, so the car has to come well into the
  // bay before its nose touches it.
  eng::GameObject& finish = child(world, bay, "finish", {0, 0.8f, 2.1f});
  box(finish, {2.2f, 1.6f, 1.0f}, {}, true);
  finish.add<Finish_Script>();
  // Hung on the root and not on the bay, so the offset of 4.2 m past the middle has to be turned
  // by hand. The wall closes the bay behind the finish trigger.
  add_prop(world, root, LayoutPropKind::wall, centre + rotate_yaw({0, 0, 4.2f}, yaw), yaw, serial++);
  if (!layout.neighbours) return;
  for (float side : {-1.0f, 1.0f}) {
    // Laid 1 mm below the marking of the target bay, so that the two do not flicker where they
    // meet.
    show_mesh(world, "neighbour_bay", "kit/parking_bay", centre + rotate_yaw({side * 3.2f, 0.014f, 0}, yaw), yaw + 180,
              Vec3::one(), &root, false);
    add_prop(world, root, LayoutPropKind::parked_car, centre + rotate_yaw({side * 3.3f, 0, 0.3f}, yaw), yaw, serial++);
  }
}

// --- hazards --------------------------------------------------------------

struct HazardParts {
  const char* mesh;
  Vec3 size;    // the moving part's collider
  Vec3 rest;    // the moving part's local position before it moves
  Vec3 centre;  // its collider and mesh offset from that point
  const char* property;
  Vec3 moved;  // the property's value once it has moved
  float seconds;
};

// hw is half the lane's width. Barrier and door reach 0.3 m past the lane on either side: at hw =
// 3.4 the span is 7.4, the length of the boom and door meshes. Those meshes are not scaled, so
// another width changes the colliders but not the picture.
HazardParts parts_of(HazardKind kind, float hw) {
  const float span = 2 * hw + 0.6f;
  switch (kind) {
    // The object sits at the left end and the bar's middle lies span / 2 to its right, so a turn
    // about z lifts the far end as on a hinge.
    case HazardKind::barrier:
      return {"parking/boom",
              {span, 0.16f, 0.16f},
              {-hw - 0.3f, 1.0f, 0},
              {span / 2, 0, 0},
              "euler_angles",
              {0, 0, 84},
              0.9f};
    // Hinged at the right, the arm reaches from hw + 0.3 to the middle of the lane and leaves the
    // left half open. The angle is negative because the free end points towards -x.
    case HazardKind::half:
      return {"parking/half_boom",
              {hw + 0.3f, 0.5f, 0.16f},
              {hw + 0.3f, 0.55f, 0},
              {-(hw + 0.3f) / 2, 0, 0},
              "euler_angles",
              {0, 0, -84},
              0.8f};
    // Sinks instead of turning: 0.75 down takes the tips of the 0.5 m spikes to 0.25 below the
    // ground. The blocker, 0.8 high, goes down 0.95 for the same reason.
    case HazardKind::spikes:
      return {"parking/spike_row", {2 * hw, 0.5f, 0.5f}, {0, 0, 0}, {0, 0.25f, 0}, "position", {0, -0.75f, 0}, 0.7f};
    case HazardKind::hydra:
      return {"parking/blocker", {2 * hw, 0.8f, 1.6f}, {0, 0, 0}, {0, 0.4f, 0}, "position", {0, -0.95f, 0}, 1.0f};
    // Rises by 3.4, which brings the foot of the door level with the top of its posts.
    case HazardKind::lift:
      return {"parking/door", {span, 2.8f, 0.25f}, {0, 0, 0}, {0, 1.4f, 0}, "position", {0, 3.4f, 0}, 1.1f};
  }
  return {};
}

// One state with one track of two keys, from the rest value at time 0 to the moved value at
// p.seconds. The track's target "moving" is the name build_hazard gives the child, so the two must
// stay the same.
std::shared_ptr<const eng::AnimatorController> hazard_motion(const HazardParts& p) {
  auto c = std::make_shared<eng::AnimatorController>();
  eng::AnimatorState state{.name = "moving", .length = p.seconds};
  const Vec3 from = std::string(p.property) == "position" ? p.rest : Vec3{};
  // For a position, moved is an offset and is added to rest; for angles, it is the final value,
  // starting from zero.
  const Vec3 to = std::string(p.property) == "position" ? p.rest + p.moved : p.moved;
  state.tracks.push_back({"moving", p.property, {{0, from}, {p.seconds, to}}});
  c->add_state(std::move(state));
  return c;
}

void set_kind(playhurdlessound& s, HazardKind kind) {
  switch (kind) {
    case HazardKind::barrier: s.barrier = true; break;
    case HazardKind::half: s.half = true; break;
    case HazardKind::spikes: s.spikes = true; break;
    case HazardKind::hydra: s.hydra = true; break;
    case HazardKind::lift: s.lift = true; break;
  }
}

void posts(eng::World& world, eng::GameObject& hazard, HazardKind kind, float hw) {
  // Spikes and the blocker work out of the ground, so they need nothing at the sides.
  if (kind == HazardKind::spikes || kind == HazardKind::hydra) return;
  for (float side : {-1.0f, 1.0f}) {
    // The half barrier is hinged on the right, so it gets no post on the left.
    if (kind == HazardKind::half && side < 0) continue;
    eng::GameObject& post = child(world, hazard, "post", {side * (hw + 0.6f), 0, 0});
    const float h = kind == HazardKind::lift ? 3.4f : 1.2f;
    show_mesh(world, "visual", "parking/post", {}, 0, {1, h, 1}, &post);
    box(post, {0.3f, h, 0.3f}, {0, h / 2, 0});
  }
}

void build_hazard(eng::World& world, eng::GameObject& root, const LayoutHazard& h, const std::vector<Vec3>& line,
                  float hw, int index) {
  const LinePose at = pose_along(line, h.station);
  eng::GameObject& hazard = child(world, root, "hazard" + std::to_string(index), at.at, at.yaw);
  auto& sound = hazard.add<playhurdlessound>();
  set_kind(sound, h.kind);
  const HazardParts parts = parts_of(h.kind, hw);
  eng::GameObject& moving = child(world, hazard, "moving", parts.rest);
  show_mesh(world, "visual", parts.mesh, parts.centre - Vec3{0, parts.size.y / 2, 0}, 0, Vec3::one(), &moving);
  box(moving, parts.size, parts.centre);
  // Kinematic, so the animation alone moves the part and a car that hits it cannot push it away.
  moving.add<eng::Rigidbody>().set_kinematic(true);
  auto& anim = hazard.add<eng::Animator>(hazard_motion(parts));
  anim.animate_physics = true;
  // Held still until the trigger; left enabled, the hazard would move before the car came near.
  anim.set_enabled(false);
  posts(world, hazard, h.kind, hw);

  // A hazard close to the start gets its trigger at station 0 instead of before the line. The
  // trigger has a pose of its own because the lane may bend between it and the hazard.
  const LinePose t = pose_along(line, std::max(0.0f, h.station - h.trigger_ahead));
  eng::GameObject& trigger = child(world, root, "hazard_trigger" + std::to_string(index), t.at, t.yaw);
  box(trigger, {2 * hw + 1, 3, 1.5f}, {0, 1.5f, 0}, true);
  auto& ta = trigger.add<trigger_animation>();
  ta.animator = &anim;
  ta.psl = &sound;
}

void build_throw(eng::World& world, eng::GameObject& root, const LayoutThrow& th, const std::vector<Vec3>& line,
                 float hw, int index) {
  const LinePose at = pose_along(line, th.station);
  eng::GameObject& stack = child(world, root, "throw" + std::to_string(index), at.at, at.yaw);
  // Crates at station 50 get their trigger at 24; crates at station 20 get it at 8, as 20 - 26
  // would lie before the start.
  auto& thrower = child(world, root, "throw_trigger" + std::to_string(index),
                        pose_along(line, std::max(kThrowClearOfStart, th.station - kThrowReach)).at, at.yaw);
  box(thrower, {2 * hw + 1, 3, 5}, {0, 1.5f, 0}, true);
  auto& hurl = thrower.add<HurdleThrow>();
  hurl.timeslow = true;
  hurl.force = 360;
  for (int k = 0; k < 3; ++k) {
    // Stacked beside the lane, facing across it and a little ahead.
    const Vec3 spot{th.side * (hw + 2.2f), 0.5f + static_cast<float>(k), 2.0f * static_cast<float>(k % 2)};
    // The yaw points the crate across the lane and ahead: on the right side, -60 degrees turns
    // forward to about x = -0.87, z = 0.5.
    eng::GameObject& crate = child(world, stack, "crate" + std::to_string(k), spot, th.side > 0 ? -60.0f : 60.0f);
    show_mesh(world, "visual", "playground/crate", {0, -0.5f, 0}, 0, Vec3::one(), &crate);
    box(crate, {1, 1, 1});
    auto& body = crate.add<eng::Rigidbody>();
    body.set_mass(20);
    // Kinematic bodies ignore gravity and knocks, so the crates keep their places until they are
    // released.
    body.set_kinematic(true);
    hurl.hurdles.push_back(&crate);
  }
}

// --- route ----------------------------------------------------------------

void build_route(eng::World& world, eng::GameObject& root, const ParkingLayout& layout, const std::vector<Vec3>& line) {
  eng::GameObject& route = child(world, root, "route", {});
  auto& progress = root.add<Distance_Calculate>();
  for (std::size_t i = 0; i < layout.route.size(); ++i) {
    const Vec3 p{layout.route[i].x, 0, layout.route[i].y};
    // A checkpoint faces the next one. The last has no next, so it takes the heading of the line's
    // end, the same as the bay's.
    const float yaw = i + 1 < layout.route.size() ? heading_of(p, {layout.route[i + 1].x, 0, layout.route[i + 1].y})
                                                  : heading_of(line[line.size() - 2], line.back());
    eng::GameObject& point = child(world, route, "point" + std::to_string(i), p, yaw);
    box(point, {2 * layout.half_width + 2, 3, 1.0f}, {0, 1.5f, 0}, true);
    auto& checkpoint = point.add<Distance_Parameter>();
    // Numbers start at 0 and equal the checkpoint's index in the two lists filled below, so the
    // three have to be kept in step.
    checkpoint.Distance_Number = static_cast<int>(i);
    checkpoint.disParam = &progress;
    progress.points.emplace_back(point);
    progress.Dis_Parameter.emplace_back(checkpoint);
  }
  auto& drive = root.add<ParkingRoute>();
  drive.line = line;
  // One limit for each point of the line, 99 unless a hazard lowers it.
  drive.speed_limit.assign(line.size(), 99.0f);
  float s = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) s += (line[i] - line[i - 1]).length();
    for (const LayoutHazard& h : layout.hazards) {
      // s is the length of the line up to point i. A hazard at station 30 with trigger_ahead 10
      // slows the points between 18 and 32. Limits belong to points, so a hazard zone with no
      // point in it has no effect.
      if (s > h.station - h.trigger_ahead - 2 && s < h.station + 2) drive.speed_limit[i] = kHazardSpeed;
    }
  }
}

void build_lane(eng::World& world, eng::GameObject& root, const ParkingLayout& layout, const std::vector<Vec3>& line,
                const std::string& name) {
  const std::string mesh = "parking/lane/" + name;
  // The lane is built once per level name and then reused. Two layouts must not share a name, or
  // the second would show the first one's lane.
  if (!eng::MeshLibrary::instance().find(mesh)) {
    art::RoadStyle style;
    // Takes off 0.3 m on either side, the width of a kerb: a half width of 3.4 gives 6.2.
    style.width = 2 * layout.half_width - 0.6f;
    style.kerb_width = 0.3f;
    style.lanes = 1;
    eng::MeshLibrary::instance().add(art::build_road(mesh, line, style));
  }
  show_mesh(world, "lane", mesh, {0, 0.012f, 0}, 0, Vec3::one(), &root, false);
}

}  // namespace

BuiltLevel build_parking_level(eng::World& world, const ParkingLayout& layout, const std::string& name,
                               eng::GameObject& parent, ParkingSetting) {
  const std::vector<Vec3> line = drive_line(layout);
  eng::GameObject& root = world.create(name, &parent);
  // An empty object that holds the starting pose, facing along the first stretch of the line.
  eng::GameObject& start =
      child(world, root, "start", line.front() + Vec3{0, kStartHeight, 0}, heading_of(line[0], line[1]));
  build_lane(world, root, layout, line, name);
  // Passed by reference through the next steps so that prop names do not repeat. Changing the
  // order of cones, props and bay would change the numbers, and with them the models of the parked
  // cars.
  int serial = 0;
  line_lane(world, root, layout, line, serial);
  for (const LayoutProp& p : layout.props) add_prop(world, root, p.kind, {p.at.x, 0, p.at.y}, p.yaw, serial++);
  build_bay(world, root, layout, line, serial);
  for (std::size_t i = 0; i < layout.hazards.size(); ++i) {
    build_hazard(world, root, layout.hazards[i], line, layout.half_width, static_cast<int>(i));
  }
  for (std::size_t i = 0; i < layout.throws.size(); ++i) {
    build_throw(world, root, layout.throws[i], line, layout.half_width, static_cast<int>(i));
  }
  build_route(world, root, layout, line);
  return {&root, &start};
}

}  // namespace game
