#pragma once
// A hidden window (SDL_VIDEODRIVER=offscreen in CI: no X server), a renderer
// and a fresh World, with helpers to draw one frame and read its pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/quality_settings.h"
#include "engine/media/render_settings.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace render_test {

struct Rgb {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Draws one frame at kWidth x kHeight (or the given size) and keeps its pixels.
  void draw(int width = kWidth, int height = kHeight);
  Rgb at(int x, int y) const;
  // Pixels of a width x height frame that differ by more than a little once
  // the object at `path` is hidden: how much of the picture it makes.
  int pixels_owed_to(const std::string& path, int width, int height);
  Rgb at_fraction(float fx, float fy) const;

  eng::GameObject& add_camera(eng::Vec3 position = {0, 0, -3}, eng::Color clear = {0, 0, 0, 1});
  eng::Light& add_sun(eng::Vec3 forward = {0, 0, 1}, float ambient = 0);
  // A renderer of `mesh` with one material at `position`.
  eng::GameObject& add_mesh(std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                            eng::Vec3 position = {});

  static std::unique_ptr<eng::Window> window_;
  static std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<eng::World> world_;
  eng::Texture frame_;
};

// A cube of side `size` centred on the origin, faces counter-clockwise from outside.
std::shared_ptr<eng::Mesh> cube_mesh(float size = 1);
// A quad in the plane z = 0 facing -z (towards a camera behind it), from
// (x0, y0) to (x1, y1), every vertex in `zone`.
void add_quad(eng::Mesh& mesh, float x0, float y0, float x1, float y1, std::uint8_t zone = 0);
std::shared_ptr<eng::Material> unlit(eng::Color c);

bool near_color(Rgb p, eng::Color c, int tolerance = 24);
std::string describe(Rgb p);

}  // namespace render_test
