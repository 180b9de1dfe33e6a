/*
 * Fills the shared mesh, material, picture and sound libraries with generated art, and dresses car
 * objects from them. build_art does the filling once, behind a flag; pictures are only registered
 * there, each with a function that loads it from the disk cache or draws it on first use.
 * Everything is found again by name, so the strings used to register and to look up must agree.
 * attach_car_visuals runs build_art itself, hangs body, glass and lights on the car, then either
 * fits them to wheels already there or makes its own.
 */
#include "game/art/art.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/mesh_slot.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/art/art_cache.h"
#include "game/art/car_far_model.h"
#include "game/art/car_meshes.h"

namespace game::art {

namespace {

bool built = false;

}  // namespace

// The disk cache is keyed by name and size, so a changed drawing under the same name keeps showing
// its old pixels until kArtVersion is raised. An empty result means the drawing failed.
TexturePtr add_picture(const std::string& name, int w, int h, std::function<TexturePtr()> draw) {
  auto t = eng::Texture::made_on_first_use(name, w, h, [name, w, h, draw = std::move(draw)] {
    if (auto cached = load_cached_pixels(name, w, h)) return std::move(*cached);
    TexturePtr made = draw();
    if (!made) return std::vector<std::uint8_t>{};
    made->ready();
    // A picture of the wrong size is refused before the store, so it never reaches the cache under
    // this name.
    if (made->width != w || made->height != h) {
      eng::log::error("art: {} came out {}x{}, not {}x{}", name, made->width, made->height, w, h);
      return std::vector<std::uint8_t>{};
    }
    // Stored before the return, which moves the pixels out of `made`.
    store_cached_pixels(name, w, h, made->rgba);
    return std::move(made->rgba);
  });
  TextureLibrary::instance().add(name, t);
  return t;
}

namespace {

std::shared_ptr<eng::Material> shared_material(const char* name, eng::Color colour) {
  auto m = eng::Material::make(name);
  m->set_color(colour);
  MaterialLibrary::instance().add(name, m);
  return m;
}

// The draw functions keep a reference to `car` and run after this loop has ended, so car_specs()
// must hand out specs that outlive the pictures.
void build_cars(const TexturePtr& blank) {
  for (const CarSpec& car : car_specs()) {
    CarMeshes meshes = build_car_meshes(car);
    for (auto& mesh : {meshes.body, meshes.glass, meshes.lights, meshes.wheel, meshes.body_lod, meshes.wheel_lod})
      eng::MeshLibrary::instance().add(mesh);
    auto body = build_body_material(car, blank);
    MaterialLibrary::instance().add(body->name, body);
    const std::string key(car.key);
    add_picture("card/" + key, kCardWidth, kCardHeight, [&car] { return car_card(car); });
    // Icon 0 is drawn from the blank decal and comes before the `continue`, so cars that carry no
    // decals get it too.
    add_picture("icon/decal/" + key + "/0", kIconSize, kIconSize, [&car, blank] { return decal_icon(car, 0, *blank); });
    if (!car.carries_decals) continue;
    for (int d : decal_indices()) {
      const std::string n = key + "/" + std::to_string(d);
      TexturePtr picture =
          add_picture("decal/" + n, kDecalSize, kDecalSize, [&car, d] { return decal_picture(car, d); });
      // Holding `picture` by value keeps the full decal alive until its icon is drawn from it.
      add_picture("icon/decal/" + n, kIconSize, kIconSize, [&car, d, picture] { return decal_icon(car, d, *picture); });
    }
  }
}

void build_pictures() {
  for (const std::string& gender : driver_genders()) {
    for (int n = 0; n < 6; ++n) {
      add_picture("driver/" + gender + "/" + std::to_string(n), kDriverSize, kDriverSize,
                  [gender, n] { return driver_picture(gender, n); });
    }
  }
  for (const std::string& code : flag_codes()) {
    add_picture("flag/" + code, kFlagWidth, kFlagHeight, [code] { return flag_picture(code); });
  }
  add_picture("flag/none", kFlagWidth, kFlagHeight, [] { return flag_picture(""); });
  // The palette index is part of the name, so reordering the palette changes what a cached icon
  // should show and calls for a new kArtVersion.
  for (int c = 0; c < static_cast<int>(paint_palette().size()); ++c) {
    add_picture("icon/paint/" + std::to_string(c), kIconSize, kIconSize, [c] { return paint_icon(c); });
  }
  for (ControlShape shape : {ControlShape::pedal, ControlShape::pad, ControlShape::left, ControlShape::right}) {
    add_picture(std::string(control_picture_name(shape)), kControlSize, kControlSize,
                [shape] { return control_picture(shape); });
  }
  add_picture("ui/splash", kScreenWidth, kScreenHeight, splash_picture);
  add_picture("ui/loading", kScreenWidth, kScreenHeight, loading_picture);
}

}  // namespace

void build_art() {
  if (built) return;
  shared_material("kit", eng::Color::white());
  shared_material("car_glass", {0.16f, 0.2f, 0.26f, 0.85f});
  shared_material("car_lights", eng::Color::white());
  shared_material("car_tyre", eng::Color::white());
  shared_material("car_rim", eng::Color::white());
  // Made before build_cars, which gives it to each body material as its main texture and draws the
  // icons numbered 0 from it.
  TexturePtr blank = add_picture("decal/blank", kDecalSize, kDecalSize, blank_decal);
  build_cars(blank);
  for (auto& mesh : build_track_kit()) eng::MeshLibrary::instance().add(mesh);
  build_pictures();
  for (NamedClip& c : build_sounds()) ClipLibrary::instance().add(c.key, c.clip);
  // Set last, so if a step throws, the next call starts the build again.
  built = true;
  eng::log::info("art: {} meshes, {} pictures, {} sounds", eng::MeshLibrary::instance().size(),
                 TextureLibrary::instance().size(), ClipLibrary::instance().size());
}

bool art_built() { return built; }

// These three only look up; none of them calls build_art, so art registered there is found only
// after it has run.
std::shared_ptr<eng::AudioClip> clip(std::string_view name) { return ClipLibrary::instance().find(name); }
std::shared_ptr<eng::Texture> texture(std::string_view name) { return TextureLibrary::instance().find(name); }
std::shared_ptr<eng::Material> material(std::string_view name) { return MaterialLibrary::instance().find(name); }

// Case does not matter: "gb" is looked up as "flag/GB". A code that is unknown or not two
// characters long gets "flag/none".
std::shared_ptr<eng::Texture> flag(std::string_view code) {
  std::string upper(code);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  if (auto t = texture("flag/" + upper); t && upper.size() == 2) return t;
  return texture("flag/none");
}

namespace {

// The order matters: fit_to_existing_wheels reads entries 0, 1 and 2 as front left, front right
// and rear left, and attach_car_visuals pairs each index with wheel_positions.
constexpr const char* kWheelNames[4] = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};

eng::GameObject& renderer_child(eng::GameObject& parent, const char* name, std::shared_ptr<eng::Mesh> mesh,
                                std::vector<std::shared_ptr<eng::Material>> materials) {
  eng::GameObject& o = parent.world().create(name, &parent);
  o.transform().set_local_position({});
  o.add<eng::MeshRenderer>(std::move(mesh), std::move(materials));
  return o;
}

// Where a vehicle-layer wheel sits at rest in the car's frame. Its visible
// object is only moved onto the suspension once the car drives, so the place
// comes from its collider mount ("wheel_fl_collider"): the mount less half the
// suspension travel, where the spring's target holds it.
eng::Vec3 wheel_rest_position(const eng::GameObject& car, const eng::GameObject& wheel) {
  const eng::GameObject* mount = car.find(wheel.name() + "_collider");
  if (!mount) return wheel.transform().local_position();
  eng::Vec3 p = mount->transform().local_position();
  if (const auto* collider = mount->get<eng::WheelCollider>()) {
    // With 0.2 of travel and a target of 0.5 the wheel sits 0.1 below its mount; a target of 1
    // leaves it at the mount.
    p.y -= collider->suspension_distance * (1 - collider->suspension_spring.target_position);
  }
  return p;
}

// A car built by the vehicle layer already has its wheel objects, placed by its
// own wheel base and track: the body is fitted to them (shifted so its wheel
// centres sit at theirs, stretched to their wheel base and track) and the wheel
// meshes go onto them, scaled to their radius.
bool fit_to_existing_wheels(eng::GameObject& car, const CarSpec& spec, const std::string& key) {
  eng::GameObject* wheels[4];
  for (int i = 0; i < 4; ++i) {
    wheels[i] = car.find(kWheelNames[i]);
    // Local positions are compared in the car's frame, so each wheel must be a direct child. This
    // returns before anything is changed, leaving the caller free to make its own wheels.
    if (!wheels[i] || wheels[i]->parent() != &car) return false;
  }
  const auto mine = wheel_positions(spec);
  const eng::Vec3 fl = wheel_rest_position(car, *wheels[0]), fr = wheel_rest_position(car, *wheels[1]);
  const eng::Vec3 rl = wheel_rest_position(car, *wheels[2]);
  const float base_scale = std::abs(fl.z - rl.z) / std::max(1e-3f, mine[0].z - mine[2].z);
  const float track_scale = std::abs(fr.x - fl.x) / std::max(1e-3f, mine[1].x - mine[0].x);
  // The body's scale applies before its offset, so its own axle middle is scaled too. Spec axles
  // at 1.3 and -1.1 fitted to wheels at 1.2 and -1.44 give a scale of 1.1, middles of 0.11 and
  // -0.12 and an offset of -0.23; the front axle lands at -0.23 + 1.43 = 1.2.
  const float axle_mid = (fl.z + rl.z) / 2, my_mid = (mine[0].z + mine[2].z) / 2 * base_scale;
  eng::GameObject& body = car.find_required("body");
  // The body is modelled with its wheel centres one wheel radius above its origin, hence the
  // subtraction. Height is not stretched.
  body.transform().set_local_position({0, fl.y - spec.wheel_radius, axle_mid - my_mid});
  body.transform().set_local_scale({track_scale, 1, base_scale});
  float radius = spec.wheel_radius;
  // The front left slot's height is taken as the wheel diameter for all four; without a slot the
  // scale stays 1.
  if (auto* slot = wheels[0]->get<eng::MeshSlot>()) radius = slot->size.y / 2;
  const float wheel_scale = radius / spec.wheel_radius;
  for (eng::GameObject* w : wheels) {
    // The materials follow the submesh order of add_wheel: tyre first, then rims.
    w->add<eng::MeshRenderer>(eng::MeshLibrary::instance().find("car_wheel/" + key),
                              std::vector{material("car_tyre"), material("car_rim")});
    w->transform().set_local_scale({wheel_scale, wheel_scale, wheel_scale});
  }
  return true;
}

}  // namespace

bool attach_car_visuals(eng::GameObject& car, std::string_view car_name) {
  const CarSpec* spec = find_car_spec(car_name);
  if (!spec) {
    eng::log::error("no car art for \"{}\"", car_name);
    return false;
  }
  build_art();
  const std::string key(spec->key);
  eng::MeshLibrary& meshes = eng::MeshLibrary::instance();
  // Glass and lights hang under the body, so they follow its shift and stretch, and CarFarModel
  // looks for them there.
  eng::GameObject& body = renderer_child(car, "body", meshes.find("car_body/" + key), {material("car_body/" + key)});
  renderer_child(body, "glass", meshes.find("car_glass/" + key), {material("car_glass")});
  renderer_child(body, "lights", meshes.find("car_lights/" + key), {material("car_lights")});
  if (!car.get<CarFarModel>()) car.add<CarFarModel>().set_key(key);
  // Runs after the body exists, because the fitting requires a child named "body".
  if (fit_to_existing_wheels(car, *spec, key)) return true;
  const auto at = wheel_positions(*spec);
  for (int i = 0; i < 4; ++i) {
    eng::GameObject& wheel = renderer_child(car, kWheelNames[i], meshes.find("car_wheel/" + key),
                                            {material("car_tyre"), material("car_rim")});
    wheel.transform().set_local_position(at[static_cast<std::size_t>(i)]);
  }
  return true;
}

}  // namespace game::art
