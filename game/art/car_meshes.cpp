#include "game/art/car_meshes.h"

#include <algorithm>
#include <cmath>

#include "game/art/mesh_builder.h"

namespace game::art {

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr eng::Color kTrim{0.13f, 0.13f, 0.14f, 1};  // bumpers, sills, seams: paint times this reads black
constexpr eng::Color kChrome{0.80f, 0.81f, 0.84f, 1};
constexpr eng::Color kGlassTint{0.16f, 0.20f, 0.26f, 1};  // the far model's windows, laid on the body

bool is_city_car(const CarSpec& c) { return c.car_class == CarClass::hatchback && c.length < 3.9f; }

// Height of the body's top line at t (0 rear .. 1 front): the boot or tail
// falls away behind, the bonnet slopes down from the windscreen to the nose.
float body_top(const CarSpec& c, float t) {
  if (t < 0.05f) return c.belt - c.tail_drop * (1 - t / 0.05f * 0.7f);
  // The nose falls in two stages that meet: 0.3 of nose_drop is reached at t = 0.93 and the whole
  // of it at 1. At the other end t = 0 has the full tail_drop.
  if (t > 0.93f) return c.belt - c.nose_drop * (0.3f + 0.7f * (t - 0.93f) / 0.07f);
  if (t > 0.70f) return c.belt - c.nose_drop * 0.3f * (t - 0.70f) / 0.23f;
  return c.belt;
}

float front_axle_t() { return 0.83f; }
float rear_axle_t() { return 0.16f; }
// Half the length of a wheel arch, as a fraction of the car's length.
float arch_half(const CarSpec& c) { return c.wheel_radius * 1.18f / c.length; }

// The underside line at t: raised into an arch over each wheel, so the wheels
// show under the body from the side.
float body_bottom(const CarSpec& c, float t, float lift) {
  const float a = arch_half(c);
  for (float axle : {rear_axle_t(), front_axle_t()}) {
    const float d = std::abs(t - axle) / a;
    if (d <= 1) return std::max(c.ride + lift, c.wheel_radius + c.wheel_radius * 1.12f * std::sqrt(1 - d * d) * 0.92f);
  }
  return c.ride + lift;
}

struct Section {
  float t;
  float bottom, top, half_width;
};

std::vector<float> section_ts(const CarSpec& c, bool detailed) {
  if (!detailed) return {0.0f, 0.05f, c.glass_rear, c.glass_front, 0.93f, 1.0f};
  std::vector<float> ts{0.0f, 0.05f, c.glass_rear, 0.5f, c.glass_front, 0.93f, 1.0f};
  const float a = arch_half(c);
  for (float axle : {rear_axle_t(), front_axle_t()}) {
    for (float f : {-1.0f, -0.7f, 0.0f, 0.7f, 1.0f}) ts.push_back(axle + f * a);
    ts.push_back(axle - a - 0.012f);
    ts.push_back(axle + a + 0.012f);
  }
  return ts;
}

std::vector<Section> body_sections(const CarSpec& c, bool detailed = true) {
  const float w = c.width / 2;
  // City cars are rounder at the ends, the rest squarer.
  const float end_taper = is_city_car(c) ? 0.84f : (c.car_class == CarClass::suv ? 0.94f : 0.90f);
  std::vector<Section> out;
  for (float t : section_ts(c, detailed)) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float end = std::min(t, 1 - t);
    const float taper = end < 0.05f ? end_taper + (1 - end_taper) * end / 0.05f : 1.0f;
    const float lift = end < 0.05f ? 0.06f * (1 - end / 0.05f) : 0;
    const float top = body_top(c, t);
    // Low cars keep a thin fender over the arch rather than none.
    const float bottom = detailed ? std::min(body_bottom(c, t, lift), top - 0.07f) : c.ride + lift;
    out.push_back({t, bottom, top, w * taper});
  }
  std::sort(out.begin(), out.end(), [](const Section& a, const Section& b) { return a.t < b.t; });
  out.erase(std::unique(out.begin(), out.end(), [](const Section& a, const Section& b) { return b.t - a.t < 0.008f; }),
            out.end());
  return out;
}

// Body cross-section: sills tucked in, lower side, stripe, upper side, and a
// shoulder that leans in to the top. Heights are kept from the section's full
// depth (ride to top) so the stripe runs level along the car over the arches.
std::vector<Vec2> body_ring(const CarSpec& c, const Section& s) {
  const float y0 = c.ride, h = s.top - y0, w = s.half_width;
  auto at = [&](float f) { return std::max(s.bottom, y0 + f * h); };
  const float sill = std::max(s.bottom, y0);
  return {{-0.88f * w, sill},      {0.88f * w, sill},      {w, at(0.30f)},     {w, at(0.52f)},
          {w, at(0.60f)},          {0.98f * w, at(0.82f)}, {0.84f * w, s.top}, {-0.84f * w, s.top},
          {-0.98f * w, at(0.82f)}, {-w, at(0.60f)},        {-w, at(0.52f)},    {-w, at(0.30f)}};
}
// Zones of the bands of body_ring: the stripe between 0.52 and 0.60 of the side
// height ("_ColIn"), the shoulders and top ("_ColOut"), the rest main.
const std::vector<std::uint8_t> kBodyBands{0, 0, 0, 2, 0, 1, 1, 1, 0, 2, 0, 0};

// For a length of 4, t = 0 is at -2, 0.5 at 0 and 1 at 2.
float z_at(const CarSpec& c, float t) { return (t - 0.5f) * c.length; }

// The hidden floor between the wheels that closes the view through the arches.
void add_floor(MeshBuilder& b, const CarSpec& c) {
  b.color = kTrim;
  const float inner = c.width - 2 * c.wheel_width - 0.08f;
  const float top = c.wheel_radius * 1.9f;
  b.box({0, (c.ride + top) / 2, 0}, {inner, top - c.ride, c.length * 0.9f});
}

void add_bumpers(MeshBuilder& b, const CarSpec& c) {
  b.color = kTrim;
  const float h = std::max(0.10f, (c.belt - c.ride) * 0.22f);
  const float y = c.ride + 0.04f + h / 2;
  for (float end : {-1.0f, 1.0f}) b.box({0, y, end * (c.length / 2 - 0.07f)}, {c.width * 0.9f, h, 0.17f});
  // Side skirts between the arches.
  const float a = arch_half(c);
  const float z0 = z_at(c, rear_axle_t() + a + 0.01f), z1 = z_at(c, front_axle_t() - a - 0.01f);
  for (float side : {-1.0f, 1.0f})
    b.box({side * (c.width / 2 - 0.02f), c.ride + 0.05f, (z0 + z1) / 2}, {0.06f, 0.10f, z1 - z0});
}

// Door seams and handles, just proud of the sides.
void add_doors(MeshBuilder& b, const CarSpec& c) {
  b.color = kTrim;
  const float y0 = c.ride + (c.belt - c.ride) * 0.18f, y1 = c.belt - 0.03f;
  const bool four_doors = c.car_class == CarClass::sedan || c.car_class == CarClass::suv;
  std::vector<float> seams{c.glass_front - 0.03f, four_doors ? 0.5f : c.glass_rear + 0.06f};
  if (four_doors) seams.push_back(c.glass_rear + 0.04f);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (c.width / 2 + 0.004f);
    for (float t : seams) b.box({x, (y0 + y1) / 2, z_at(c, t)}, {0.012f, y1 - y0, 0.016f});
    b.color = kChrome;
    for (std::size_t i = 0; i + 1 < seams.size(); ++i)
      b.box({side * (c.width / 2 + 0.01f), y1 - 0.09f, z_at(c, seams[i + 1]) + 0.12f}, {0.02f, 0.03f, 0.12f});
    b.color = kTrim;
  }
}

void add_mirrors(MeshBuilder& b, const CarSpec& c) {
  b.color = eng::Color::white();
  const float mz = z_at(c, c.glass_front) - 0.14f;
  for (float side : {-1.0f, 1.0f}) {
    b.box({side * (c.width / 2 + 0.03f), c.belt + 0.04f, mz + 0.03f}, {0.06f, 0.04f, 0.05f});
    b.box({side * (c.width / 2 + 0.08f), c.belt + 0.09f, mz}, {0.09f, 0.10f, 0.11f});
  }
}

// Class touches: roof rails and wide arch cladding on the off-roaders, a rear
// wing on the long-tailed sports cars, a bonnet scoop on the muscle car.
void add_class_parts(MeshBuilder& b, const CarSpec& c) {
  const float roof_mid = z_at(c, (c.roof_rear + c.roof_front) / 2);
  const float roof_len = (c.roof_front - c.roof_rear) * c.length;
  if (c.car_class == CarClass::suv) {
    b.color = kTrim;
    for (float side : {-1.0f, 1.0f}) {
      b.box({side * c.width * 0.33f, c.height - 0.02f, roof_mid}, {0.05f, 0.04f, roof_len * 0.9f});
      for (float axle : {rear_axle_t(), front_axle_t()}) {
        const float a = arch_half(c) * c.length;
        b.box({side * (c.width / 2 + 0.015f), c.wheel_radius * 2.05f, z_at(c, axle)}, {0.05f, 0.07f, a * 1.7f});
        for (float end : {-1.0f, 1.0f})
          b.box({side * (c.width / 2 + 0.015f), c.wheel_radius * 1.45f, z_at(c, axle) + end * a * 0.95f},
                {0.05f, c.wheel_radius * 1.2f, 0.07f});
      }
    }
  }
  if (c.car_class == CarClass::sports && c.glass_rear > 0.15f) {
    b.color = eng::Color::white();
    b.zone = 1;
    const float z = z_at(c, 0.035f), y = c.belt + 0.10f;
    b.box({0, y, z}, {c.width * 0.86f, 0.03f, 0.22f});
    b.zone = 0;
    b.color = kTrim;
    for (float side : {-1.0f, 1.0f}) b.box({side * c.width * 0.3f, y - 0.07f, z}, {0.04f, 0.12f, 0.08f});
  }
  if (c.key == "mustang") {
    b.color = kTrim;
    b.box({0, c.belt + 0.02f, z_at(c, 0.78f)}, {c.width * 0.24f, 0.05f, 0.40f});
  }
  b.color = eng::Color::white();
}

void add_body(MeshBuilder& b, const CarSpec& c) {
  std::vector<Ring> rings;
  for (const Section& s : body_sections(c)) rings.push_back({z_at(c, s.t), body_ring(c, s)});
  b.color = eng::Color::white();
  b.loft(rings, kBodyBands);
  // Roof panel over the greenhouse, and the pillar between the side windows.
  b.zone = 1;
  const float roof_len = (c.roof_front - c.roof_rear) * c.length;
  const float roof_mid = z_at(c, (c.roof_rear + c.roof_front) / 2);
  b.box({0, c.height - 0.025f, roof_mid}, {c.width * 0.74f, 0.05f, roof_len + 0.06f});
  // The pillar hugs the greenhouse's lean, a hair outside the glass.
  const float lean = c.car_class == CarClass::suv ? 0.40f : 0.36f;
  const float y0 = c.belt - 0.05f, y1 = c.height - 0.04f, pz = roof_mid - roof_len * 0.12f;
  auto pillar_ring = [&](float z) {
    const float wb = c.width * 0.44f + 0.012f, wt = c.width * lean + 0.012f;
    return Ring{z, {{-wb, y0}, {wb, y0}, {wt, y1}, {-wt, y1}}};
  };
  b.loft({pillar_ring(pz - 0.035f), pillar_ring(pz + 0.035f)});
  b.zone = 0;
  add_floor(b, c);
  add_bumpers(b, c);
  add_doors(b, c);
  add_mirrors(b, c);
  add_class_parts(b, c);
}

// The greenhouse: side windows lean in, the windscreen and back glass rake
// from the belt up to the roof.
void add_glass(MeshBuilder& b, const CarSpec& c) {
  const float bottom = c.belt - 0.05f, top = c.height - 0.04f;
  auto ring = [&](float t, float y_top, float w_top) {
    const float wb = c.width * 0.44f;
    return Ring{z_at(c, t), {{-wb, bottom}, {wb, bottom}, {w_top, y_top}, {-w_top, y_top}}};
  };
  const float low = bottom + 0.07f;
  const float lean = c.car_class == CarClass::suv ? 0.40f : 0.36f;  // the pillar in add_body follows it
  b.loft({ring(c.glass_rear, low, c.width * 0.40f), ring(c.roof_rear, top, c.width * lean),
          ring(c.roof_front, top, c.width * lean), ring(c.glass_front, low, c.width * 0.40f)});
}

void add_lights(MeshBuilder& b, const CarSpec& c) {
  const float front = c.length / 2, rear = -c.length / 2;
  const float head_y = body_top(c, 0.985f) - 0.07f, tail_y = body_top(c, 0.015f) - 0.08f;
  const bool round_lamps = is_city_car(c) || c.key == "jeep";
  for (float side : {-1.0f, 1.0f}) {
    b.color = {1.0f, 0.97f, 0.85f, 1};
    if (round_lamps) {
      b.offset = {side * c.width * 0.32f, head_y, front - 0.05f};
      b.rotation = eng::Quat::angle_axis(90, Vec3::up());
      b.cylinder_x({}, 0.075f, 0.12f, 10);
      b.rotation = {};
      b.offset = {};
    } else {
      b.box({side * c.width * 0.33f, head_y, front - 0.03f}, {c.width * 0.22f, 0.07f, 0.1f});
    }
    b.color = {1.0f, 0.55f, 0.05f, 1};
    b.box({side * c.width * 0.45f, head_y - 0.09f, front - 0.04f}, {0.08f, 0.04f, 0.1f});
    b.color = {0.85f, 0.05f, 0.05f, 1};
    b.box({side * c.width * 0.34f, tail_y, rear + 0.03f}, {c.width * 0.22f, 0.08f, 0.1f});
  }
  // Grille and number plates.
  b.color = {0.05f, 0.05f, 0.06f, 1};
  b.box({0, head_y - 0.02f, front - 0.025f}, {c.width * 0.36f, 0.10f, 0.08f});
  b.color = {0.95f, 0.95f, 0.92f, 1};
  const float plate_y = c.ride + (c.belt - c.ride) * 0.32f;
  for (float end : {-1.0f, 1.0f}) b.box({0, plate_y, end * (c.length / 2 + 0.005f)}, {0.46f, 0.11f, 0.02f});
}

void add_wheel(MeshBuilder& b, const CarSpec& c, bool detailed) {
  const float r = c.wheel_radius, w = c.wheel_width;
  b.color = {0.08f, 0.08f, 0.09f, 1};
  // A multiple of 4: the radius is reached straight down.
  b.cylinder_x({}, r, w, detailed ? 16 : 8);
  b.end_submesh();
  // Rims standing slightly proud of both tyre walls: a disc, a hub and five
  // spokes (off-roaders get a plain steel look with a broad hub).
  b.color = c.car_class == CarClass::suv ? eng::Color{0.55f, 0.56f, 0.58f, 1} : kChrome;
  const float disc = 0.012f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (w / 2 + disc / 2);
    b.cylinder_x({x, 0, 0}, r * 0.64f, disc, detailed ? 12 : 6);
    if (!detailed) continue;
    b.cylinder_x({x + side * 0.012f, 0, 0}, r * (c.car_class == CarClass::suv ? 0.24f : 0.14f), 0.012f, 6);
    for (int k = 0; k < 5; ++k) {
      b.offset = {x + side * 0.008f, 0, 0};
      b.rotation = eng::Quat::angle_axis(72.0f * static_cast<float>(k), {1, 0, 0});
      b.box({0, r * 0.30f, 0}, {0.008f, r * 0.44f, 0.035f});
      b.rotation = {};
      b.offset = {};
    }
  }
}

}  // namespace

CarMeshes build_car_meshes(const CarSpec& c) {
  const std::string key(c.key);
  CarMeshes out;
  MeshBuilder b;
  b.uv_mode = UvMode::box_projection;
  b.uv_box = {{-c.width / 2, c.ride, -c.length / 2}, {c.width / 2, c.height, c.length / 2}};
  add_body(b, c);
  out.body = b.finish("car_body/" + key);
  b.uv_mode = UvMode::none;
  add_glass(b, c);
  out.glass = b.finish("car_glass/" + key);
  add_lights(b, c);
  out.lights = b.finish("car_lights/" + key);
  add_wheel(b, c, true);
  out.wheel = b.finish("car_wheel/" + key);
  // The far model: a plain body with its windows laid on, and coarse wheels.
  b.uv_mode = UvMode::box_projection;
  std::vector<Ring> rings;
  for (const Section& s : body_sections(c, false)) rings.push_back({z_at(c, s.t), body_ring(c, s)});
  b.loft(rings, kBodyBands);
  b.uv_mode = UvMode::none;
  b.color = kGlassTint;
  add_glass(b, c);
  b.color = eng::Color::white();
  out.body_lod = b.finish("car_body_lod/" + key);
  add_wheel(b, c, false);
  out.wheel_lod = b.finish("car_wheel_lod/" + key);
  return out;
}

std::shared_ptr<eng::Material> build_body_material(const CarSpec& c, std::shared_ptr<eng::Texture> blank_decal) {
  auto m = eng::Material::make("car_body/" + std::string(c.key), std::string(eng::kCarBodyShader));
  m->set_color(c.factory);
  // Shoulders, top and roof start in the same factory colour as the sides, so only the stripe, in
  // white, stands out.
  m->set_color("_ColOut", c.factory);
  m->set_color("_ColIn", eng::Color::white());
  m->set_main_texture(std::move(blank_decal));
  return m;
}

std::vector<Vec2> body_side_outline(const CarSpec& c) {
  const std::vector<Section> sections = body_sections(c);
  std::vector<Vec2> out;
  // Goes forward along the top and back along the bottom, giving a closed outline that does not
  // cross itself. Here x runs from 0 at the rear to the car's length, not around the middle as
  // z_at has it.
  for (const Section& s : sections) out.push_back({s.t * c.length, s.top});
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) out.push_back({it->t * c.length, it->bottom});
  return out;
}

std::vector<Vec2> glass_side_outline(const CarSpec& c) {
  // The same two heights as in add_glass; change them together. The outline runs straight to the
  // bottom corners and leaves out the 0.07 high ends of the mesh.
  const float bottom = c.belt - 0.05f, top = c.height - 0.04f;
  return {{c.glass_rear * c.length, bottom},
          {c.roof_rear * c.length, top},
          {c.roof_front * c.length, top},
          {c.glass_front * c.length, bottom}};
}

}  // namespace game::art
