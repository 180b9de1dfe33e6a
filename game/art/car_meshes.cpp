/*
 * Builds a car's body, glass, lights and wheel meshes from the measures in a CarSpec, plus its
 * body material and flat side outlines. Lengthwise places are fractions t from 0 at the rear to 1
 * at the front, which z_at turns into z around the car's middle. body_sections is the common
 * source of the body's shape: the mesh lofts through its sections and the side outline traces
 * them, so a change there reaches both. One MeshBuilder serves all four parts in turn, each closed
 * by finish before the next begins.
 */
#include "game/art/car_meshes.h"

#include <algorithm>

#include "game/art/mesh_builder.h"

namespace game::art {

using eng::Vec2;
using eng::Vec3;

namespace {

// Height of the body's top line at t (0 rear .. 1 front).
float body_top(const CarSpec& c, float t) {
  if (t < 0.05f) return c.belt - c.tail_drop * (1 - t / 0.05f * 0.7f);
  // The nose falls in two stages that meet: 0.3 of nose_drop is reached at t = 0.93 and the whole
  // of it at 1. At the other end t = 0 has the full tail_drop.
  if (t > 0.93f) return c.belt - c.nose_drop * (0.3f + 0.7f * (t - 0.93f) / 0.07f);
  if (t > 0.70f) return c.belt - c.nose_drop * 0.3f * (t - 0.70f) / 0.23f;
  return c.belt;
}

struct Section {
  float t;
  float bottom, top, half_width;
};

std::vector<Section> body_sections(const CarSpec& c) {
  const float w = c.width / 2;
  std::vector<Section> out;
  for (float t : {0.0f, 0.05f, 0.16f, c.glass_rear, 0.5f, c.glass_front, 0.84f, 0.93f, 1.0f}) {
    // Only near the ends does the body narrow and its underside rise: at t = 0 or 1 it has 0.90 of
    // the width and 0.06 more clearance, and from 0.05 inward neither.
    const float end = std::min(t, 1 - t);
    const float taper = end < 0.05f ? 0.90f + 0.1f * end / 0.05f : 1.0f;
    const float lift = end < 0.05f ? 0.06f * (1 - end / 0.05f) : 0;
    out.push_back({t, c.ride + lift, body_top(c, t), w * taper});
  }
  // The glass positions differ by car and may fall anywhere among the fixed ones, so sort first.
  // Sections less than 0.01 apart are then merged, keeping the rearmost, to avoid sliver bands:
  // 0.838 stays and 0.84 goes.
  std::sort(out.begin(), out.end(), [](const Section& a, const Section& b) { return a.t < b.t; });
  out.erase(std::unique(out.begin(), out.end(), [](const Section& a, const Section& b) { return b.t - a.t < 0.01f; }),
            out.end());
  return out;
}

// Body cross-section: sills, lower side, stripe, upper side, shoulder, top.
std::vector<Vec2> body_ring(const Section& s) {
  const float h = s.top - s.bottom, w = s.half_width;
  const float y0 = s.bottom;
  // Twelve points, starting at the lower left and going up the right side, over the top and down
  // the left. kBodyBands has one entry per edge, the last for the edge back to the start, so
  // adding or moving a point means changing both.
  return {{-0.86f * w, y0},     {0.86f * w, y0},      {w, y0 + 0.30f * h},  {w, y0 + 0.52f * h},
          {w, y0 + 0.60f * h},  {w, y0 + 0.82f * h},  {0.82f * w, y0 + h},  {-0.82f * w, y0 + h},
          {-w, y0 + 0.82f * h}, {-w, y0 + 0.60f * h}, {-w, y0 + 0.52f * h}, {-w, y0 + 0.30f * h}};
}
// Zones of the bands of body_ring: the stripe between 0.52 and 0.60 of the side
// height ("_ColIn"), the shoulders and top ("_ColOut"), the rest main.
const std::vector<std::uint8_t> kBodyBands{0, 0, 0, 2, 0, 1, 1, 1, 0, 2, 0, 0};

// For a length of 4, t = 0 is at -2, 0.5 at 0 and 1 at 2.
float z_at(const CarSpec& c, float t) { return (t - 0.5f) * c.length; }

void add_body(MeshBuilder& b, const CarSpec& c) {
  std::vector<Ring> rings;
  for (const Section& s : body_sections(c)) rings.push_back({z_at(c, s.t), body_ring(s)});
  b.loft(rings, kBodyBands);
  // Roof panel over the greenhouse.
  b.zone = 1;
  const float roof_len = (c.roof_front - c.roof_rear) * c.length;
  // The centre is half the panel's thickness below c.height, so its upper face is exactly at the
  // car's height; the extra 0.06 gives an overhang of 0.03 at each end.
  b.box({0, c.height - 0.025f, z_at(c, (c.roof_rear + c.roof_front) / 2)}, {c.width * 0.74f, 0.05f, roof_len + 0.06f});
  // Mirrors.
  b.zone = 0;
  const float mz = z_at(c, c.glass_front) - 0.12f;
  // Each mirror is 0.12 wide with its centre 0.06 outside the body, so its inner face just meets
  // the side.
  for (float side : {-1.0f, 1.0f}) b.box({side * (c.width / 2 + 0.06f), c.belt + 0.08f, mz}, {0.12f, 0.09f, 0.10f});
}

void add_glass(MeshBuilder& b, const CarSpec& c) {
  // The glass starts 0.05 below the belt, inside the body, and ends 0.04 below the height, 0.01
  // into the roof panel, so no gap shows at either joint.
  const float bottom = c.belt - 0.05f, top = c.height - 0.04f;
  auto ring = [&](float t, float y_top, float w_top) {
    const float wb = c.width * 0.44f;
    return Ring{z_at(c, t), {{-wb, bottom}, {wb, bottom}, {w_top, y_top}, {-w_top, y_top}}};
  };
  const float low = bottom + 0.07f;
  // The two end rings are only 0.07 high and the two roof rings full height, so the loft between
  // them forms the sloping rear window and windscreen.
  b.loft({ring(c.glass_rear, low, c.width * 0.40f), ring(c.roof_rear, top, c.width * 0.36f),
          ring(c.roof_front, top, c.width * 0.36f), ring(c.glass_front, low, c.width * 0.40f)});
}

void add_lights(MeshBuilder& b, const CarSpec& c) {
  const float front = c.length / 2, rear = -c.length / 2;
  // Takes the height of the body's line just inside each end, so the lamps follow the nose and
  // tail drop: at 0.015 that is 0.79 of tail_drop below the belt.
  const float head_y = body_top(c, 0.985f) - 0.07f, tail_y = body_top(c, 0.015f) - 0.08f;
  for (float side : {-1.0f, 1.0f}) {
    b.color = {1.0f, 0.97f, 0.85f, 1};
    // With a depth of 0.1 and its centre 0.03 behind the front, the lamp stands out by 0.02; the
    // tail lamps do the same.
    b.box({side * c.width * 0.33f, head_y, front - 0.03f}, {c.width * 0.2f, 0.08f, 0.1f});
    b.color = {0.85f, 0.05f, 0.05f, 1};
    b.box({side * c.width * 0.34f, tail_y, rear + 0.03f}, {c.width * 0.18f, 0.07f, 0.1f});
  }
}

void add_wheel(MeshBuilder& b, const CarSpec& c) {
  b.color = {0.08f, 0.08f, 0.09f, 1};
  b.cylinder_x({}, c.wheel_radius, c.wheel_width, 16);  // a multiple of 4: the radius is reached straight down
  // Ends the tyre's part here, so the rims added next are kept apart from it within the same mesh.
  b.end_submesh();
  // Rim discs standing slightly proud of both tyre walls.
  b.color = {0.78f, 0.79f, 0.82f, 1};
  const float disc = 0.012f;
  for (float side : {-1.0f, 1.0f})
    b.cylinder_x({side * (c.wheel_width / 2 + disc / 2), 0, 0}, c.wheel_radius * 0.62f, disc, 10);
}

}  // namespace

CarMeshes build_car_meshes(const CarSpec& c) {
  const std::string key(c.key);
  CarMeshes out;
  MeshBuilder b;
  b.uv_mode = UvMode::box_projection;
  // Spans the body from its ride height to its roof; the mirrors reach 0.12 past it on each side.
  b.uv_box = {{-c.width / 2, c.ride, -c.length / 2}, {c.width / 2, c.height, c.length / 2}};
  add_body(b, c);
  out.body = b.finish("car_body/" + key);
  add_glass(b, c);
  out.glass = b.finish("car_glass/" + key);
  add_lights(b, c);
  out.lights = b.finish("car_lights/" + key);
  add_wheel(b, c);
  out.wheel = b.finish("car_wheel/" + key);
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
