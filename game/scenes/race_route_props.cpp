/*
 * Dresses a built track for a race with trigger boxes across the road, the lamps, fountains and
 * cameras that go with them, and the gear each racing car carries. Everything along the route is
 * placed by distance on the track's line, which gives a position and a heading. The labels are
 * made first, because the turn and finish triggers hold references to them. dress_route then lays
 * the props and returns pointers to them in RouteProps; the finish comes last, as it links to the
 * halfway gate laid earlier. The map ribbon and the car markers share one set of heights under the
 * mini-map camera.
 */
#include "game/scenes/race_route_props.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "game/ai/lap_gate.h"
#include "game/art/art.h"
#include "game/art/canvas.h"
#include "game/art/mesh_builder.h"
#include "game/garage/camera_support.h"
#include "game/online/finish_cinematic.h"
#include "game/online/ghost_mode.h"
#include "game/online/race_props.h"
#include "game/online/racing_car_setup.h"
#include "game/online/route_props.h"
#include "game/online/side_camera.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Color;
using eng::Vec3;

// Measured up from the road: trigger_box lifts the box by half its height, so it spans 0 to 4 m
// above the line's point.
constexpr float kTriggerHeight = 4;
constexpr float kPastCorner = 25;      // metres after a corner's braking zone where its arrow goes
constexpr float kSlowZoneLength = 24;  // metres of slow motion
constexpr float kGantryHeight = 6.5f;
constexpr float kMarkerHeight = 40;  // the mini-map marker, out of the chase camera's view
// Must stay above kMarkerHeight and the route ribbon, which lies 4 m below that: with the car at
// height zero, the camera at 70 m looks down on markers at 40 m and the ribbon at 36 m.
constexpr float kMapHeight = 70;
// The halfway line reaches over the verges either side of the road (a car
// running wide there still passes) and a little below the road's surface, where
// a verge falls away. It stays about car-high: a car put down deep inside a
// trigger twice as tall (12 m) was never reported as touching it.
constexpr float kHalfwayVerge = 12;
constexpr float kHalfwayHeight = 6;
// With a height of 6 the gate's centre sits 6 / 2 - 1.5 = 1.5 m above the road, so the box reaches
// from 1.5 m below the surface to 4.5 m above it.
constexpr float kHalfwayBelow = 1.5f;

const Color kArrow = eng::ui::rgb(250, 196, 40);

// A chevron on a dark disc, pointing left (or right).
std::shared_ptr<eng::Sprite> arrow_picture(bool right) {
  art::Canvas c(160, 160);
  c.circle(80, 80, 76, eng::ui::rgb(16, 22, 38, 0.85f));
  c.ring(80, 80, 74, 5, kArrow);
  const float s = right ? 1.0f : -1.0f;
  // Two chevrons side by side, each of two strokes meeting at a tip at mid-height. For the right
  // arrow dx = -18 runs from x = 46 to its tip at 78, and dx = 16 from 80 to 112; s = -1 mirrors
  // both about the centre, x = 80.
  for (float dx : {-18.0f, 16.0f}) {
    c.line(80 + s * (dx - 16), 44, 80 + s * (dx + 16), 80, 16, kArrow);
    c.line(80 + s * (dx + 16), 80, 80 + s * (dx - 16), 116, 16, kArrow);
  }
  return eng::Sprite::whole(c.take_shared(right ? "turn_right" : "turn_left"));
}

// Makes an upright box standing on the line at `at`: size.x lies across the road, size.z along it.
// Only the yaw is taken from the road, so the box does not tilt on a slope.
eng::GameObject& trigger_box(eng::World& world, eng::GameObject& parent, const std::string& name, const LinePoint& at,
                             Vec3 size) {
  eng::GameObject& o = world.create(name, &parent);
  o.transform().set_position(at.position + Vec3{0, size.y / 2, 0});
  o.transform().set_euler_angles({0, yaw_of(at.forward), 0});
  auto& box = o.add<eng::BoxCollider>();
  box.size = size;
  box.is_trigger = true;
  return o;
}

// The road and two metres beyond each edge, so a car with its wheels just off the road still meets
// the triggers; the gantry's posts stand at the same width.
float road_span(const TrackLine& line) { return line.width + 4; }

// The heading change (degrees, right positive) from one point of the line to another.
float turn_between(const TrackLine& line, float from_s, float to_s) {
  // The difference is wrapped into the range above -180 up to 180, so a turn across north keeps
  // its sign: from 350 to 10 degrees gives -340, which becomes 20, a right turn. Only the two end
  // headings count, not the bends between them.
  float d = yaw_of(line.at(to_s).forward) - yaw_of(line.at(from_s).forward);
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}

// Lays two triggers for each braking zone: one at its start that names the turn's direction, one
// past the corner that names the blank picture. The indicator numbers index labels.turn_arrows, so
// they depend on the order build_route_labels fills it in: 0 left, 1 right, 2 blank.
void lay_turn_arrows(eng::World& world, eng::GameObject& props, const TrackLine& line, const RouteLabels& labels,
                     RouteProps& out) {
  std::vector<eng::Ref<eng::Image>> images;
  for (eng::Image* i : labels.turn_arrows) images.emplace_back(*i);
  const Vec3 size{road_span(line), kTriggerHeight, 2};
  int n = 0;
  auto place = [&](float s, int indicator) {
    eng::GameObject& t = trigger_box(world, props, "turn_" + std::to_string(n++), line.at(s), size);
    auto& arrow = t.add<turningindicator>();
    arrow.indicator_number = indicator;
    arrow.indicators = images;
    out.turn_triggers.push_back(&t);
  };
  for (const BrakeZoneRow& zone : brake_zones(line)) {
    // The cap keeps the last corner's closing trigger at least five metres before the finish gate,
    // even where 25 m past the zone would reach beyond it.
    const float exit = std::min(zone.to_s + kPastCorner, line.length - kFinishBeforeGrid - 5);
    // The turn is judged over the zone and the corner after it, since the road may still be
    // straight while braking. A change of exactly zero counts as left.
    place(zone.from_s, turn_between(line, zone.from_s, exit) > 0 ? 1 : 0);
    place(exit, 2);
  }
}

// The stretch between corners with the most room, as the distance at its middle.
float longest_straight(const TrackLine& line) {
  std::vector<BrakeZoneRow> zones = brake_zones(line);
  // Fallback for a track with fewer than two braking zones, or with no gap between them: a third
  // of the way round.
  float best = line.length / 3, room = 0;
  for (std::size_t i = 0; i + 1 < zones.size(); ++i) {
    // Zones of 100 to 140 m and 300 to 330 m leave a gap of 160 m, whose middle is 220 m. The
    // stretch from the last zone over the start line to the first is not considered, and of equal
    // gaps the first is kept.
    const float gap = zones[i + 1].from_s - zones[i].to_s;
    if (gap > room) {
      room = gap;
      best = zones[i].to_s + gap / 2;
    }
  }
  return best;
}

// One particle jet, silent until something plays it. At 70 particles a second living 1.4 s, about
// 98 are in the air at once; callers give `to` an alpha of zero so that they fade out.
eng::ParticleSystem& fountain(eng::World& world, eng::GameObject& parent, Vec3 at, Color from, Color to) {
  eng::GameObject& o = world.create("fountain", &parent);
  o.transform().set_position(at);
  o.transform().set_euler_angles({-90, 0, 0});  // spraying up
  auto& p = o.add<eng::ParticleSystem>();
  p.play_on_awake = false;
  p.emission_rate = 70;
  p.start_lifetime = 1.4f;
  p.start_speed = 9;
  p.start_size = 0.25f;
  p.end_size_factor = 0.4f;
  p.start_color = from;
  p.end_color = to;
  p.gravity_modifier = 0.8f;
  p.spread_degrees = 18;
  return p;
}

// A trigger `length` metres long, with six fountains: at its start, middle and end, on both sides
// of the road. They stand 3 m from the road's edge, one metre outside the box.
eng::GameObject& particle_zone(eng::World& world, eng::GameObject& props, const std::string& name,
                               const TrackLine& line, float s, float length, bool slow, Color from, Color to) {
  const LinePoint p = line.at(s);
  eng::GameObject& zone = trigger_box(world, props, name, p, {road_span(line), kTriggerHeight, length});
  auto& trigger = zone.add<Particlestrigger>();
  trigger.timeslow = slow;
  const float side = line.width / 2 + 3;
  for (float along : {-length / 2, 0.0f, length / 2}) {
    for (float across : {-side, side}) {
      // Each pair is looked up on the line again rather than offset from the zone's centre, so the
      // fountains follow the road where it bends.
      const LinePoint q = line.at(s + along);
      trigger.myparticles.emplace_back(fountain(world, zone, q.position + q.right * across, from, to));
    }
  }
  return zone;
}

// Seven lamps across a gantry, each a red and a green light: COl's fourteen items.
void lay_scenery_switch(eng::World& world, eng::GameObject& props, const TrackLine& line, RouteProps& out) {
  // The same distance as the halfway gate, so both triggers are met at the same place on the lap.
  const LinePoint p = line.at(line.length / 2);
  eng::GameObject& gantry = world.create("gantry", &props);
  gantry.transform().set_position(p.position);
  gantry.transform().set_euler_angles({0, yaw_of(p.forward), 0});
  const float span = road_span(line);
  art::MeshBuilder frame;
  frame.color = {0.20f, 0.22f, 0.26f, 1};
  for (float x : {-span / 2, span / 2}) frame.box({x, kGantryHeight / 2, 0}, {0.4f, kGantryHeight, 0.4f});
  frame.box({0, kGantryHeight, 0}, {span + 0.4f, 0.6f, 0.5f});
  gantry.add<eng::MeshRenderer>(frame.finish("props/gantry"),
                                std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  auto lamp_mesh = [](const char* name, Color c) {
    art::MeshBuilder m;
    m.color = c;
    m.ball({0, 0, 0}, {0.35f, 0.35f, 0.2f}, 2);
    return m.finish(name);
  };
  auto red = lamp_mesh("props/lamp_red", {0.9f, 0.1f, 0.08f, 1});
  auto green = lamp_mesh("props/lamp_green", {0.15f, 0.95f, 0.3f, 1});
  // Which item each lamp's red and green light are; lamps 8 and 12 light at the finale.
  static const int kRed[7] = {0, 2, 4, 6, 9, 10, 11};
  // Together the two tables use each number from 0 to 13 exactly once. Keep it so: a repeated
  // number would overwrite one light's reference and leave another slot empty.
  static const int kGreen[7] = {1, 3, 5, 7, 8, 12, 13};
  auto& col = trigger_box(world, props, "scenery_switch", p, {span, kTriggerHeight, 2}).add<COl>();
  col.items_of_levels.resize(COl::kItems);
  for (int l = 0; l < 7; ++l) {
    // Lamps are centred on the beam, 1.1 m apart, or an eighth of the span where it is under 8.8
    // m, so the outer ones stay between the posts. A 12 m span puts them at 3.3 m either side.
    const float x = (static_cast<float>(l) - 3) * std::min(1.1f, span / 8);
    for (const bool lit : {false, true}) {
      eng::GameObject& o = world.create(lit ? "green" : "red", &gantry);
      // Just proud of the beam, whose face is at -0.25, on the side that oncoming cars see. A
      // lamp's red and green share this spot, so only one of them should be active at a time.
      o.transform().set_local_position({x, kGantryHeight, -0.3f});
      o.add<eng::MeshRenderer>(lit ? green : red, std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
      const int item = lit ? kGreen[l] : kRed[l];
      // The race starts with the reds on and the greens off.
      o.set_active(!lit && item != 13);
      col.items_of_levels[static_cast<std::size_t>(item)] = eng::Ref<eng::GameObject>(o);
    }
  }
  out.scenery_switch = &col;
}

// Sets up its own box instead of using trigger_box, because this one starts below the road's
// surface and reaches over the verges.
void lay_halfway_gate(eng::World& world, eng::GameObject& props, const TrackLine& line, RouteProps& out) {
  const LinePoint p = line.at(line.length / 2);
  eng::GameObject& o = world.create("halfway", &props);
  o.transform().set_position(p.position + Vec3{0, kHalfwayHeight / 2 - kHalfwayBelow, 0});
  o.transform().set_euler_angles({0, yaw_of(p.forward), 0});
  auto& box = o.add<eng::BoxCollider>();
  box.size = {road_span(line) + 2 * kHalfwayVerge, kHalfwayHeight, 2};
  box.is_trigger = true;
  out.halfway = &o.add<HalfwayGate>();
}

// Starts inactive, so that its view and its listener do not compete with the gameplay camera's
// until the finish switches over.
eng::GameObject& cinematic_camera(eng::World& world) {
  eng::GameObject& cam = world.create("CinematicCamera");
  cam.add<eng::Camera>().field_of_view = 42;
  cam.add<eng::AudioListener>();  // the finish is heard from the view that shows it
  cam.add<Look_At>().distance = 10;
  cam.add<settransform>();
  cam.set_active(false);
  return cam;
}

// Needs out.halfway already set, or the finish gets no link to the gate. The marker stands 60 m
// before the gate, and the confetti surrounds the gate itself.
void lay_finish(eng::World& world, eng::GameObject& props, const BuiltTrack& track, const RouteLabels& labels,
                const RouteControls& controls, RouteProps& out) {
  const TrackLine& line = track.line;
  const float gate = line.length - kFinishBeforeGrid;
  auto& marker = trigger_box(world, props, "finish_marker", line.at(gate - 60), {road_span(line), kTriggerHeight, 2})
                     .add<triggerend>();
  if (labels.finish_label) marker.finish = eng::Ref<eng::GameObject>(*labels.finish_label);
  // Goes in at the front so that the finish confetti is zone 0 on every track, whether or not a
  // slow-motion zone was added before it.
  out.particle_zones.insert(out.particle_zones.begin(),
                            &particle_zone(world, props, "finish_confetti", line, gate, 8, false, {1, 0.85f, 0.2f, 1},
                                           {0.9f, 0.2f, 0.6f, 0}));
  out.cinematic_camera = &cinematic_camera(world);
  // Without a finish line object the marker, confetti and camera still exist, but out.finish is
  // not set here, so callers must check it.
  if (!track.finish_line) return;
  auto& finish = track.finish_line->add<finishCinematic>();
  if (out.halfway) finish.halfway = eng::Ref<HalfwayGate>(*out.halfway);
  finish.CinematicCamera = eng::Ref<eng::GameObject>(*out.cinematic_camera);
  if (controls.gameplay_camera) finish.gameplaycamera = eng::Ref<eng::GameObject>(*controls.gameplay_camera);
  if (controls.controlbuttons) finish.controlbuttons = eng::Ref<eng::GameObject>(*controls.controlbuttons);
  if (controls.controls_group) finish.canvasgroup = eng::Ref<eng::CanvasGroup>(*controls.controls_group);
  out.finish = &finish;
}

// The props' own materials, made once: a car seen through, and the two mini-map marks.
std::shared_ptr<eng::Material> prop_material(const char* name, Color c) {
  // Kept for the life of the program and shared by every car. The colour is applied only when a
  // name is first made: asking again with another colour returns the first material unchanged.
  static std::map<std::string, std::shared_ptr<eng::Material>> made;
  auto& m = made[name];
  if (!m) {
    m = eng::Material::make(name);
    m->set_color(c);
  }
  return m;
}
std::shared_ptr<eng::Material> ghost_material() { return prop_material("car_ghost", {0.65f, 0.85f, 1, 0.35f}); }
std::shared_ptr<eng::Material> rival_marker() { return prop_material("map_marker_rival", {0.95f, 0.2f, 0.15f, 1}); }
std::shared_ptr<eng::Material> own_marker() { return prop_material("map_marker_own", {1, 0.85f, 0.1f, 1}); }

}  // namespace

// Makes the hidden labels that the route's triggers refer to; call it before dress_route and pass
// the result on.
RouteLabels build_route_labels(eng::World& world, eng::GameObject& gameplay_camera) {
  RouteLabels out;
  eng::GameObject& canvas = eng::ui::canvas(world, "race_labels");
  if (auto* cam = gameplay_camera.get<eng::Camera>()) canvas.add<setcam>().cam = eng::Ref<eng::Camera>(*cam);
  out.canvas = &canvas;
  for (int i = 0; i < 3; ++i) {
    // The third picture is fully transparent and has no sprite: it stands for "no turn" as an
    // ordinary entry, so the triggers need no special case.
    auto& arrow = eng::ui::image(canvas, i == 0 ? "turn_left" : (i == 1 ? "turn_right" : "turn_none"), A::top(),
                                 {0, -210}, {150, 150}, i < 2 ? Color::white() : Color{1, 1, 1, 0});
    if (i < 2) arrow.sprite = arrow_picture(i == 1);
    // Labels must not catch the pointer, or they would take touches meant for the controls beneath
    // them.
    arrow.raycast_target = false;
    arrow.game_object().set_active(false);
    out.turn_arrows.push_back(&arrow);
  }
  auto& finish = eng::ui::text(canvas, "finish_label", "FINISH", A::top(), {0, -330}, {600, 90}, 72,
                               eng::TextAlignment::middle_center, kArrow);
  finish.raycast_target = false;
  finish.game_object().set_active(false);
  out.finish_label = &finish.game_object();
  return out;
}

RouteProps dress_route(eng::World& world, const BuiltTrack& track, const RouteLabels& labels,
                       const RouteControls& controls) {
  RouteProps out;
  // A child of the track's root, so the props belong to the track and not to the scene at large.
  eng::GameObject& props = world.create("props", track.root);
  out.root = &props;
  lay_scenery_switch(world, props, track.line, out);
  lay_halfway_gate(world, props, track.line, out);
  lay_turn_arrows(world, props, track.line, labels, out);
  // Slow motion changes when a car meets the sliding blocks, so tracks with blocks have none.
  if (!track.hurdles || track.hurdles->children().empty()) {
    out.particle_zones.push_back(&particle_zone(world, props, "slow_motion", track.line, longest_straight(track.line),
                                                kSlowZoneLength, true, {1, 0.7f, 0.2f, 1}, {1, 0.2f, 0.05f, 0}));
  }
  // Last, since it reads out.halfway and puts its confetti ahead of the zones already listed.
  lay_finish(world, props, track, labels, controls, out);
  return out;
}

// The route's outline for the mini-map: a pale ribbon along the centre line,
// under the cars' markers, facing up only, so the cameras below never see it.
eng::GameObject& lay_map_route(eng::World& world, eng::GameObject& parent, const TrackLine& line) {
  art::MeshBuilder m;
  m.color = {0.78f, 0.82f, 0.9f, 1};
  // The ribbon lies at one fixed height whatever the hills below, and is 2 m wider than the road
  // span on each side so that it reads on the small map.
  const float half = road_span(line) / 2 + 2, y = kMarkerHeight - 4;
  // One piece for about every 10 m, and at least 8: a 1234 m track gets 123, a 40 m one 8.
  const int steps = std::max(8, static_cast<int>(line.length / 10));
  auto edge = [&](int i, float side) {
    // The remainder brings the last edge back to distance zero, which closes the loop without a
    // gap.
    const LinePoint p = line.at(line.length * static_cast<float>(i % steps) / static_cast<float>(steps));
    // Dropping the height and normalising again keeps the ribbon flat and equally wide where the
    // road is banked.
    Vec3 flat_right{p.right.x, 0, p.right.z};
    flat_right = flat_right.normalized();
    return Vec3{p.position.x, y, p.position.z} + flat_right * (side * half);
  };
  // The corner order decides which way the quad faces; reversed, the ribbon would face down and
  // vanish from the map camera above.
  for (int i = 0; i < steps; ++i) m.quad(edge(i, -1), edge(i + 1, -1), edge(i + 1, 1), edge(i, 1));
  eng::GameObject& o = world.create("map_route", &parent);
  auto& r = o.add<eng::MeshRenderer>(m.finish("props/map_route"),
                                     std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  r.cast_shadows = false;
  return o;
}

// Call once per car, after its body is built and tagged: the tag is copied and the renderers are
// collected at this moment, so later changes to either are not picked up.
setchildcollidertag& equip_racing_car(eng::World& world, eng::GameObject& car) {
  // The ghost volume: a little larger than the car, so an overlap shows before the bodies meet.
  eng::GameObject& volume = world.create("ghost_volume", &car);
  volume.set_tag(car.tag());
  auto& box = volume.add<eng::BoxCollider>();
  box.size = {2.6f, 2, 5.4f};
  box.center = {0, 0.8f, 0};
  box.is_trigger = true;
  auto& ghost = volume.add<GhostMode>();
  auto look = ghost_material();
  // Runs before the map marker is added, so the marker gets no setghost and keeps its own material
  // when the car turns ghostly.
  for (eng::MeshRenderer* r : car.get_all_in_children<eng::MeshRenderer>(true)) {
    auto& g = r->game_object().add<setghost>();
    g.ghostMaterial = look;
    ghost.Ghost_Scripts.emplace_back(g);
  }
  art::MeshBuilder m;
  m.color = Color::white();
  m.cylinder_y({0, 0, 0}, 3, 0.3f, 20);
  auto marker_mesh = m.finish("props/map_marker");
  eng::GameObject& sphere = world.create("map_marker", &car);
  sphere.transform().set_local_position({0, kMarkerHeight, 0});
  // Each car's marker starts in the rival's red; the setup below also holds the yellow one, in
  // enemymat.
  auto& own = sphere.add<eng::MeshRenderer>(marker_mesh, std::vector<std::shared_ptr<eng::Material>>{rival_marker()});
  own.cast_shadows = false;
  eng::GameObject& map = world.create("minimap_camera", &car);
  map.transform().set_local_position({0, kMapHeight, 0});
  // Looks straight down and, as a child of the car, turns with it, so the car's heading keeps the
  // same direction on the map.
  map.transform().set_local_euler_angles({90, 0, 0});
  auto& cam = map.add<eng::Camera>();
  cam.field_of_view = 60;
  cam.depth = 5;
  cam.rect = {0.015f, 0.65f, 0.18f, 0.32f};  // top left, clear of the top bar, LEAVE and the gear lever
  cam.clear_color = {0.1f, 0.12f, 0.16f, 1};
  auto& setup = car.add<setchildcollidertag>();
  setup.colliders = eng::Ref<eng::GameObject>(car);
  setup.triggertag = eng::Ref<eng::GameObject>(volume);
  setup.sphere = eng::Ref<eng::GameObject>(sphere);
  setup.minimapcam = eng::Ref<eng::GameObject>(map);
  setup.spherematerial = rival_marker();
  setup.enemymat = own_marker();
  return setup;
}

}  // namespace game
