/*
 * Places UI elements on a canvas for various screen sizes and compares the pixel rectangles that
 * come out with expected ones. A table drives single elements through anchors, pivot, offsets and
 * local transform; separate tests cover the canvas's own scale, nested parents and plain objects.
 * The screen size lives in the shared Input instance, which UiFixture resets before and after each
 * test. No test ticks the world: a rectangle asked for after a change must already reflect it.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using eng::Rect;
using eng::Vec2;

// The tolerance leaves room for thirds written to three decimals, such as 326.667. The label is
// needed because a failure is reported at these lines, not at the caller's.
void expect_rect_near(const Rect& actual, const Rect& expected, const std::string& what) {
  constexpr float kTol = 0.01f;
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.width, expected.width, kTol) << what;
  EXPECT_NEAR(actual.height, expected.height, kTol) << what;
}

struct LayoutCase {
  const char* name;
  Vec2 screen;
  // Size is the anchors' span of the parent plus size_delta, and the pivot point sits at the
  // anchor point plus the anchored position. Centred, 300x100 starts at 960 - 150 = 810 and 540 -
  // 50 = 490. Stretched with a size_delta of -40, the width is 1920 - 40 = 1880, leaving 20 on
  // each side.
  Vec2 anchor_min, anchor_max, pivot, anchored, size_delta;
  Vec2 nudge{};      // transform local position
  Vec2 scale{1, 1};  // transform local scale
  // In screen pixels with y counted up from the bottom, the canvas's scale included: at 1280x720 a
  // width of 300 units becomes 200.
  Rect expected;
};

// 1280x720 is 2/3 of the reference height: everything shrinks by 2/3.
const LayoutCase kLayoutCases[] = {
    {"centred", {1920, 1080}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 100}, {}, {1, 1}, {810, 490, 300, 100}},
    {"centred scaled to 720p",
     {1280, 720},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {300, 100},
     {},
     {1, 1},
     {540, 326.667f, 200, 66.667f}},
    {"bottom-left pinned", {1920, 1080}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {}, {1, 1}, {10, 20, 100, 50}},
    {"bottom-left pinned at 720p",
     {1280, 720},
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {},
     {1, 1},
     {6.667f, 13.333f, 66.667f, 33.333f}},
    {"top-right pinned",
     {1920, 1080},
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {200, 100},
     {},
     {1, 1},
     {1710, 970, 200, 100}},
    {"top-right on a wider screen keeps to the corner",
     {2560, 1080},
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {200, 100},
     {},
     {1, 1},
     {2350, 970, 200, 100}},
    {"stretched with a margin",
     {1920, 1080},
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-40, -40},
     {},
     {1, 1},
     {20, 20, 1880, 1040}},
    {"stretched with a margin at 720p",
     {1280, 720},
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-40, -40},
     {},
     {1, 1},
     {13.333f, 13.333f, 1253.333f, 693.333f}},
    {"stretched across, bar at the middle",
     {1920, 1080},
     {0, .5f},
     {1, .5f},
     {.5f, 0},
     {0, 0},
     {0, 80},
     {},
     {1, 1},
     {0, 540, 1920, 80}},
    {"pivot off centre",
     {1920, 1080},
     {.5f, .5f},
     {.5f, .5f},
     {0, 1},
     {0, 0},
     {100, 100},
     {},
     {1, 1},
     {960, 440, 100, 100}},
    {"transform nudge adds to the position",
     {1920, 1080},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {30, -20},
     {1, 1},
     {940, 470, 100, 100}},
    {"local scale grows about the pivot",
     {1920, 1080},
     {0, 0},
     {0, 0},
     {0, 0},
     {100, 100},
     {100, 50},
     {},
     {2, 3},
     {100, 100, 200, 150}},
};

class LayoutTable : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ScreenRect) {
  const LayoutCase& c = GetParam();
  eng::Input::instance().set_screen_size(c.screen.x, c.screen.y);
  eng::GameObject& o = eng::create_ui_object(world, "element", &canvas);
  auto& rt = *eng::rect_of(o);
  rt.anchor_min = c.anchor_min;
  rt.anchor_max = c.anchor_max;
  rt.pivot = c.pivot;
  rt.anchored_position = c.anchored;
  rt.size_delta = c.size_delta;
  o.transform().set_local_position({c.nudge.x, c.nudge.y, 0});
  // Scaling keeps the pivot in place: with the pivot at the bottom-left, 100x50 scaled by (2, 3)
  // still starts at (100, 100) and becomes 200x150.
  o.transform().set_local_scale({c.scale.x, c.scale.y, 1});
  expect_rect_near(rt.screen_rect(), c.expected, c.name);
}

INSTANTIATE_TEST_SUITE_P(Ui, LayoutTable, ::testing::ValuesIn(kLayoutCases), [](const auto& info) {
  std::string n = info.param.name;
  // GoogleTest does not accept spaces, commas or hyphens in a test name, so they become
  // underscores. Names must still differ after that. The cast matters because isalnum() is
  // undefined for negative char values.
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

using Layout = UiFixture;

TEST_F(Layout, CanvasCoversTheScreenAndFitsTheWholeReferenceLayout) {
  // The narrower of width and height decides the scale, so the 1920x1080 layout
  // is always whole on screen and the other side gets the room left over.
  const struct {
    Vec2 screen;
    float scale;
    // The screen divided by the scale. For 1280x800 the ratios are 0.667 and 0.741; the smaller
    // wins, and 800 / 0.667 gives 1200 units of height.
    Vec2 units;
  } cases[] = {{{1280, 720}, 2.0f / 3.0f, {1920, 1080}},  {{3840, 2160}, 2, {1920, 1080}},
               {{2560, 1080}, 1, {2560, 1080}},           {{2400, 1080}, 1, {2400, 1080}},
               {{1280, 800}, 2.0f / 3.0f, {1920, 1200}},  {{1024, 768}, 1024.0f / 1920, {1920, 1440}},
               {{800, 600}, 800.0f / 1920, {1920, 1440}}, {{1366, 768}, 768.0f / 1080, {1920.94f, 1080}}};
  auto* c = canvas.get<eng::Canvas>();
  for (const auto& k : cases) {
    eng::Input::instance().set_screen_size(k.screen.x, k.screen.y);
    const std::string at = std::to_string(int(k.screen.x)) + "x" + std::to_string(int(k.screen.y));
    EXPECT_NEAR(c->scale_factor(), k.scale, 1e-5f) << at;
    EXPECT_NEAR(c->size_in_units().x, k.units.x, 0.05f) << at;
    EXPECT_NEAR(c->size_in_units().y, k.units.y, 0.05f) << at;
    expect_rect_near(eng::rect_of(canvas)->screen_rect(), {0, 0, k.screen.x, k.screen.y}, at);
  }
}

TEST_F(Layout, ChildrenFollowTheirParentsRectAndScale) {
  // A 400x200 panel at the bottom-left, a button stretched inside it with a 10-unit
  // padding, and a badge pinned to the button's top-right corner.
  eng::GameObject& panel = eng::create_ui_object(world, "panel", &canvas);
  auto& p = *eng::rect_of(panel);
  // With anchors and pivot all at the bottom-left, the panel covers 100..500 by 100..300, and a
  // later change of scale leaves that corner where it is.
  p.anchor_min = p.anchor_max = p.pivot = {0, 0};
  p.anchored_position = {100, 100};
  p.size_delta = {400, 200};
  eng::GameObject& button = eng::create_ui_object(world, "button", &panel);
  eng::rect_of(button)->stretch_to_parent();
  // Stretched anchors make size_delta a difference from the parent's size: -20 takes 10 off each
  // side, giving 380x180 at (110, 110).
  eng::rect_of(button)->size_delta = {-20, -20};
  eng::GameObject& badge = eng::create_ui_object(world, "badge", &button);
  auto& b = *eng::rect_of(badge);
  // The pivot is left as created, so the badge is centred on the button's corner (490, 290) and
  // starts at (480, 280).
  b.anchor_min = b.anchor_max = {1, 1};
  b.size_delta = {20, 20};

  expect_rect_near(eng::screen_rect_of(button), {110, 110, 380, 180}, "button");
  expect_rect_near(eng::screen_rect_of(badge), {480, 280, 20, 20}, "badge");

  // The panel's scale reaches the grandchild too. The button's corner moves to (295, 195), and the
  // badge, now 10x10, starts at (290, 190).
  panel.transform().set_local_scale({0.5f, 0.5f, 1});
  expect_rect_near(eng::screen_rect_of(button), {105, 105, 190, 90}, "button in half-size panel");
  expect_rect_near(eng::screen_rect_of(badge), {290, 190, 10, 10}, "badge in half-size panel");

  // The canvas's scale multiplies the panel's: 290 * 2/3 = 193.333, and the badge's 10 pixels
  // become 6.667.
  eng::Input::instance().set_screen_size(1280, 720);
  expect_rect_near(eng::screen_rect_of(badge), {193.333f, 126.667f, 6.667f, 6.667f}, "badge at 720p");
}

TEST_F(Layout, ObjectWithoutRectTransformFillsItsParent) {
  eng::GameObject& panel = make_element("panel", canvas, {0, 0}, {400, 200});
  // Made by the world rather than by create_ui_object(), so it has no rect of its own and
  // screen_rect_of() has to answer with the parent's.
  eng::GameObject& plain = world.create("plain", &panel);
  expect_rect_near(eng::screen_rect_of(plain), eng::screen_rect_of(panel), "plain object");
}

}  // namespace
