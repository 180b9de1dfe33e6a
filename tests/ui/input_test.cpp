/*
 * Feeds keys, buttons, axes, pointer moves and touches into the shared Input object and checks
 * what it reports within a frame and after it. State such as "held" and the pointer position lasts
 * until changed, while edges, mouse movement and touch deltas last until end_frame(). Most tests
 * step frames by hand with end_frame(), so the place of that call between the setters and the
 * checks is what each of them is about. The last one lets World::tick() close the frame.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using eng::Input;
using eng::PointerButton;
using eng::TouchPhase;

// Reset on both sides of each test, because Input::instance() is the same object everywhere:
// leftovers from an earlier suite must not get in, nor this test's state get out.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { in.reset(); }
  ~InputTest() override { in.reset(); }
  Input& in = Input::instance();
};

// Pressed and released are changes, so each shows up once and end_frame() clears it. A key that
// was never set reads as not held.
TEST_F(InputTest, KeyEdgesLastOneFrameWhileHeldPersists) {
  in.begin_frame();
  in.set_key("Escape", true);
  EXPECT_TRUE(in.key_held("Escape"));
  EXPECT_TRUE(in.key_pressed("Escape"));
  EXPECT_FALSE(in.key_released("Escape"));
  in.end_frame();
  EXPECT_TRUE(in.key_held("Escape"));
  EXPECT_FALSE(in.key_pressed("Escape"));

  in.begin_frame();
  in.set_key("Escape", true);  // a repeat while held is not a new press
  EXPECT_FALSE(in.key_pressed("Escape"));
  in.set_key("Escape", false);
  EXPECT_TRUE(in.key_released("Escape"));
  EXPECT_FALSE(in.key_held("Escape"));
  in.end_frame();
  EXPECT_FALSE(in.key_released("Escape"));
  EXPECT_FALSE(in.key_held("Other"));
}

// The right button goes down and up between two frame ends, so both edges are reported although it
// is no longer held. A caller that looks at held alone would miss such a click.
TEST_F(InputTest, PointerButtonsHaveTheirOwnEdges) {
  in.set_button(PointerButton::left, true);
  in.set_button(PointerButton::right, true);
  in.set_button(PointerButton::right, false);  // a quick click within one frame
  EXPECT_TRUE(in.button_pressed(PointerButton::left));
  EXPECT_TRUE(in.button_pressed(PointerButton::right));
  EXPECT_TRUE(in.button_released(PointerButton::right));
  EXPECT_FALSE(in.button_held(PointerButton::right));
  EXPECT_FALSE(in.button_held(PointerButton::middle));
  in.end_frame();
  EXPECT_TRUE(in.button_held(PointerButton::left));
  EXPECT_FALSE(in.button_pressed(PointerButton::left));
  EXPECT_FALSE(in.button_released(PointerButton::right));
}

// Horizontal and Vertical are kept within -1..1, so 2.5 becomes 1. The mouse axes are amounts of
// movement and pass through whole. An axis nobody has set reads 0.
TEST_F(InputTest, AxesClampOnlyTheDrivingAxes) {
  struct Case {
    const char* axis;
    float set;
    float expected;
  };
  const Case cases[] = {
      {"Horizontal", 2.5f, 1.0f}, {"Horizontal", -0.25f, -0.25f}, {"Vertical", -3.0f, -1.0f},
      {"Vertical", 0.5f, 0.5f},   {"Mouse X", 5.0f, 5.0f},        {"Mouse Y", -7.0f, -7.0f},
  };
  for (const Case& c : cases) {
    in.set_axis(c.axis, c.set);
    EXPECT_FLOAT_EQ(in.axis(c.axis), c.expected) << c.axis << " set to " << c.set;
  }
  EXPECT_EQ(in.axis("Never set"), 0.0f);
}

TEST_F(InputTest, PointerMovementFeedsMouseAxesForOneFrame) {
  in.set_pointer_position({100, 100});
  // Ends the frame so that the jump to 100, 100 is not counted; the delta then starts from there.
  in.end_frame();
  in.set_pointer_position({110, 95});
  // Two moves in one frame add up: 120 - 100 = 20 across and 90 - 100 = -10 up, whatever the stop
  // in between.
  in.set_pointer_position({120, 90});
  EXPECT_EQ(in.pointer_delta(), (eng::Vec2{20, -10}));
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 20 * Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -10 * Input::kMouseAxisPerPixel);
  in.set_axis("Horizontal", 0.5f);
  in.end_frame();
  EXPECT_EQ(in.pointer_delta(), (eng::Vec2{}));
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  EXPECT_EQ(in.axis("Horizontal"), 0.5f) << "held axes persist across frames";
  EXPECT_EQ(in.pointer_position(), (eng::Vec2{120, 90}));
}

// end_frame() moves a new touch on from began to stationary, clears its delta and drops touches
// that ended or were canceled. The delta of 5, 2 is the step from 10, 10 to 15, 12. After a touch
// is dropped find_touch() returns null, so look it up before the frame ends.
TEST_F(InputTest, TouchesMoveThroughTheirPhasesAndLeaveAfterEnding) {
  in.begin_touch(3, {10, 10});
  in.begin_touch(4, {50, 50});
  ASSERT_EQ(in.touch_count(), 2);
  EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::began);
  in.end_frame();
  EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::stationary);

  in.move_touch(3, {15, 12});
  in.cancel_touch(4);
  EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::moved);
  EXPECT_EQ(in.find_touch(3)->delta, (eng::Vec2{5, 2}));
  EXPECT_EQ(in.find_touch(4)->phase, TouchPhase::canceled);
  in.end_frame();
  EXPECT_EQ(in.find_touch(3)->delta, (eng::Vec2{}));
  EXPECT_EQ(in.find_touch(4), nullptr);

  in.end_touch(3, {15, 12});
  EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::ended) << "an ended touch is visible for its last frame";
  in.end_frame();
  EXPECT_EQ(in.touch_count(), 0);
}

// The began phase is overwritten by ended, but the touch stays in the list until the frame ends.
// Code that waits for began alone would never see this tap.
TEST_F(InputTest, TapWithinOneFrameIsReportedAsEnded) {
  in.begin_touch(1, {5, 5});
  in.end_touch(1, {6, 5});
  ASSERT_EQ(in.touch_count(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::ended);
}

// A second begin_frame() clears the edges as end_frame() would have, so a skipped end cannot
// stretch a press over two frames. The held state is untouched.
TEST_F(InputTest, BeginFrameClosesAFrameThatWasNeverEnded) {
  in.begin_frame();
  in.set_key("Escape", true);
  in.begin_frame();
  EXPECT_FALSE(in.key_pressed("Escape"));
  EXPECT_TRUE(in.key_held("Escape"));
}

// Screen size and acceleration describe the device rather than an event, so end_frame() leaves
// them alone; reset() brings the size back to 1920x1080.
TEST_F(InputTest, ScreenSizeAndAccelerationDefaultsAndReset) {
  EXPECT_EQ(in.screen_size(), (eng::Vec2{1920, 1080}));
  in.set_screen_size(1280, 720);
  in.set_acceleration({0.1f, 0.2f, -0.9f});
  in.end_frame();
  EXPECT_EQ(in.screen_size(), (eng::Vec2{1280, 720}));
  EXPECT_EQ(in.acceleration(), (eng::Vec3{0.1f, 0.2f, -0.9f}));
  in.reset();
  EXPECT_EQ(in.screen_size(), (eng::Vec2{1920, 1080}));
}

TEST_F(InputTest, AttachedToAWorldTheEdgesClearAtTheEndOfEachFrame) {
  eng::World world;
  bool seen_in_frame = false;
  // The edge is gone by the time tick() returns, so the hook has to record it from inside the
  // frame.
  world.add_hook(eng::Hook::late, [&] { seen_in_frame = in.key_pressed("Escape"); });
  in.attach_to_frame(world);
  in.set_key("Escape", true);
  world.tick(0.016);
  EXPECT_TRUE(seen_in_frame) << "the game reads the press during the frame";
  EXPECT_FALSE(in.key_pressed("Escape"));
  EXPECT_TRUE(in.key_held("Escape"));
}

}  // namespace
