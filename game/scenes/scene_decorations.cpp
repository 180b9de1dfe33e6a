/*
 * Adds decorations to scenes and cards that are otherwise built: billboards, the finish notice,
 * the start ring, fireworks, win sparkles, bay signs and the failure shake. Small helpers supply
 * shapes, drawn pictures and animator clips, most of them made once and shared by later calls. The
 * public functions create the objects, attach behaviours and set their fields; the behaviours then
 * do the work while the scene runs. Pieces that wait for their moment, such as the finish notice
 * and the fireworks, are created switched off and handed to another object that refers to them.
 */
#include "game/scenes/scene_decorations.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/billboard.h"
#include "game/art/art.h"
#include "game/art/canvas.h"
#include "game/art/mesh_builder.h"
#include "game/effects/shake_behavior.h"
#include "game/effects/timed_effects.h"
#include "game/effects/ui_effects.h"
#include "game/effects/ui_switches.h"
#include "game/menu/promotion_pictures.h"
#include "game/online/race_props.h"
#include "game/scenes/race_track_builder.h"

namespace game {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

constexpr Vec3 kBoardSize{6.4f, 3.2f, 0.2f};
constexpr float kBoardHeight = 3.4f;  // of the board's lower edge

void board_shape(art::MeshBuilder& m) {
  const float mid = kBoardHeight + kBoardSize.y / 2;
  m.uv_mode = art::UvMode::box_projection;
  // The projection box matches the board's width and height, so the picture fills the face exactly
  // once: x from -3.2 to 3.2 and y from 3.4 to 6.6. Change the board's size or height only through
  // the constants, or picture and board part company.
  m.uv_box = {{-kBoardSize.x / 2, kBoardHeight, -1}, {kBoardSize.x / 2, kBoardHeight + kBoardSize.y, 1}};
  m.box({0, mid, 0}, kBoardSize);
}

void frame_shape(art::MeshBuilder& m) {
  m.color = art::rgb(60, 64, 72);
  // The posts stand behind the board, on its +z side, because the picture is read from -z. The two
  // rails below meet the board's edges: the lower one ends at 3.4 and the upper one begins at 6.6.
  for (float x : {-2.2f, 2.2f}) m.box({x, kBoardHeight / 2, 0.2f}, {0.22f, kBoardHeight, 0.22f});
  m.box({0, kBoardHeight - 0.08f, 0}, {kBoardSize.x + 0.3f, 0.16f, 0.4f});
  m.box({0, kBoardHeight + kBoardSize.y + 0.06f, 0}, {kBoardSize.x + 0.3f, 0.12f, 0.4f});
}

void sign_shape(art::MeshBuilder& m) {
  m.uv_mode = art::UvMode::box_projection;
  m.uv_box = {{-0.6f, -0.6f, -1}, {0.6f, 0.6f, 1}};
  m.box({0, 0, 0}, {1.2f, 1.2f, 0.06f});
}

std::shared_ptr<eng::Texture> bay_sign_picture() {
  static auto picture = [] {
    art::Canvas c(128, 128);
    c.fill(art::rgb(255, 255, 255));
    c.rect(8, 8, 120, 120, art::rgb(30, 90, 200));
    c.line(46, 30, 46, 100, 16, art::rgb(255, 255, 255));
    c.ring(62, 52, 20, 14, art::rgb(255, 255, 255));
    // These two bars carry the top and bottom of the ring across to the upright, which makes the
    // three shapes read as a letter P.
    c.rect(38, 24, 62, 38, art::rgb(255, 255, 255));
    c.rect(38, 66, 62, 80, art::rgb(255, 255, 255));
    return c.take_shared("ui/bay_sign");
  }();
  return picture;
}

std::shared_ptr<eng::Sprite> sparkle_sprite() {
  static auto sprite = [] {
    art::Canvas c(96, 96);
    c.star(48, 48, 46, art::rgb(255, 250, 210), 4, 0.22f);
    c.circle(48, 48, 10, art::rgb(255, 255, 255));
    return eng::Sprite::whole(c.take_shared("ui/sparkle"));
  }();
  return sprite;
}

std::shared_ptr<eng::Sprite> glow_sprite() {
  static auto sprite = [] {
    art::Canvas c(128, 64);
    // Sixteen faint ellipses, each smaller than the last, are laid over one another. The rim is
    // covered once and the middle sixteen times, which gives a soft edge without a blur; the
    // half-width shrinks from 62 to 9.5.
    for (int i = 0; i < 16; ++i) c.ellipse(64, 32, 62 - i * 3.5f, 30 - i * 1.7f, art::rgb(255, 200, 60, 0.06f));
    return eng::Sprite::whole(c.take_shared("ui/title_glow"));
  }();
  return sprite;
}

// One rocket's burst: a ball of sparks thrown out at once that falls and fades.
eng::ParticleSystem& burst(eng::GameObject& parent, const std::string& name, Vec3 at, Color color) {
  eng::GameObject& o = parent.world().create(name, &parent);
  o.transform().set_local_position(at);
  o.transform().set_euler_angles({-90, 0, 0});
  auto& p = o.add<eng::ParticleSystem>();
  p.looping = false;
  // 600 sparks a second for 0.12 seconds makes about 72, well under the cap of 120. Raise the rate
  // or the duration and the cap may need to grow too.
  p.duration = 0.12f;
  p.emission_rate = 600;
  p.start_lifetime = 1.3f;
  p.start_speed = 5;
  p.start_size = 0.5f;
  p.end_size_factor = 0.3f;
  p.start_color = color;
  p.end_color = {color.r, color.g, color.b, 0};
  p.gravity_modifier = 0.25f;
  p.spread_degrees = 180;
  p.max_particles = 120;
  o.set_active(false);
  return p;
}

// How far along the line the finish gate stands (its nearest line point).
float distance_to_gate(const TrackLine& line) {
  const Vec3 gate = finish_gate(line).position;
  // Squared distances are enough to find the nearest point. The answer is one of the line's own
  // points, not a place between two, so it is as fine as their spacing; on a tie the first point
  // wins, and an empty line gives 0.
  float best = 1e30f, s = 0;
  for (const LinePoint& p : line.points) {
    const float d = (p.position - gate).length_squared();
    if (d < best) best = d, s = p.s;
  }
  return s;
}

// Two seconds of a notice (shown once a lap): the words fade in, hold and fade
// out as the banner swells a little.
std::shared_ptr<const eng::AnimatorController> notice_fade() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    // The last alpha key stands at 2 seconds, so the state must last at least that long or the
    // words would be cut off before they have faded. The track named "text" moves the child of
    // that name, the one with an empty path the banner itself.
    eng::AnimatorState show{.name = "show", .length = kDisableImageDelay};
    show.tracks.push_back({"text", "graphic_alpha", {{0, 0.0f}, {0.25f, 0.9f}, {1.6f, 0.9f}, {2.0f, 0.0f}}});
    show.tracks.push_back({"", "scale", {{0, Vec3{0.8f, 0.8f, 1}}, {0.25f, Vec3::one()}}});
    c->add_state(std::move(show));
    return c;
  }();
  return controller;
}

// The start ring breathes round the car.
std::shared_ptr<const eng::AnimatorController> start_ring_pulse() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState pulse{.name = "pulse", .length = 1, .loop = true};
    // Only x and z grow, so the ring spreads over the road without getting thicker. The last key
    // equals the first, which lets the loop join without a jump.
    const Vec3 wide{1.08f, 1, 1.08f};
    pulse.tracks.push_back({"", "scale", {{0, Vec3::one()}, {0.5f, wide}, {1, Vec3::one()}}});
    c->add_state(std::move(pulse));
    return c;
  }();
  return controller;
}

}  // namespace

void add_failure_shake(eng::GameObject& card) {
  auto& shake = card.add<ShakeBehavior>();
  shake.shakeDuration = kFailureShakeSeconds;
  shake.shakeMagnitude = kFailureShakeUnits;
  shake.dampingSpeed = 1;
}

// Makes a new material on every call. Boards given the same one change their picture together,
// because a texture set on it shows on each of them.
std::shared_ptr<eng::Material> billboard_material() {
  auto m = eng::Material::make("billboard");
  m->set_main_texture(billboard_face(0));
  return m;
}

// `at` is a world position, whatever the parent, and `facing` points from the board towards its
// viewers. It must be neither zero nor straight up or down, or the board has no direction to turn
// to.
eng::GameObject& add_billboard(eng::World& world, eng::GameObject* parent, Vec3 at, Vec3 facing,
                               const std::shared_ptr<eng::Material>& material) {
  art::build_art();
  eng::GameObject& root = world.create("billboard", parent);
  root.transform().set_position(at);
  // The picture reads the right way round on the board's -z face.
  root.transform().set_rotation(eng::Quat::look_rotation(-facing, Vec3::up()));
  auto frame = art::library_mesh("decor/billboard_frame", frame_shape);
  root.add<eng::MeshRenderer>(frame, std::vector{art::material("kit")});
  eng::GameObject& face = world.create("face", &root);
  face.add<eng::MeshRenderer>(art::library_mesh("decor/billboard_board", board_shape), std::vector{material});
  changead& flip = face.add<changead>();
  flip.mat = material;
  flip.txm = {billboard_face(0), billboard_face(1)};
  return root;
}

void dress_race_billboards(eng::World& world, const BuiltTrack& built) {
  eng::GameObject* scenery = built.root->find("scenery");
  const auto material = billboard_material();
  for (float share : {0.08f, 0.55f}) {
    const LinePoint p = built.line.at(built.line.length * share);
    // Dropping the height keeps the sideways step level where the road is banked. The board then
    // stands 7 beyond the road's edge: on a road 12 wide that is 13 from the centre line.
    const Vec3 flat_right = Vec3{p.right.x, 0, p.right.z}.normalized();
    const Vec3 at = p.position + flat_right * (built.line.width / 2 + 7);
    // Turned a little towards the road, to the cars coming along it.
    add_billboard(world, scenery ? scenery : built.root, at, (flat_right * -0.4f - p.forward).normalized(), material);
  }
}

// Makes two linked halves: a banner on the canvas, switched off, and a trigger box across the road
// ahead of the gate whose TurnOn refers to that banner.
eng::GameObject& add_finish_notice(eng::World& world, const BuiltTrack& built, eng::GameObject& canvas) {
  // The fade clip drives "graphic_alpha", so the alpha properties are registered before the
  // animator is added.
  register_alpha_properties();
  // Under the turn arrow, which may still show the last bend.
  eng::GameObject& banner = eng::ui::rect(canvas, "finish_notice", eng::ui::Anchors::top(), {0, -360}, {760, 120});
  eng::Image& backing = eng::ui::image(banner, "backing", eng::ui::Anchors::stretch(), {}, {}, Color::white());
  backing.raycast_target = false;
  eng::Text& line = eng::ui::text(banner, "text", "FINISH AHEAD", eng::ui::Anchors::stretch(), {}, {}, 68,
                                  eng::TextAlignment::middle_center, art::rgb(255, 214, 51));
  add_title_gradient(line);
  // The blue backing fades in and out with the words.
  backing.game_object().add<settransparency>().myimage = line;
  banner.add<eng::Animator>(notice_fade());
  banner.add<disbaleimage>();
  banner.set_active(false);

  const LinePoint p = built.line.at(distance_to_gate(built.line) - kFinishNoticeMetres);
  eng::GameObject& trigger = world.create("finish_notice", built.root);
  trigger.transform().set_position(p.position + Vec3{0, 1.5f, 0});
  trigger.transform().set_rotation(eng::Quat::look_rotation({p.forward.x, 0, p.forward.z}, Vec3::up()));
  auto& zone = trigger.add<eng::BoxCollider>();
  // The box reaches 2 past each edge of the road, so a car running wide still meets it. It is 3
  // high and centred 1.5 up, which puts its foot on the road.
  zone.size = {built.line.width + 4, 3, 2};
  zone.is_trigger = true;
  trigger.add<TurnOn>([&](TurnOn& t) { t.obj = banner; });
  return banner;
}

eng::GameObject& add_fireworks(eng::World& world, Vec3 at) {
  eng::GameObject& fx = world.create("fireworks");
  fx.transform().set_position(at);
  fx.set_active(false);
  auto& rockets = fx.add<vfxcall>();
  const Color colors[] = {art::rgb(255, 80, 80),   art::rgb(255, 210, 60),  art::rgb(80, 200, 255),
                          art::rgb(140, 255, 120), art::rgb(255, 120, 230), art::rgb(255, 255, 255)};
  const Vec3 spots[] = {{-5, 2, 0}, {4, 3.5f, 1}, {-1, 4.5f, 2}, {6, 1.5f, 0}, {-6, 4, 2}, {1, 2.5f, 0}};
  for (int i = 0; i < 6; ++i) {
    // Rockets at staggered times: each bursts once and is cleared after its sparks have fallen.
    rockets.vfxs.emplace_back(burst(fx, "rocket" + std::to_string(i), spots[i], colors[i]).game_object());
    rockets.timeron.push_back(0.3f + 0.55f * static_cast<float>(i));
    // The last spark of a burst is gone after 0.12 + 1.3 = 1.42 seconds, so 1.6 leaves a small
    // margin. A longer spark lifetime needs a longer time here. The start times above run from 0.3
    // for the first rocket to 3.05 for the sixth.
    rockets.timeroff.push_back(1.6f);
  }
  // The starter has an object of its own because the fireworks are switched off and could not
  // start themselves.
  world.create("firework_starter").add<Pyrotechnic_Firework>([&](Pyrotechnic_Firework& f) { f.FireworkFX = fx; });
  return fx;
}

void add_win_sparkles(eng::GameObject& card, Vec2 title_at) {
  eng::Image& glow = eng::ui::image(card, "title_glow", eng::ui::Anchors::top(), title_at, {620, 150}, Color::white());
  glow.sprite = glow_sprite();
  glow.raycast_target = false;
  glow.game_object().set_active(false);
  auto& effects = card.add<vfxcall>();
  effects.lightpoint = glow.game_object();
  effects.isfirst = true;
  // The three tables and the effect's three lists go together by index. Sparkle 2, for example,
  // sits at (-170, -40) from the title, is 70 across, and has 0.7 and 0.6 as its on and off times.
  // A new sparkle needs an entry in each table and a higher loop count.
  const Vec2 spots[] = {{-250, 20}, {240, -18}, {-170, -40}, {280, 30}, {190, 36}};
  const float on[] = {0.2f, 0.45f, 0.7f, 0.95f, 0.95f};
  const float off[] = {0.5f, 0.5f, 0.6f, 0.45f, 0.6f};
  for (int i = 0; i < 5; ++i) {
    const float size = i % 2 == 0 ? 70 : 50;
    eng::Image& s = eng::ui::image(card, "sparkle" + std::to_string(i), eng::ui::Anchors::top(), title_at + spots[i],
                                   {size, size}, Color::white());
    s.sprite = sparkle_sprite();
    s.raycast_target = false;
    s.game_object().set_active(false);
    effects.vfxs.emplace_back(s.game_object());
    effects.timeron.push_back(on[i]);
    effects.timeroff.push_back(off[i]);
  }
}

void add_title_gradient(eng::Text& title) {
  myGradient& g = title.game_object().add<myGradient>();
  g.topColor = art::rgb(255, 240, 150);
  g.bottomColor = art::rgb(245, 140, 20);
}

eng::GameObject& add_bay_sign(eng::World& world, eng::GameObject& bay, float height) {
  art::build_art();
  eng::GameObject& sign = world.create("bay_sign", &bay);
  sign.transform().set_local_position({0, height, 0});
  sign.add<AlertOFF>();
  // Turned about so that the face towards the camera reads the right way round.
  eng::GameObject& face = world.create("face", &sign);
  face.transform().set_local_euler_angles({0, 180, 0});
  auto material = eng::Material::make("bay_sign");
  material->set_main_texture(bay_sign_picture());
  face.add<eng::MeshRenderer>(art::library_mesh("decor/bay_sign", sign_shape), std::vector{material}).cast_shadows =
      false;
  return sign;
}

// A ring of eight yellow dashes round the car, flat on the road.
void start_ring_shape(art::MeshBuilder& m) {
  m.color = {1, 0.82f, 0.1f, 1};
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * eng::kPi / 4;
    // Each dash is drawn at the same spot in front of the centre and carried round by the
    // builder's rotation, 45 degrees a step: dash 2 ends up a quarter turn on.
    m.rotation = eng::Quat::from_euler({0, a * eng::kRadToDeg, 0});
    m.box({0, 0, kStartRingRadius}, {1.3f, 0.04f, 0.35f});
  }
  // The builder keeps its rotation from box to box, so it is put back for whatever is drawn next.
  m.rotation = {};
}

eng::GameObject& add_start_marker(eng::World& world, const eng::GameObject& start_pose) {
  eng::GameObject& marker = world.create("start_marker");
  marker.transform().set_position_and_rotation(start_pose.transform().position(), start_pose.transform().rotation());
  marker.add<setposition>();
  eng::GameObject& ring = world.create("ring", &marker);
  // The start pose floats kStartPoseHeight above the road, so the ring is lowered by that much.
  // The extra 0.03 holds the dashes, 0.04 thick, from 0.01 to 0.05 above the surface, where they
  // do not flicker against it.
  ring.transform().set_local_position({0, -kStartPoseHeight + 0.03f, 0});
  ring.add<eng::MeshRenderer>(art::library_mesh("props/start_ring", start_ring_shape),
                              std::vector<std::shared_ptr<eng::Material>>{art::material("kit")})
      .cast_shadows = false;
  ring.add<eng::Animator>(start_ring_pulse());
  auto& gone = marker.add<noti_destroyer>();
  gone.isfalseonly = true;
  gone.DestroyAfter = kStartMarkerSeconds;
  return marker;
}

}  // namespace game
