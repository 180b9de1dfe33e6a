// What the UI pass must show: elements where their rectangles are, fills,
// text, canvas-group opacity and the vertex-colour hook, drawn in exactly the
// order the pointer hit-tests them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

using eng::Color;
namespace ui = eng::ui;

// Builds canvases in the fixture's World, draws a frame and compares the pixels read back with
// what the UI objects themselves report: screen rectangles, fill coverage and pointer hits.
// Positions and sizes are given in canvas units but checked in pixels, six units to one. Row 0 is
// the bottom of the picture, as in screen_rect, and pixel x has its centre at x + 0.5. Pixels keep
// the state of the last draw, so a test that changes a property draws again before it looks.
class UiRender : public RenderTest {
 protected:
  // Canvas units are 1920x1080; the picture is kWidth x kHeight (scale 1/6).
  static constexpr float kScale = static_cast<float>(kHeight) / 1080;
  // Asks for a channel sum above 60 of 765, so the faintest edge pixels of a glyph or fill count
  // as dark. It tells an element from its surroundings only while the background is black.
  bool lit(int x, int y) const {
    Rgb p = at(x, y);
    return p.r + p.g + p.b > 60;
  }
};

// Recolours two corners of a four-cornered graphic and leaves the bottom two as they are, so the
// GPU blends between them up the picture. It indexes v[2] and v[3] unchecked and so needs at least
// four vertices.
class VerticalGradient : public eng::Component, public eng::UiMeshEffect {
  KB_COMPONENT(VerticalGradient)
 public:
  void modify_vertex_colors(std::vector<eng::UiVertex>& v) override {
    v[2].color = v[3].color = {0, 0, 1, 1};  // the top corners
  }
};

TEST_F(UiRender, ButtonAnchoredBottomRightDrawsItsColourThereAndNowhereElse) {
  eng::GameObject& canvas = ui::canvas(*world_);
  const Color magenta{1, 0, 1, 1};
  // The position is that of the button's centre from the corner: -180 + 360 / 2 = 0 and 90 - 180 /
  // 2 = 0 put it flush with the right and bottom edges, 60 by 30 pixels in size.
  eng::Button& b = ui::button(canvas, "buy_btn", "", ui::Anchors::bottom_right(), {-180, 90}, {360, 180}, magenta);
  draw();
  eng::Rect r = b.game_object().get<eng::Image>()->screen_rect();
  ASSERT_NEAR(r.x + r.width, kWidth, 0.5f);
  ASSERT_NEAR(r.y, 0, 0.5f);
  for (int y = 0; y < kHeight; y += 3) {
    for (int x = 0; x < kWidth; x += 3) {
      eng::Vec2 p{x + 0.5f, y + 0.5f};
      // Pixels within one of the border are neither inside nor outside, since rounding decides
      // what they show.
      bool inside = p.x > r.x + 1 && p.x < r.x + r.width - 1 && p.y > r.y + 1 && p.y < r.y + r.height - 1;
      bool edge = !inside && p.x > r.x - 1 && p.x < r.x + r.width + 1 && p.y > r.y - 1 && p.y < r.y + r.height + 1;
      if (edge) continue;
      // Comparing with inside tests both directions: magenta throughout the rectangle and no
      // magenta beyond it.
      EXPECT_EQ(near_color(at(x, y), magenta, 4), inside) << "at " << x << "," << y << " " << describe(at(x, y));
    }
  }
}

TEST_F(UiRender, TextPutsGlyphPixelsInsideItsRectOnly) {
  eng::GameObject& canvas = ui::canvas(*world_);
  eng::Text& t = ui::text(canvas, "title", "Kerbside Ärger", ui::Anchors::center(), {0, 0}, {1200, 300}, 120);
  draw();
  eng::Rect r = t.screen_rect();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Every pixel is visited, so a single stray one outside the rectangle fails the test.
      if (!lit(x, y)) continue;
      bool in =
          x + 0.5f >= r.x - 1 && x + 0.5f <= r.x + r.width + 1 && y + 0.5f >= r.y - 1 && y + 0.5f <= r.y + r.height + 1;
      (in ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRender, TextAlignmentMovesTheGlyphsToTheNamedCorner) {
  const struct {
    eng::TextAlignment alignment;
    int column;  // -1 left, 0 centre, 1 right
    int row;     // -1 bottom, 0 middle, 1 top
  } cases[] = {
      {eng::TextAlignment::upper_left, -1, 1},   {eng::TextAlignment::upper_right, 1, 1},
      {eng::TextAlignment::middle_center, 0, 0}, {eng::TextAlignment::lower_left, -1, -1},
      {eng::TextAlignment::lower_right, 1, -1},
  };
  for (const auto& c : cases) {
    // The old World must be gone before the new one is built. Assigning make_unique alone would
    // construct the second while the first still lived.
    world_.reset();
    world_ = std::make_unique<eng::World>();
    eng::GameObject& canvas = ui::canvas(*world_);
    // Stretched with no size of its own, the text's rectangle is the whole canvas, so the
    // alignment alone decides where in the picture the glyphs land.
    eng::Text& t = ui::text(canvas, "t", "ab", ui::Anchors::stretch(), {0, 0}, {0, 0}, 100, c.alignment);
    draw();
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (lit(x, y)) sx += x, sy += y, ++n;
      }
    }
    // Also keeps the averages below from dividing by zero when nothing was drawn.
    ASSERT_GT(n, 20) << static_cast<int>(c.alignment);
    // Sorts the mean position of the lit pixels into thirds: across 320 pixels, below about 107 is
    // left and above about 213 is right.
    auto slot = [](double v, double size) { return v < size / 3 ? -1 : (v > size * 2 / 3 ? 1 : 0); };
    EXPECT_EQ(slot(sx / n, kWidth), c.column) << "alignment " << static_cast<int>(c.alignment);
    EXPECT_EQ(slot(sy / n, kHeight), c.row) << "alignment " << static_cast<int>(c.alignment);
    (void)t;
  }
}

TEST_F(UiRender, RadialFillOfAQuarterCoversOneQuadrantAsFillCoversSays) {
  eng::GameObject& canvas = ui::canvas(*world_);
  eng::Image& img = ui::image(canvas, "gauge", ui::Anchors::center(), {0, 0}, {900, 900}, {1, 1, 1, 1});
  img.fill_method = eng::FillMethod::radial360;
  img.fill_origin = 2;  // top, clockwise: the upper-right quadrant
  img.set_fill_amount(0.25f);
  draw();
  eng::Rect r = img.screen_rect();
  eng::Vec2 c = r.center();
  // 900 units are 150 pixels, so q is 37.5 and the four samples lie in the middle of the four
  // quadrants.
  float q = r.width / 4;
  EXPECT_TRUE(lit(static_cast<int>(c.x + q), static_cast<int>(c.y + q)));
  EXPECT_FALSE(lit(static_cast<int>(c.x - q), static_cast<int>(c.y + q)));
  EXPECT_FALSE(lit(static_cast<int>(c.x - q), static_cast<int>(c.y - q)));
  EXPECT_FALSE(lit(static_cast<int>(c.x + q), static_cast<int>(c.y - q)));
  int mismatches = 0;
  for (int y = static_cast<int>(r.y) + 2; y < r.y + r.height - 2; ++y) {
    for (int x = static_cast<int>(r.x) + 2; x < r.x + r.width - 2; ++x) {
      eng::Vec2 p{x + 0.5f, y + 0.5f};
      if (std::fabs(p.x - c.x) < 1.5f || std::fabs(p.y - c.y) < 1.5f) continue;  // the quadrant's edges
      // Counted rather than reported one by one, so a wrong fill gives one failure and not
      // thousands.
      if (lit(x, y) != img.fill_covers_point(p)) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(UiRender, CanvasGroupOpacityAndImageAlphaMultiply) {
  eng::GameObject& canvas = ui::canvas(*world_);
  eng::GameObject& panel = ui::fill(canvas, "panel");
  panel.add<eng::CanvasGroup>().set_alpha(0.5f);
  ui::image(panel, "a", ui::Anchors::stretch(), {0, 0}, {0, 0}, {1, 1, 1, 0.5f});
  draw();
  Rgb p = at(kWidth / 2, kHeight / 2);
  // The two opacities multiply: 0.5 * 0.5 = 0.25 of white over black, and 255 * 0.25 is about 64.
  EXPECT_NEAR(p.r, 64, 3) << describe(p);
}

TEST_F(UiRender, SpriteTextureIsDrawnThroughTheImageColour) {
  eng::GameObject& canvas = ui::canvas(*world_);
  auto tex = std::make_shared<eng::Texture>();
  tex->width = 2;
  tex->height = 1;
  // Four bytes a pixel, so a 2x1 picture needs exactly these eight.
  tex->rgba = {255, 0, 0, 255, 0, 255, 0, 255};  // red left, green right
  eng::Image& img = ui::image(canvas, "flag", ui::Anchors::stretch(), {0, 0}, {0, 0}, {1, 1, 1, 1});
  img.sprite = eng::Sprite::whole(tex);
  draw();
  // Sampled near the sides, well away from the middle, where filtering may mix the two pixels.
  EXPECT_TRUE(near_color(at(10, kHeight / 2), {1, 0, 0, 1}, 10)) << describe(at(10, kHeight / 2));
  EXPECT_TRUE(near_color(at(kWidth - 10, kHeight / 2), {0, 1, 0, 1}, 10)) << describe(at(kWidth - 10, kHeight / 2));
  // The image's colour multiplies the texture's, so alpha 0 hides even opaque pixels.
  img.color = {1, 1, 1, 0};
  draw();
  EXPECT_TRUE(near_color(at(10, kHeight / 2), Color::black(), 2));
}

TEST_F(UiRender, VertexColourHookColoursTheCorners) {
  eng::GameObject& canvas = ui::canvas(*world_);
  eng::Image& img = ui::image(canvas, "band", ui::Anchors::stretch(), {0, 0}, {0, 0}, {1, 1, 1, 1});
  img.game_object().add<VerticalGradient>();
  draw();
  // The centre of row 1 is 1.5 / 180 of the way up, which shifts red and green by about 2 of 255,
  // within the tolerance of 8. The same holds at the top.
  EXPECT_TRUE(near_color(at(kWidth / 2, 1), {1, 1, 1, 1}, 8)) << describe(at(kWidth / 2, 1));
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight - 2), {0, 0, 1, 1}, 8)) << describe(at(kWidth / 2, kHeight - 2));
}

TEST_F(UiRender, WhatIsDrawnOnTopIsWhatThePointerHits) {
  // Two canvases (the later sort order on top), overlapping siblings and a child.
  eng::GameObject& back = ui::canvas(*world_, "Back", 0);
  eng::GameObject& front = ui::canvas(*world_, "Front", 1);
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  eng::Image& a = ui::image(front, "a", ui::Anchors::center(), {-300, 0}, {900, 700}, colours[0]);
  eng::Image& b = ui::image(front, "b", ui::Anchors::center(), {200, 100}, {900, 700}, colours[1]);
  // Placed from the centre of a, the child covers x from -250 to 250 and y from -400 to 0, so it
  // overlaps both its parent and b, the sibling made after its parent.
  eng::Image& child = ui::image(a.game_object(), "child", ui::Anchors::center(), {300, -200}, {500, 400}, colours[2]);
  // Made last but on the canvas with the lower sort order, so creation order across canvases must
  // not bring it to the front. It fills the canvas, which is why each raycast below has something
  // to hit.
  eng::Image& under = ui::image(back, "under", ui::Anchors::stretch(), {0, 0}, {0, 0}, colours[3]);
  draw();
  eng::UiEvents events(*world_);
  int checked = 0;
  for (int y = 2; y < kHeight; y += 7) {
    for (int x = 2; x < kWidth; x += 7) {
      eng::Graphic* hit = events.raycast({x + 0.5f, y + 0.5f});
      ASSERT_NE(hit, nullptr);
      // The expected colour comes from the raycast and not from a fixed layout, so drawing and
      // hit-testing must agree on the order, whichever element is on top.
      Color expected = hit == &a ? colours[0] : hit == &b ? colours[1] : hit == &child ? colours[2] : colours[3];
      EXPECT_TRUE(near_color(at(x, y), expected, 4)) << x << "," << y << " " << describe(at(x, y));
      ++checked;
    }
  }
  // A 320x180 picture gives 46 * 26 = 1196 points; the check keeps the loops from passing with
  // hardly any.
  EXPECT_GT(checked, 500);
  (void)under;
}

TEST_F(UiRender, OverlayLinesAreDrawnTopLeft) {
  renderer_->set_overlay({"fps 60", "sim 1.0 ms"});
  draw();
  // The renderer keeps its overlay from frame to frame, so it has to be emptied explicitly. The
  // picture already read still holds the lines and is counted below.
  renderer_->set_overlay({});
  int top_left = 0;
  // Rows count from the bottom, so the top 30 are the highest numbers.
  for (int y = kHeight - 30; y < kHeight; ++y) {
    for (int x = 0; x < 60; ++x) top_left += at(x, y).r > 150 ? 1 : 0;
  }
  EXPECT_GT(top_left, 10);
  draw();
  EXPECT_TRUE(near_color(at(5, kHeight - 5), Color::black(), 2));
}

// A canvas drawn by a camera shows in that camera's viewport only, behind
// scene objects nearer than its plane, and goes with its camera.
TEST_F(UiRender, CameraCanvasIsDrawnInItsCamerasViewAtItsPlaneDistance) {
  eng::GameObject& cam = add_camera({0, 0, -3});
  auto& camera = *cam.get<eng::Camera>();
  camera.rect = {0.5f, 0, 0.5f, 1};  // the right half of the picture
  eng::GameObject& canvas = ui::canvas(*world_, "labels");
  auto& c = *canvas.get<eng::Canvas>();
  c.render_mode = eng::CanvasRenderMode::screen_space_camera;
  c.world_camera = eng::Ref<eng::Camera>(camera);
  // The cube spans 0.85 to 1.15 m from the camera, so a plane at 2 lies behind it and the 0.5 used
  // later lies in front.
  c.plane_distance = 2;
  const Color green{0, 1, 0, 1};
  ui::image(canvas, "panel", ui::Anchors::stretch(), {}, {}, green);
  // A red cube 1 m in front of the camera (nearer than the plane), seen in the middle of its half.
  add_mesh(cube_mesh(0.3f), unlit({1, 0, 0, 1}), {0, 0, -2});
  draw();
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight / 2), {1, 0, 0, 1}, 8))
      << describe(at(kWidth * 3 / 4, kHeight / 2));
  // The panel stretches over the camera's viewport, and this corner is clear of the cube, so the
  // green of the plane shows here.
  EXPECT_TRUE(near_color(at(kWidth - 10, 10), green, 4)) << describe(at(kWidth - 10, 10));
  EXPECT_TRUE(near_color(at(kWidth / 4, kHeight / 2), Color::black(), 2)) << describe(at(kWidth / 4, kHeight / 2));
  // Behind the cube the plane is covered; past the plane the cube would be covered.
  c.plane_distance = 0.5f;
  draw();
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight / 2), green, 4)) << describe(at(kWidth * 3 / 4, kHeight / 2));
  // Nearer than the camera's near plane (0.3) it is still there, in front of everything.
  c.plane_distance = 0.1f;
  draw();
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight / 2), green, 4)) << describe(at(kWidth * 3 / 4, kHeight / 2));
  EXPECT_TRUE(near_color(at(kWidth - 10, 10), green, 4)) << describe(at(kWidth - 10, 10));
  // The canvas goes with its camera: it must not fall back to being drawn over the whole picture.
  camera.set_enabled(false);
  draw();
  EXPECT_TRUE(near_color(at(kWidth - 10, 10), Color::black(), 2)) << describe(at(kWidth - 10, 10));
}

}  // namespace
}  // namespace render_test
