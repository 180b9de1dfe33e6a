// A game controller driven through SDL's virtual joystick, as a player's pad
// would arrive: plugged in, triggers, stick and buttons, pulled out.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/vehicle/player_car_input.h"
#include "engine/vehicle/touch_controls.h"
#include "engine/window/device_input.h"
#include "engine/window/window.h"

namespace {

// A pad of the standard layout: axis and button numbers are SDL's controller
// axes and buttons.
class VirtualPad {
 public:
  // Attaching yields a device index, negative on failure, and opening that index yields the handle
  // used to set axes and buttons. If either step fails the handle stays null, which the fixture
  // detects through plugged().
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Kerbside test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_) return;
    // Raw 0 is halfway along a trigger's range, so both triggers are put at their released end
    // before any frame reads them.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  }
  ~VirtualPad() { unplug(); }
  bool plugged() const { return joystick_ != nullptr; }

  // -1..1 for sticks, 0..1 for triggers. A trigger is a full-range axis on
  // the wire (-32768 released, 32767 fully pulled), as SDL's mapping expects.
  void axis(SDL_GameControllerAxis a, float value) {
    const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger at 1 gives 65535 - 32768 = 32767, and at 0.5 gives -0.5, cut to 0 by the cast. A
    // stick at -1 gives -32767, so both directions have the same reach.
    const float raw = trigger ? value * 65535.0f - 32768.0f : value * 32767.0f;
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(raw));
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
  }
  // The handle is closed before its device is detached. Clearing it makes a second call do
  // nothing, which the destructor relies on when a test has already pulled the pad out.
  void unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The hidden test window never has the keyboard focus, and SDL drops pad
    // input for an unfocused application unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    eng::WindowSettings s;
    s.width = 320;
    s.height = 180;
    s.hidden = true;
    std::string error;
    window_ = eng::Window::open(s, &error);
    ASSERT_TRUE(window_) << error;
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(window_);
    input().reset();
    eng::VehicleTouchControls::canset = true;
    devices_ = std::make_unique<eng::DeviceInput>();
    pad_ = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad_->plugged()) << SDL_GetError();
    // The pad is attached after the device object exists and is opened when a frame is pumped, so
    // one frame has to run before the controllers are counted.
    frame();
    ASSERT_EQ(devices_->controller_count(), 1) << "the plugged-in pad was not opened as a game controller";
  }
  void TearDown() override {
    pad_.reset();
    // Pumped once more after the pad is gone, so its removal is handled while the device object is
    // still there to hear it.
    frame();
    devices_.reset();
    input().reset();
  }

  static eng::Input& input() { return eng::Input::instance(); }
  // One frame of the front end: events in, then what the car would read.
  eng::DriverInput frame() {
    input().begin_frame();
    devices_->pump(*window_);
    eng::DriverInput record = eng::PlayerCarInput::read_sources();
    // Copied before the frame is closed, so a test can check the keys after this method has
    // returned.
    frame_keys_ = {input().key_held("Space"), input().key_pressed("Escape"), input().key_held("Escape")};
    input().end_frame();
    return record;
  }

  // The keys that pad buttons stand in for: A holds Space, and B or Back acts as Escape.
  struct Keys {
    bool handbrake_key = false, back_pressed = false, back_held = false;
  };
  static std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::DeviceInput> devices_;
  std::unique_ptr<VirtualPad> pad_;
  Keys frame_keys_;
};

std::unique_ptr<eng::Window> GamepadTest::window_;

// What the pad does, and what the car's input record and the keys read after.
struct PadCase {
  // Becomes part of the generated test's name, so it must be unique in the list and use only
  // characters that are valid in an identifier.
  const char* name;
  std::function<void(VirtualPad&)> act;
  float throttle, brake, steer, handbrake;
  bool back_pressed;
};

// Adding the parameter interface to the existing fixture lets every case reuse its hidden window
// and freshly plugged-in pad.
class GamepadCaseTest : public GamepadTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(GamepadCaseTest, DrivesTheCarsInputRecordAsTheKeyboardWould) {
  const PadCase& c = GetParam();
  // This changes only the virtual device's state; the input record follows when the next line
  // pumps a frame.
  c.act(*pad_);
  eng::DriverInput record = frame();
  // The analogue values pass through 16-bit integers on the way, hence the tolerance. The
  // handbrake comes from a button and is compared exactly.
  EXPECT_NEAR(record.throttle, c.throttle, 0.01f);
  EXPECT_NEAR(record.brake, c.brake, 0.01f);
  EXPECT_NEAR(record.steer, c.steer, 0.01f);
  EXPECT_EQ(record.handbrake, c.handbrake);
  EXPECT_EQ(frame_keys_.back_pressed, c.back_pressed);
}

using A = SDL_GameControllerAxis;
using B = SDL_GameControllerButton;

// The cases run from an untouched pad through single controls, expecting the other values to stay
// at zero. In the dead-zone case the stick is at 0.1, sent as raw 3276, and must read as exactly
// straight within the test's tolerance.
INSTANTIATE_TEST_SUITE_P(
    Pad, GamepadCaseTest,
    ::testing::Values(
        PadCase{"NothingTouched", [](VirtualPad&) {}, 0, 0, 0, 0, false},
        PadCase{"RightTriggerIsThrottle", [](VirtualPad& p) { p.axis(A::SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1); }, 1, 0,
                0, 0, false},
        PadCase{"HalfRightTrigger", [](VirtualPad& p) { p.axis(A::SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f); }, 0.5f, 0,
                0, 0, false},
        PadCase{"LeftTriggerIsBrake", [](VirtualPad& p) { p.axis(A::SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1); }, 0, 1, 0, 0,
                false},
        PadCase{"LeftStickSteersLeft", [](VirtualPad& p) { p.axis(A::SDL_CONTROLLER_AXIS_LEFTX, -1); }, 0, 0, -1, 0,
                false},
        PadCase{"StickInsideTheDeadZoneIsStraight", [](VirtualPad& p) { p.axis(A::SDL_CONTROLLER_AXIS_LEFTX, 0.1f); },
                0, 0, 0, 0, false},
        PadCase{"AIsTheHandbrake", [](VirtualPad& p) { p.button(B::SDL_CONTROLLER_BUTTON_A, true); }, 0, 0, 0, 1,
                false},
        PadCase{"BIsTheBackKey", [](VirtualPad& p) { p.button(B::SDL_CONTROLLER_BUTTON_B, true); }, 0, 0, 0, 0, true},
        PadCase{"BackIsTheBackKey", [](VirtualPad& p) { p.button(B::SDL_CONTROLLER_BUTTON_BACK, true); }, 0, 0, 0, 0,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadTest, PulledOutMidDriveTheCarsInputReturnsToNeutral) {
  pad_->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
  pad_->button(SDL_CONTROLLER_BUTTON_A, true);
  pad_->button(SDL_CONTROLLER_BUTTON_B, true);
  eng::DriverInput driving = frame();
  // These assertions prove that the controls were really engaged; otherwise the zeros checked
  // after unplugging would show nothing.
  ASSERT_EQ(driving.throttle, 1);
  ASSERT_EQ(driving.handbrake, 1);
  ASSERT_TRUE(frame_keys_.back_held);

  // The pad goes while trigger, stick and buttons are still held, and the test sends no releases.
  // The return to neutral has to come from handling the removal.
  pad_->unplug();
  eng::DriverInput after = frame();
  EXPECT_EQ(devices_->controller_count(), 0);
  EXPECT_EQ(after.throttle, 0) << "stuck on the throttle";
  EXPECT_EQ(after.steer, 0);
  EXPECT_EQ(after.handbrake, 0) << "stuck on the handbrake";
  EXPECT_FALSE(frame_keys_.back_held);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 0);
}

TEST_F(GamepadTest, PluggedInMidDriveItJoinsAndTheKeyboardStillWins) {
  // The fixture has already plugged a pad in, so it is removed and a frame pumped to start from
  // the keyboard alone.
  pad_->unplug();
  frame();
  SDL_Event up{};
  up.type = SDL_KEYDOWN;
  up.key.keysym.sym = SDLK_UP;
  up.key.state = SDL_PRESSED;
  SDL_PushEvent(&up);
  // No key-up has been queued, so the key stays held in the frames that follow.
  EXPECT_EQ(frame().throttle, 1);

  // The assignment destroys the old pad object after the new one is attached; already unplugged,
  // the old one has nothing left to detach.
  pad_ = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad_->plugged()) << SDL_GetError();
  pad_->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
  eng::DriverInput both = frame();
  EXPECT_EQ(devices_->controller_count(), 1);
  // Full brake on the pad against the held forward key gives throttle 1 and brake 0: the key
  // replaces the pad's value and the two are not summed to zero.
  EXPECT_EQ(both.throttle, 1) << "the held key wins over the pad";
  EXPECT_EQ(both.brake, 0);

  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  SDL_PushEvent(&up);
  eng::DriverInput pad_only = frame();
  EXPECT_EQ(pad_only.throttle, 0);
  // The trigger has not moved since it was pulled, so the pad's held value must take over as soon
  // as the key is released, without a new trigger movement.
  EXPECT_NEAR(pad_only.brake, 1, 0.01f);
}

}  // namespace
