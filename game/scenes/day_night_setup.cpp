/*
 * Builds the day-night parts of a driving scene: the cycle with its presets and two background
 * rings, a slider row that drives it, and headlights for a car. The cycle has to exist first,
 * because the other two attach to it: the row stores its slider and caption there, and the
 * headlight rig joins its sky_watchers. The helpers build the ring mesh and read the car's body
 * box and lamp mesh, with a fallback where the car lacks them.
 */
#include "game/scenes/day_night_setup.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/ui/ui_builder.h"
#include "game/ai/race_tracks.h"
#include "game/art/art.h"
#include "game/career/hazards.h"
#include "game/effects/camera_centred.h"
#include "game/effects/day_night_cycle.h"
#include "game/effects/day_night_moods.h"
#include "game/scenes/main_menu_widgets.h"

namespace game {
namespace {

using eng::Color;
using eng::Vec3;
using A = eng::ui::Anchors;

// 96 steps round the ring make 3.75 degrees each.
constexpr int kBandSegments = 96;
// Headlights: how far the beam reaches and how bright it is at the car.
constexpr float kBeamRange = 45;
constexpr float kBeamIntensity = 2.4f;
constexpr float kBeamDip = 7;  // degrees below level, so the beam lights the road ahead

// A ring round the origin seen from inside, its picture going round kBandRepeats times.
std::shared_ptr<eng::Mesh> band_mesh(const std::string& name, float bottom, float top) {
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->name = name;
  // The loop includes kBandSegments, giving 97 columns and 194 vertices. The last column stands
  // where the first does, but its u is kBandRepeats instead of 0; sharing one column would squeeze
  // the whole picture backwards into the closing segment.
  for (int i = 0; i <= kBandSegments; ++i) {
    const float t = static_cast<float>(i) / kBandSegments;
    const float a = 2 * eng::kPi * t;
    const Vec3 out{std::sin(a), 0, std::cos(a)};
    const float u = t * art::kBandRepeats;
    for (auto [y, v] : {std::pair{bottom, 0.0f}, std::pair{top, 1.0f}}) {
      eng::Vertex vx;
      vx.position = out * art::kBandRadius + Vec3{0, y, 0};
      // Points inward, towards the viewer in the middle.
      vx.normal = out * -1.0f;
      vx.uv = {u, v};
      mesh->vertices.push_back(vx);
    }
  }
  for (std::uint32_t i = 0; i < kBandSegments; ++i) {
    // Each column stored its bottom vertex before its top one, so column i starts at 2i: for i = 1
    // the corners are 2, 3, 4 and 5. The last segment, i = 95, reaches index 193, which the
    // repeated column supplies.
    const std::uint32_t bl = 2 * i, tl = bl + 1, br = bl + 2, tr = bl + 3;
    mesh->indices.insert(mesh->indices.end(), {bl, br, tr, bl, tr, tl});
  }
  return mesh;
}

// Hands back the material rather than the object, as that is what the cycle keeps in BG1 and BG2.
std::shared_ptr<eng::Material> band(eng::World& world, eng::GameObject& parent, const std::string& name, float bottom,
                                    float top) {
  auto material = eng::Material::make("backdrop_" + name, std::string(eng::kBackgroundShader));
  material->set_color({1, 1, 1, 0.995f});  // below 1: drawn blended, over the sky
  eng::GameObject& o = world.create(name, &parent);
  auto& r = o.add<eng::MeshRenderer>(band_mesh("backdrop/" + name, bottom, top),
                                     std::vector<std::shared_ptr<eng::Material>>{material});
  // The ring surrounds the scene, so as a caster it could shade everything inside it.
  r.cast_shadows = false;
  return material;
}

// The pictures are painted now, while the scene loads, so the first change of
// mood does not paint two pictures in its frame.
void paint_pictures(const DayNightCycle& cycle) {
  for (const LightingPreset& p : cycle.presets) {
    if (p.Image1) p.Image1->ready();
    if (p.Image2) p.Image2->ready();
  }
}

// The body's box in the car's frame (the body object sits lower than the car's own origin).
eng::Bounds body_bounds(const eng::GameObject& car) {
  // The mesh's box is in the body's own frame; adding the body's local position to both corners
  // carries it into the car's. Only the offset is applied, not rotation or scale.
  if (const eng::GameObject* body = car.find("body")) {
    if (const auto* r = body->get<eng::MeshRenderer>(); r && r->mesh) {
      const eng::Bounds b = r->mesh->bounds();
      const Vec3 at = body->transform().local_position();
      return {b.min + at, b.max + at};
    }
  }
  // Without a body mesh a stock box stands in, 1.8 wide, 1.4 high and 4.2 long, so the beam still
  // gets a place.
  return {{-0.9f, -1, -2.1f}, {0.9f, 0.4f, 2.1f}};
}

// The car's own lamp mesh (head and tail lights), drawn again over itself
// without lighting so the lamps glow in the colours they are painted.
std::shared_ptr<eng::Mesh> lamp_mesh(const eng::GameObject& car) {
  // The mesh is shared with the car, not copied. A null result makes fit_headlights leave the
  // glowing lenses out.
  if (const eng::GameObject* lights = car.find("body/lights")) {
    if (const auto* r = lights->get<eng::MeshRenderer>()) return r->mesh;
  }
  return nullptr;
}

}  // namespace

DayNightCycle& add_day_night(eng::World& world, const DayNightSite& site, eng::GameObject* car,
                             eng::GameObject* pause_panel, eng::Vec2 row_at) {
  DayNightCycle& cycle = add_day_night_cycle(world, site);
  if (car) fit_headlights(*car, cycle);
  if (pause_panel) mood_slider_row(*pause_panel, cycle, row_at);
  return cycle;
}

art::Backdrop backdrop_of_track(int track) {
  // Checked before the cast to an unsigned index below; a track outside the table gets the same
  // hills as a look the switch does not list.
  if (track < 0 || track >= kTrackCount) return art::Backdrop::hills;
  switch (race_tracks()[static_cast<std::size_t>(track)].look) {
    case TrackLook::city:
    case TrackLook::night:
    case TrackLook::stadium: return art::Backdrop::skyline;
    case TrackLook::desert: return art::Backdrop::mesas;
    default: return art::Backdrop::hills;
  }
}

eng::Light* scene_sun(eng::World& world) {
  for (eng::Light* l : world.find_all<eng::Light>()) {
    if (l->type == eng::LightType::directional) return l;
  }
  return nullptr;
}

DayNightCycle& add_day_night_cycle(eng::World& world, const DayNightSite& site) {
  art::build_art();
  eng::GameObject& root = world.create("DayNightCycle");
  auto& cycle = root.add<DayNightCycle>();
  cycle.sun = site.sun;
  if (site.ground) cycle.Ground = eng::Ref<eng::GameObject>(*site.ground);
  // The moods' ground materials start from the ground's own first material. "kit" serves when
  // there is no ground, no renderer or no material in the first slot, so the dereference in
  // mood_presets' argument has something to point at.
  std::shared_ptr<eng::Material> ground_base = art::material("kit");
  if (site.ground) {
    if (const auto* r = site.ground->get<eng::MeshRenderer>(); r && !r->materials.empty() && r->materials[0])
      ground_base = r->materials[0];
  }
  cycle.presets = mood_presets(site.backdrop, *ground_base);
  eng::GameObject& bands = world.create("backdrop", &root);
  // The rings are modelled round the origin, so it is their common parent that follows the camera,
  // and both move as one.
  bands.add<CameraCentred>();
  cycle.BG1 = band(world, bands, "far", art::kFarBandBottom, art::kFarBandTop);
  cycle.BG2 = band(world, bands, "clouds", art::kCloudBandBottom, art::kCloudBandTop);
  paint_pictures(cycle);
  return cycle;
}

eng::GameObject& mood_slider_row(eng::GameObject& parent, DayNightCycle& cycle, eng::Vec2 at) {
  // One constant sizes both the track image and SliderLook's width, so the handle's range and the
  // drawn track stay equal.
  constexpr float kTrack = 340;
  eng::GameObject& row = eng::ui::rect(parent, "mood", A::center(), at, {800, 70});
  eng::ui::text(row, "caption", "TIME & WEATHER", A::left(), {120, 0}, {240, 60}, 26, eng::TextAlignment::middle_left,
                eng::ui::rgb(200, 205, 215));
  eng::Image& track = eng::ui::image(row, "slider", A::center(), {40, 0}, {kTrack, 22}, eng::ui::rgb(50, 54, 66));
  eng::Slider& s = track.game_object().add<eng::Slider>();
  eng::Image& fill = eng::ui::image(track.game_object(), "fill", A::stretch(), {}, {}, eng::ui::rgb(245, 160, 30));
  fill.fill_method = eng::FillMethod::horizontal;
  // The fill and the handle lie over the track, which holds the Slider; neither takes the pointer,
  // so a press on them still reaches it.
  fill.raycast_target = false;
  eng::Image& handle =
      eng::ui::image(track.game_object(), "handle", A::center(), {}, {40, 40}, eng::ui::rgb(240, 240, 245));
  handle.raycast_target = false;
  SliderLook& look = track.game_object().add<SliderLook>();
  look.slider = &s;
  look.fill = &fill;
  look.handle = &handle.game_object();
  look.width = kTrack;
  eng::ui::bind(s, cycle, &DayNightCycle::DayNight);
  eng::Text& name = eng::ui::text(row, "name", "", A::right(), {-85, 0}, {170, 60}, 30,
                                  eng::TextAlignment::middle_center, eng::ui::rgb(255, 205, 80));
  // The link runs both ways: the binding above carries slider moves to DayNight, and these let the
  // cycle reach the slider and the name text.
  cycle.slider = &s;
  cycle.caption = &name;
  return row;
}

void fit_headlights(eng::GameObject& car, DayNightCycle& cycle) {
  eng::World& world = car.world();
  const eng::Bounds b = body_bounds(car);
  eng::GameObject& rig = world.create("headlights", &car);
  eng::GameObject& beam = world.create("beam", &rig);
  // On the centre line, 40 percent up the body box and at its front face. With the stock box that
  // is y = -1 + 1.4 * 0.4 = -0.44 and z = 2.1.
  beam.transform().set_local_position({0, b.min.y + (b.max.y - b.min.y) * 0.4f, b.max.z});
  beam.transform().set_local_euler_angles({kBeamDip, 0, 0});
  auto& p = beam.add<eng::Projector>();
  p.range = kBeamRange;
  p.intensity = kBeamIntensity;
  p.spot_angle = 0;  // dark until a night mood lights it
  // Made after the beam, to keep the child order, and made even when the car has no lamp mesh, so
  // the rig has both children in either case.
  eng::GameObject& lamps = world.create("lamps", &rig);
  if (const eng::GameObject* body = car.find("body")) {
    // The lamp mesh comes from under the body, but this rig hangs on the car itself, so the body's
    // placement is copied to lay the glow over the real lamps.
    lamps.transform().set_local_position(body->transform().local_position());
    lamps.transform().set_local_rotation(body->transform().local_rotation());
    lamps.transform().set_local_scale(body->transform().local_scale());
  }
  if (auto mesh = lamp_mesh(car)) {
    auto glow = eng::Material::make("lamp_glow", "Unlit");
    lamps.add<eng::MeshRenderer>(std::move(mesh), std::vector<std::shared_ptr<eng::Material>>{glow}).cast_shadows =
        false;
  }
  auto& lights = rig.add<Lights>();
  // Without this entry the rig would not hear of mood changes and the beam would keep its zero
  // angle.
  cycle.sky_watchers.emplace_back(lights);
}

}  // namespace game
