/*
 * Draws a World through one hidden window and renderer shared by a whole suite and hands the
 * pixels back to the test. SetUpTestSuite makes that pair once; SetUp then clears the global
 * render, quality and input state and gives each test an empty World, which the add_ helpers fill.
 * draw() leaves the picture in frame_, where at() and at_fraction() sample it, so a draw has to
 * come before them. The free functions build the meshes, materials and colour checks the tests
 * share.
 */
#include "tests/render/render_fixture.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace render_test {

std::unique_ptr<eng::Window> RenderTest::window_;
std::unique_ptr<eng::Renderer> RenderTest::renderer_;

void RenderTest::SetUpTestSuite() {
  eng::WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.hidden = true;
  std::string error;
  window_ = eng::Window::open(settings, &error);
  ASSERT_TRUE(window_) << error;
  renderer_ = std::make_unique<eng::Renderer>();
  ASSERT_TRUE(renderer_->init(&error)) << error;
}

void RenderTest::TearDownTestSuite() {
  // The renderer goes first, in the reverse of the order they were made: it was set up while the
  // window was open.
  renderer_.reset();
  window_.reset();
}

void RenderTest::SetUp() {
  ASSERT_TRUE(renderer_);
  eng::RenderSettings::reset();
  eng::QualitySettings::reset();
  // Has to follow reset(), which would put the default back.
  eng::QualitySettings::shadows = false;
  eng::Input::instance().reset();
  eng::Input::instance().set_screen_size(kWidth, kHeight);
  world_ = std::make_unique<eng::World>();
}

void RenderTest::TearDown() {
  world_.reset();
  eng::RenderSettings::reset();
  eng::QualitySettings::reset();
  eng::Input::instance().reset();
}

void RenderTest::draw(int width, int height) {
  eng::Input::instance().set_screen_size(static_cast<float>(width), static_cast<float>(height));
  renderer_->draw_frame(*world_, width, height);
  frame_ = renderer_->read_frame();
  // A failed ASSERT returns from draw() only; the calling test goes on.
  ASSERT_EQ(frame_.width, width);
  ASSERT_EQ(frame_.height, height);
}

int RenderTest::pixels_owed_to(const std::string& path, int width, int height) {
  draw(width, height);
  // A copy, because the second draw() overwrites frame_.
  const eng::Texture with = frame_;
  eng::GameObject* o = world_->find(path);
  // A wrong path fails the test here; the 0 alone would satisfy a check for few pixels.
  EXPECT_NE(o, nullptr) << path;
  if (!o) return 0;
  // The world is not ticked between the two draws, so only the hidden object can account for a
  // difference.
  o->set_active(false);
  draw(width, height);
  o->set_active(true);
  int changed = 0;
  for (std::size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
    const int d = std::abs(with.rgba[i] - frame_.rgba[i]) + std::abs(with.rgba[i + 1] - frame_.rgba[i + 1]) +
                  std::abs(with.rgba[i + 2] - frame_.rgba[i + 2]);
    // The sum over red, green and blue decides, alpha left out: 8 in each channel makes 24 and is
    // not counted, 9 + 8 + 8 is.
    if (d > 24) ++changed;
  }
  return changed;
}

Rgb RenderTest::at(int x, int y) const {
  // Four bytes a pixel, row after row: in a frame 320 wide, at(2, 1) starts at byte (320 + 2) * 4
  // = 1288.
  std::size_t i = (static_cast<std::size_t>(y) * frame_.width + x) * 4;
  return {frame_.rgba[i], frame_.rgba[i + 1], frame_.rgba[i + 2]};
}

Rgb RenderTest::at_fraction(float fx, float fy) const {
  // Scaled by size - 1 so that a fraction of 1 lands on the last pixel, not one past it.
  return at(static_cast<int>(fx * static_cast<float>(frame_.width - 1)),
            static_cast<int>(fy * static_cast<float>(frame_.height - 1)));
}

eng::GameObject& RenderTest::add_camera(eng::Vec3 position, eng::Color clear) {
  eng::GameObject& o = world_->create("Main Camera");
  o.set_tag("MainCamera");
  o.transform().set_position(position);
  o.add<eng::Camera>().clear_color = clear;
  return o;
}

eng::Light& RenderTest::add_sun(eng::Vec3 forward, float ambient) {
  eng::GameObject& o = world_->create("Sun");
  o.transform().set_rotation(eng::Quat::look_rotation(forward));
  // Ambient light is global: it replaces the earlier value and lasts until TearDown.
  eng::RenderSettings::ambient_light = {ambient, ambient, ambient, 1};
  return o.add<eng::Light>();
}

eng::GameObject& RenderTest::add_mesh(std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                                      eng::Vec3 position) {
  eng::GameObject& o = world_->create(mesh->name.empty() ? "mesh" : mesh->name);
  o.transform().set_position(position);
  o.add<eng::MeshRenderer>(std::move(mesh), std::vector<std::shared_ptr<eng::Material>>{std::move(material)});
  return o;
}

std::shared_ptr<eng::Mesh> cube_mesh(float size) {
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->name = "cube";
  const eng::Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  float h = size * 0.5f;
  for (eng::Vec3 n : normals) {
    // Seen from outside (looking along -n), u points right and v up.
    eng::Vec3 v = std::fabs(n.y) > 0.5f ? eng::Vec3{0, 0, 1} : eng::Vec3{0, 1, 0};
    // For n = (0, 0, -1), v is (0, 1, 0) and u comes out as (1, 0, 0). The top and bottom faces
    // need another v, since y is parallel to their normal and the cross product would be zero.
    eng::Vec3 u = eng::cross(v, -n);
    eng::Vec3 c = n * h;
    auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (eng::Vec2 k : {eng::Vec2{-1, -1}, eng::Vec2{1, -1}, eng::Vec2{1, 1}, eng::Vec2{-1, 1}}) {
      // Corners are not shared between faces, so each face keeps its own flat normal: 24 vertices
      // in all.
      mesh->vertices.push_back({c + u * (k.x * h) + v * (k.y * h), n, {(k.x + 1) / 2, (k.y + 1) / 2}});
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return mesh;
}

void add_quad(eng::Mesh& mesh, float x0, float y0, float x1, float y1, std::uint8_t zone) {
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  eng::Vec3 n{0, 0, -1};
  // Needs x0 < x1 and y0 < y1: with one pair swapped the winding turns round and the quad faces
  // away.
  for (eng::Vec2 p : {eng::Vec2{x0, y0}, eng::Vec2{x1, y0}, eng::Vec2{x1, y1}, eng::Vec2{x0, y1}}) {
    eng::Vertex v{{p.x, p.y, 0}, n, {}, eng::Color::white()};
    v.paint_zone = zone;
    mesh.vertices.push_back(v);
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<eng::Material> unlit(eng::Color c) {
  auto m = eng::Material::make("unlit", "Unlit");
  m->set_color(c);
  return m;
}

bool near_color(Rgb p, eng::Color c, int tolerance) {
  // Rounded, not cut off: 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return std::abs(p.r - ch(c.r)) <= tolerance && std::abs(p.g - ch(c.g)) <= tolerance &&
         std::abs(p.b - ch(c.b)) <= tolerance;
}

std::string describe(Rgb p) { return fmt::format("rgb({}, {}, {})", p.r, p.g, p.b); }

}  // namespace render_test
