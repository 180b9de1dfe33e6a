/*
 * Sends clicks, mouse input and touches through a UiEvents router and checks which object reacts.
 * A pointer position is first resolved to the topmost element that can be hit; from there the
 * event climbs to the nearest handler, and a press stays with that handler until its pointer is
 * released. Some tests call the router directly, others go through Input, where the router has to
 * run before the frame's end clears the edges. Reactions are read from calls() or from the
 * handlers' own state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui_fixture.h"

namespace {

using eng::Vec2;

using Routing = UiFixture;

// click_object() returns the object that took the click. Arguments given to bind() are fixed at
// that moment and passed on at each click, here an int, a string and none.
TEST_F(Routing, ClickRunsTheButtonsBindingsInOrderWithTheirArguments) {
  eng::Button& play =
      make_button("play", canvas, {bind("take_int", 7), bind("take_string", std::string("go")), bind("hit")});
  eng::Ref<eng::GameObject> got = events.click_object(play.game_object());
  EXPECT_EQ(got.get(), &play.game_object());
  EXPECT_EQ(calls(), (std::vector<std::string>{"int 7", "string go", "hit"}));
  EXPECT_FALSE(play.is_pressed());
}

// The buttons are 600 apart and do not overlap, so the release lands on another handler and
// neither one clicks. The pressed button is still told about the release; without that it would
// stay pressed.
TEST_F(Routing, ClickNeedsDownAndUpOnTheSameHandler) {
  eng::Button& left = make_button("left", canvas, {bind("take_int", 1)}, {-300, 0});
  eng::Button& right = make_button("right", canvas, {bind("take_int", 2)}, {300, 0});
  events.down_object(left.game_object());
  EXPECT_TRUE(left.is_pressed());
  events.up_object(right.game_object());
  EXPECT_FALSE(left.is_pressed()) << "the release reaches the pressed button wherever the pointer is";
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(events.click_at({10, 10}).get() == nullptr) << "empty space hits nothing";
}

// A button `target` over a button `below` (same place, earlier sibling). Each case
// changes something about `target`; the expectation says who reacts to a click.
struct BlockCase {
  const char* name;
  // Runs after both buttons exist, so it can change target's object, its picture or its button
  // separately.
  std::function<void(eng::Button& target, eng::GameObject& canvas)> setup;
  bool target_reacts;
  bool below_reacts;
};

// Two outcomes recur. When the picture itself cannot be hit, the click goes on to below. When the
// picture can be hit but the button will not react, the click stops there and nobody reacts.
const BlockCase kBlockCases[] = {
    {"plain", [](eng::Button&, eng::GameObject&) {}, true, false},
    {"inactive object lets the click through",
     [](eng::Button& t, eng::GameObject&) { t.game_object().set_active(false); }, false, true},
    {"disabled picture lets the click through",
     [](eng::Button& t, eng::GameObject&) { t.game_object().get<eng::Image>()->set_enabled(false); }, false, true},
    {"picture that is no raycast target lets the click through",
     [](eng::Button& t, eng::GameObject&) { t.game_object().get<eng::Image>()->raycast_target = false; }, false, true},
    {"non-interactable button swallows it", [](eng::Button& t, eng::GameObject&) { t.interactable = false; }, false,
     false},
    {"disabled button component: the picture still covers",
     [](eng::Button& t, eng::GameObject&) { t.set_enabled(false); }, false, false},
    {"canvas group not interactable swallows it",
     [](eng::Button& t, eng::GameObject&) { t.game_object().add<eng::CanvasGroup>().interactable = false; }, false,
     false},
    {"canvas group not blocking raycasts lets it through",
     [](eng::Button& t, eng::GameObject&) { t.game_object().add<eng::CanvasGroup>().blocks_raycasts = false; }, false,
     true},
    {"disabled canvas group has no effect",
     [](eng::Button& t, eng::GameObject&) {
       // Were the group enabled, this would swallow the click as in the earlier case; disabling it
       // must undo that entirely.
       auto& g = t.game_object().add<eng::CanvasGroup>();
       g.interactable = false;
       g.set_enabled(false);
     },
     true, false},
};

class BlockTable : public UiFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTable, WhoReactsToAClick) {
  const BlockCase& c = GetParam();
  make_button("below", canvas, {bind("take_string", std::string("below"))});
  eng::Button& target = make_button("target", canvas, {bind("take_string", std::string("target"))});
  c.setup(target, canvas);
  // Both buttons have the same rect, so this point lies on below as well, and it can be computed
  // even when setup has made target inactive.
  Vec2 centre = eng::screen_rect_of(target.game_object()).center();
  events.click_at(centre);
  // Built up from the two flags; when neither is set the list stays empty, which is how a
  // swallowed click looks.
  std::vector<std::string> expected;
  if (c.target_reacts) expected.push_back("string target");
  if (c.below_reacts) expected.push_back("string below");
  EXPECT_EQ(calls(), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ui, BlockTable, ::testing::ValuesIn(kBlockCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    // Case names are whole phrases, while test names allow letters, digits and underscores only.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST_F(Routing, ClickingACoveredButtonReachesTheOneOnTop) {
  eng::Button& covered = make_button("covered", canvas, {bind("take_string", std::string("covered"))});
  make_button("on_top", canvas, {bind("take_string", std::string("on_top"))}, {50, 0});
  eng::Ref<eng::GameObject> got = events.click_object(covered.game_object());
  EXPECT_EQ(got->name(), "on_top");
  EXPECT_EQ(calls(), (std::vector<std::string>{"string on_top"}));
  // Where only the covered one is, it still works.
  events.click_at({870, 540});
  EXPECT_EQ(calls().back(), "string covered");
}

TEST_F(Routing, ChildrenAreOverParentsAndLabelsDoNotCatchThePointer) {
  eng::Button& panel_button = make_button("panel", canvas, {bind("take_string", std::string("panel"))});
  eng::GameObject& label = eng::create_ui_object(world, "label", &panel_button.game_object());
  eng::rect_of(label)->stretch_to_parent();
  label.add<eng::Text>("Play");
  events.click_object(panel_button.game_object());
  EXPECT_EQ(calls(), (std::vector<std::string>{"string panel"})) << "the label passes the click to its button";

  // A 50x50 child in the middle covers the panel's centre, so the same click now goes to the
  // child, and the panel's own button does not run as well.
  eng::GameObject& inner = make_element("inner", panel_button.game_object(), {}, {50, 50});
  inner.add<eng::Button>().on_click = {bind("take_string", std::string("inner"))};
  events.click_object(panel_button.game_object());
  EXPECT_EQ(calls().back(), "string inner");

  // A plain picture under the button passes the event up to it.
  eng::GameObject& icon = make_element("icon", panel_button.game_object(), {80, 0}, {20, 20});
  // The icon's centre is at x 1040, clear of inner, which ends at 985. The icon has no button, so
  // its parent handles the click.
  events.click_object(icon);
  EXPECT_EQ(calls().back(), "string panel");
}

// The overlay is created first and would lie lowest by creation order, so its win can only come
// from sort order 10. Disabling its canvas takes its button out of reach and the next canvas down
// gets the click.
TEST_F(Routing, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  eng::GameObject& overlay = make_canvas("Overlay", 10);
  eng::GameObject& hud = make_canvas("Hud", 5);
  make_button("overlay_btn", overlay, {bind("take_string", std::string("overlay"))});
  make_button("hud_btn", hud, {bind("take_string", std::string("hud"))});
  make_button("base_btn", canvas, {bind("take_string", std::string("base"))});
  events.click_at({960, 540});
  EXPECT_EQ(calls(), (std::vector<std::string>{"string overlay"}));
  overlay.get<eng::Canvas>()->set_enabled(false);
  events.click_at({960, 540});
  EXPECT_EQ(calls().back(), "string hud");
}

// A filter on the element's own object can turn down a hit at a given place, in screen pixels; 960
// is the middle of the default screen.
class RefuseLeftHalf : public eng::Component, public eng::UiRaycastFilter {
  KB_COMPONENT(RefuseLeftHalf)
 public:
  bool is_raycast_location_valid(Vec2 p) const override { return p.x >= 960; }
};

// At x 900 the top button refuses the hit and the search goes on to the one below; at x 1000 it
// accepts. Refusing is therefore not the same as swallowing.
TEST_F(Routing, RaycastFilterRefusesHitsWhereItSays) {
  make_button("below", canvas, {bind("take_string", std::string("below"))});
  eng::Button& top = make_button("top", canvas, {bind("take_string", std::string("top"))});
  top.game_object().add<RefuseLeftHalf>();
  events.click_at({900, 540});
  events.click_at({1000, 540});
  EXPECT_EQ(calls(), (std::vector<std::string>{"string below", "string top"}));
}

// Each finger has its own id, and the router remembers which handler each id pressed. That is why
// two pedals can be held at once and let go separately.
TEST_F(Routing, PointerHandlersHoldPerTouchIdThroughInput) {
  // Throttle on the right, brake on the left, pressed by two fingers at once.
  eng::GameObject& throttle_obj = make_element("throttle", canvas, {600, 0});
  eng::GameObject& brake_obj = make_element("brake", canvas, {-600, 0});
  Pedal& throttle = throttle_obj.add<Pedal>();
  Pedal& brake = brake_obj.add<Pedal>();
  eng::Input& in = eng::Input::instance();
  Vec2 at_throttle = eng::screen_rect_of(throttle_obj).center();
  Vec2 at_brake = eng::screen_rect_of(brake_obj).center();

  in.begin_touch(0, at_throttle);
  // Must come before end_frame(), which turns a new touch stationary and removes an ended one; in
  // the other order the router would miss the press or the release.
  events.process_input();
  in.end_frame();
  in.begin_touch(1, at_brake);
  events.process_input();
  in.end_frame();
  EXPECT_TRUE(throttle.held);
  EXPECT_TRUE(brake.held);
  EXPECT_EQ(throttle.pointer, 0);
  EXPECT_EQ(brake.pointer, 1);
  EXPECT_EQ(events.held_handlers().size(), 2u);

  // The pedal spans x 1460..1660 and the finger goes to 1960. The move still counts as a drag on
  // the pedal, because the touch belongs to it since the press.
  in.move_touch(0, at_throttle + Vec2{400, 0});  // the finger slides off the pedal
  events.process_input();
  in.end_frame();
  EXPECT_EQ(throttle.drags, 1);
  EXPECT_TRUE(throttle.held);

  in.end_touch(0, at_throttle + Vec2{400, 0});
  events.process_input();
  in.end_frame();
  EXPECT_FALSE(throttle.held) << "lifting off the pedal still releases it";
  EXPECT_TRUE(brake.held);
  // Letting go of one touch must not disturb the other: the brake's entry stays until its own
  // touch ends.
  EXPECT_TRUE(events.is_held(brake));
  EXPECT_FALSE(events.is_held(throttle));

  // A canceled touch releases its handler just as a lifted finger does, so no pedal is left held.
  in.cancel_touch(1);
  events.process_input();
  in.end_frame();
  EXPECT_FALSE(brake.held);
  EXPECT_TRUE(events.held_handlers().empty());
}

TEST_F(Routing, MouseAndTapsFromInputClickButtonsEachFrame) {
  eng::Button& b = make_button("b", canvas, {bind("hit")});
  events.attach_to_frame();
  eng::Input& in = eng::Input::instance();
  // Both the router and Input are attached to the same world, so a single tick() handles the input
  // and then clears its edges. No test code calls process_input() or end_frame() here.
  in.attach_to_frame(world);
  Vec2 centre = eng::screen_rect_of(b.game_object()).center();

  in.set_pointer_position(centre);
  in.set_button(eng::PointerButton::left, true);
  // The press alone holds the button; the click is counted in the tick that sees the release.
  world.tick(0.016);
  EXPECT_TRUE(b.is_pressed());
  EXPECT_TRUE(calls().empty());
  in.set_button(eng::PointerButton::left, false);
  world.tick(0.016);
  EXPECT_EQ(calls().size(), 1u);

  // The router sees this touch for the first time when it has already ended, so it has to press
  // and release in one go for the click to count.
  in.begin_touch(5, centre);  // a tap that begins and ends within one frame
  in.end_touch(5, centre);
  world.tick(0.016);
  EXPECT_EQ(calls().size(), 2u);
  world.tick(0.016);
  EXPECT_EQ(calls().size(), 2u) << "a tap is not repeated on later frames";
}

// attached() gives the latest router that was attached. When that one is destroyed the result is
// null; it does not fall back to the earlier one, so events has to attach again.
TEST_F(Routing, AttachingMakesTheRouterTheFrameLoopsUntilItGoes) {
  EXPECT_EQ(eng::UiEvents::attached(), nullptr);
  events.attach_to_frame();
  EXPECT_EQ(eng::UiEvents::attached(), &events);
  {
    eng::UiEvents second{world};
    second.attach_to_frame();
    EXPECT_EQ(eng::UiEvents::attached(), &second) << "the latest router to attach is the frame loop's";
  }
  EXPECT_EQ(eng::UiEvents::attached(), nullptr) << "a destroyed router is never handed out";

  // A press through the attached router is the same press the frame loop's input releases.
  events.attach_to_frame();
  ASSERT_EQ(eng::UiEvents::attached(), &events);
  eng::Button& b = make_button("b", canvas, {bind("hit")});
  eng::Input& in = eng::Input::instance();
  in.attach_to_frame(world);
  Vec2 centre = eng::screen_rect_of(b.game_object()).center();
  // Pressed directly on the router, before Input knows of any button.
  eng::UiEvents::attached()->pointer_down(centre);
  in.set_pointer_position(centre);
  in.set_button(eng::PointerButton::left, true);
  // Drops the press edge, so the frame loop never sees a second press, while Input still counts
  // the button as held. The next change is then a real release.
  in.end_frame();
  in.set_button(eng::PointerButton::left, false);
  world.tick(0.016);
  EXPECT_FALSE(b.is_pressed());
  // Exactly one click: the frame loop's release must find the handler that the direct press left
  // held.
  EXPECT_EQ(calls(), (std::vector<std::string>{"hit"}));
}

}  // namespace
