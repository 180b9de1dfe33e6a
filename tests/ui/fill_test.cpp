#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using eng::FillMethod;

struct FillCase {
  FillMethod method;
  int origin;
  float amount;
  bool clockwise;
  eng::Vec2 uv;
  bool covered;
};

// Radial origins: 0 bottom, 1 right, 2 top, 3 left. Quadrant probes sit at
// 0.25 / 0.75 so they are well inside one quadrant.
const FillCase kFillCases[] = {
    {FillMethod::none, 0, 0.1f, true, {0.9f, 0.9f}, true},
    {FillMethod::horizontal, 0, 0.3f, true, {0.2f, 0.5f}, true},
    {FillMethod::horizontal, 0, 0.3f, true, {0.4f, 0.5f}, false},
    {FillMethod::horizontal, 1, 0.3f, true, {0.8f, 0.5f}, true},
    {FillMethod::horizontal, 1, 0.3f, true, {0.2f, 0.5f}, false},
    {FillMethod::vertical, 0, 0.5f, true, {0.5f, 0.25f}, true},
    {FillMethod::vertical, 0, 0.5f, true, {0.5f, 0.75f}, false},
    {FillMethod::vertical, 1, 0.5f, true, {0.5f, 0.75f}, true},
    {FillMethod::vertical, 1, 0.5f, true, {0.5f, 0.25f}, false},
    // A quarter from the top, clockwise: the upper-right quadrant only.
    {FillMethod::radial360, 2, 0.25f, true, {0.75f, 0.75f}, true},
    {FillMethod::radial360, 2, 0.25f, true, {0.25f, 0.75f}, false},
    {FillMethod::radial360, 2, 0.25f, true, {0.75f, 0.25f}, false},
    {FillMethod::radial360, 2, 0.25f, true, {0.25f, 0.25f}, false},
    // The same quarter counter-clockwise: the upper-left quadrant.
    {FillMethod::radial360, 2, 0.25f, false, {0.25f, 0.75f}, true},
    {FillMethod::radial360, 2, 0.25f, false, {0.75f, 0.75f}, false},
    // Half from the bottom, clockwise: down, then left, then up — the left half.
    {FillMethod::radial360, 0, 0.5f, true, {0.25f, 0.5f}, true},
    {FillMethod::radial360, 0, 0.5f, true, {0.75f, 0.5f}, false},
    // Three quarters from the right, clockwise: all but the upper-right quadrant.
    {FillMethod::radial360, 1, 0.75f, true, {0.75f, 0.25f}, true},
    {FillMethod::radial360, 1, 0.75f, true, {0.25f, 0.75f}, true},
    {FillMethod::radial360, 1, 0.75f, true, {0.75f, 0.75f}, false},
    {FillMethod::radial360, 3, 0.0f, true, {0.5f, 0.5f}, false},
    {FillMethod::radial360, 3, 1.0f, true, {0.9f, 0.1f}, true},
    {FillMethod::horizontal, 0, 1.0f, true, {1.5f, 0.5f}, false},
};

TEST(Fill, CoverageTable) {
  for (const FillCase& c : kFillCases) {
    eng::FillSettings f{c.method, c.origin, c.amount, c.clockwise};
    EXPECT_EQ(eng::fill_covers(f, c.uv), c.covered)
        << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
        << (c.clockwise ? " cw" : " ccw") << " at (" << c.uv.x << ", " << c.uv.y << ")";
  }
}

using ImageFill = UiFixture;

TEST_F(ImageFill, ScreenPointsMapOntoTheImageRect) {
  // 200x100 at the screen centre: x 860..1060, y 490..590.
  eng::Image& image = *make_element("gauge", canvas).get<eng::Image>();
  image.fill_method = FillMethod::horizontal;
  image.set_fill_amount(0.5f);
  EXPECT_TRUE(image.fill_covers_point({900, 540}));
  EXPECT_FALSE(image.fill_covers_point({1000, 540}));
  EXPECT_FALSE(image.fill_covers_point({800, 540})) << "outside the rect";
  image.set_fill_amount(7);
  EXPECT_EQ(image.fill_amount(), 1.0f) << "the amount is kept within 0..1";
  image.set_fill_amount(-1);
  EXPECT_FALSE(image.fill_covers_point({900, 540}));
}

}  // namespace
