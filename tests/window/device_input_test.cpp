// SDL events pushed into the real queue and pumped through DeviceInput, as a
// player's mouse, fingers and keys would arrive.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"
#include "engine/window/device_input.h"
#include "engine/window/window.h"

namespace {

// Pushes events into SDL's own queue and checks what comes out at the far end: button clicks,
// edited text, axes, touches, focus changes and window requests. A frame pumps the queue through
// DeviceInput into Input, then ticks the world so that UiEvents and the UI act on it. The window
// is shared by the whole suite and Input by the whole process, while the world, the UI events and
// the device pump are rebuilt for each test. Checks that must read the input before its frame ends
// pump by hand, without the tick.
class ClickCounter : public eng::Component {
  KB_COMPONENT(ClickCounter)
 public:
  // The click test's bind looks the operation up by this string, so the two must change together.
  static void register_operations(eng::OperationTable& ops) { ops.add("count", &ClickCounter::count); }
  void count() { ++clicks; }
  int clicks = 0;
};

class DeviceInputTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;

  // If the window cannot be opened, window_ stays null, which SetUp checks before a test body uses
  // it.
  static void SetUpTestSuite() {
    eng::WindowSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.hidden = true;
    std::string error;
    window_ = eng::Window::open(s, &error);
    ASSERT_TRUE(window_) << error;
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(window_);
    input().reset();
    // The queue outlives a test: events left by the one before, or by the opening of the window,
    // would otherwise arrive in this test's first pump.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    world_ = std::make_unique<eng::World>();
    input().attach_to_frame(*world_);
    ui_ = std::make_unique<eng::UiEvents>(*world_);
    ui_->attach_to_frame();
    devices_ = std::make_unique<eng::DeviceInput>();
  }
  void TearDown() override {
    // Taken down in the reverse of the order they were built: UiEvents holds on to the world it
    // was given, so it goes first.
    devices_.reset();
    ui_.reset();
    world_.reset();
    input().reset();
  }

  static eng::Input& input() { return eng::Input::instance(); }

  // One frame as the game runs it: events, then the world's tick.
  eng::WindowEvents frame() {
    // The frame is opened before the pump delivers into it, and the tick comes last so that the UI
    // sees this frame's events and not the previous one's.
    input().begin_frame();
    eng::WindowEvents e = devices_->pump(*window_);
    world_->tick(1.0 / 60);
    return e;
  }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A failed
  // assertion leaves this helper, not the test that called it.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Window coordinates run from the top-left.
  static void push_mouse_button(Uint32 type, eng::Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID here; 0 stands for a
    // real mouse.
    e.button.which = 0;
    e.button.x = static_cast<int>(pixel.x);
    // Callers give y from the bottom, as screen_rect_of does: 355 becomes 5, just under the
    // window's top edge.
    e.button.y = kHeight - static_cast<int>(pixel.y);
    push(e);
  }
  // The key is named by its symbol alone; scancode, modifiers and repeat stay zero, so this is a
  // plain first press or release.
  static void push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  // A whole stroke, down and up, queued for the same pass with the modifier on both events.
  static void push_key_with(SDL_Keycode key, Uint16 mod) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      push(e);
    }
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a small fixed buffer; longer text is cut to fit and still ends in a null.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text);
    push(e);
  }
  // SDL gives finger positions as fractions of the window from its top-left, so y = 0.75 is 90
  // pixels above the bottom of a 360-pixel window.
  static void push_finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  static void push_window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    push(e);
  }

  static std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<eng::UiEvents> ui_;
  std::unique_ptr<eng::DeviceInput> devices_;
};

std::unique_ptr<eng::Window> DeviceInputTest::window_;

TEST_F(DeviceInputTest, MouseClickAtAButtonsPixelsRunsItsBoundOperationOnce) {
  eng::GameObject& canvas = eng::ui::canvas(*world_);
  auto& counter = world_->create("menu").add<ClickCounter>();
  eng::Button& garage =
      eng::ui::button(canvas, "garage_btn", "GARAGE", eng::ui::Anchors::bottom_right(), {-160, 90}, {260, 110});
  eng::ui::bind(garage, counter.game_object(), "ClickCounter", "count");
  // The pump gives Input the window's drawable size, so a frame must run before the button's
  // rectangle is read in pixels.
  frame();
  eng::Vec2 centre = eng::screen_rect_of(garage.game_object()).center();

  // Press and release go into separate frames so that the state between them can be seen: pressed,
  // but not yet counted as a click.
  push_mouse_button(SDL_MOUSEBUTTONDOWN, centre);
  frame();
  EXPECT_TRUE(garage.is_pressed());
  EXPECT_EQ(counter.clicks, 0);
  push_mouse_button(SDL_MOUSEBUTTONUP, centre);
  frame();
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_FALSE(garage.is_pressed());

  // A click away from the button (the top-left corner) does nothing.
  push_mouse_button(SDL_MOUSEBUTTONDOWN, {5, kHeight - 5});
  push_mouse_button(SDL_MOUSEBUTTONUP, {5, kHeight - 5});
  frame();
  frame();
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(DeviceInputTest, ArrowsAndWasdDriveTheKeyAxesAndNamedKeysAreHeld) {
  // Both key sets feed the same axes. Each key is released before the next goes down, so no two
  // add up or cancel.
  const struct {
    SDL_Keycode key;
    const char* axis;
    float value;
  } cases[] = {
      {SDLK_LEFT, "Key Steer", -1}, {SDLK_d, "Key Steer", 1}, {SDLK_UP, "Vertical", 1}, {SDLK_s, "Vertical", -1}};
  for (const auto& c : cases) {
    push_key(c.key, true);
    frame();
    EXPECT_EQ(input().axis(c.axis), c.value) << SDL_GetKeyName(c.key);
    push_key(c.key, false);
    frame();
    EXPECT_EQ(input().axis(c.axis), 0) << SDL_GetKeyName(c.key);
  }
  push_key(SDLK_ESCAPE, true);
  push_key(SDLK_SPACE, true);
  input().begin_frame();
  devices_->pump(*window_);
  EXPECT_TRUE(input().key_pressed("Escape"));
  EXPECT_TRUE(input().key_held("Space"));
}

TEST_F(DeviceInputTest, TypingGoesToTheClickedFieldAndNotToTheHeldKeys) {
  eng::GameObject& canvas = eng::ui::canvas(*world_);
  eng::GameObject& box =
      eng::ui::image(canvas, "name_field", eng::ui::Anchors::center(), {}, {400, 80}, eng::Color::white())
          .game_object();
  eng::InputField& field = box.add<eng::InputField>();
  field.character_limit = 16;
  devices_->set_clipboard([] { return std::string(" Lovelace of the Analytical Engine"); });
  frame();
  frame();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field is edited: no text input, no input method";
  // Typed while nothing is edited; had it been kept, it would show in the field's text below.
  push_text("lost");
  frame();

  const eng::Vec2 centre = eng::screen_rect_of(box).center();
  push_mouse_button(SDL_MOUSEBUTTONDOWN, centre);
  push_mouse_button(SDL_MOUSEBUTTONUP, centre);
  frame();
  ASSERT_TRUE(field.is_editing());
  // The click starts the edit during the tick, after that frame's pump, so the next pump is the
  // first that can turn text input on.
  frame();
  EXPECT_TRUE(SDL_IsTextInputActive());
  push_key(SDLK_a, true);  // a key that types: its text comes as text input
  push_text("Adx");
  push_key(SDLK_a, false);
  // One pass must keep the queue's order: "Adx" loses its x, "a" makes "Ada", and the paste adds
  // 13 characters, " Lovelace of ", to reach 16.
  push_key_with(SDLK_BACKSPACE, KMOD_NONE);
  push_text("a");
  push_key_with(SDLK_v, KMOD_LCTRL);
  frame();
  EXPECT_EQ(field.text(), "Ada Lovelace of ") << "the paste stops at the 16-letter limit";
  EXPECT_FALSE(input().key_pressed("A")) << "typing an A does not steer";
  EXPECT_EQ(input().axis("Key Steer"), 0);
  // Home puts the caret before the first letter, so Delete takes the "A".
  push_key_with(SDLK_HOME, KMOD_NONE);
  push_key_with(SDLK_DELETE, KMOD_NONE);
  push_key_with(SDLK_RETURN, KMOD_NONE);
  frame();
  EXPECT_EQ(field.text(), "da Lovelace of ");
  EXPECT_FALSE(field.is_editing()) << "Enter ends the edit";
  frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  push_key(SDLK_a, true);
  frame();
  EXPECT_TRUE(input().key_held("A")) << "with no field edited, keys are keys again";
  EXPECT_EQ(input().axis("Key Steer"), -1);
  push_key(SDLK_a, false);
  frame();
}

TEST_F(DeviceInputTest, F11AndF3AreReportedToTheFrontEndAndWindowCloseQuits) {
  push_key(SDLK_F11, true);
  push_key(SDLK_F3, true);
  eng::WindowEvents e = frame();
  EXPECT_TRUE(e.toggle_fullscreen);
  EXPECT_TRUE(e.toggle_overlay);
  EXPECT_FALSE(e.quit);
  push_window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(frame().quit);
}

TEST_F(DeviceInputTest, FingersAreSeparateTouchesInPixelsFromTheBottomLeft) {
  push_finger(SDL_FINGERDOWN, 101, 0.25f, 0.75f);
  push_finger(SDL_FINGERDOWN, 202, 0.75f, 0.25f);
  input().begin_frame();
  devices_->pump(*window_);
  ASSERT_EQ(input().touch_count(), 2);
  const eng::Touch* first = input().find_touch(0);
  const eng::Touch* second = input().find_touch(1);
  ASSERT_TRUE(first && second);
  EXPECT_NEAR(first->position.x, kWidth * 0.25f, 0.5f);
  EXPECT_NEAR(first->position.y, kHeight * 0.25f, 0.5f);
  EXPECT_NEAR(second->position.y, kHeight * 0.75f, 0.5f);
  input().end_frame();

  // The first finger lifts; a new finger takes its id again.
  push_finger(SDL_FINGERUP, 101, 0.25f, 0.75f);
  input().begin_frame();
  devices_->pump(*window_);
  // A lifted finger can still be found in the frame it ends.
  EXPECT_EQ(input().find_touch(0)->phase, eng::TouchPhase::ended);
  // Ending the frame drops the lifted touch and frees id 0, which the finger pushed next then
  // takes.
  input().end_frame();
  push_finger(SDL_FINGERDOWN, 303, 0.5f, 0.5f);
  input().begin_frame();
  devices_->pump(*window_);
  EXPECT_EQ(input().touch_count(), 2);
  EXPECT_EQ(input().find_touch(0)->phase, eng::TouchPhase::began);
  // The second finger has sent nothing since it went down, so it is still held and counts as
  // stationary.
  EXPECT_EQ(input().find_touch(1)->phase, eng::TouchPhase::stationary);
}

// The sink hears the last focus change of each pass, and nothing in a pass
// without one.
TEST_F(DeviceInputTest, FocusChangesReachTheFocusSink) {
  struct RecordingSink : eng::FocusSink {
    void window_focus_changed(bool has_focus) override { changes.push_back(has_focus); }
    std::vector<bool> changes;
  } sink;
  devices_->set_focus_sink(&sink);
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  eng::WindowEvents e = frame();
  ASSERT_TRUE(e.focus.has_value());
  EXPECT_FALSE(*e.focus);
  frame();
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
  frame();
  // Three passes leave two entries: lost gives false, the empty pass nothing, and lost then gained
  // only true.
  EXPECT_EQ(sink.changes, (std::vector<bool>{false, true}));
  // The sink dies with this function while devices_ lives until TearDown, so the pointer is taken
  // back first.
  devices_->set_focus_sink(nullptr);
}

TEST_F(DeviceInputTest, ScreenSizeIsTheDrawableSize) {
  // Starts from a wrong size, so the right one can only have come from the frame.
  input().set_screen_size(1, 1);
  frame();
  EXPECT_EQ(input().screen_size(), (eng::Vec2{kWidth, kHeight}));
}

}  // namespace
