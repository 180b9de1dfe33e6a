#pragma once
// The input devices of a windowed run, fed into eng::Input once a frame:
//
//   mouse       the pointer ("Mouse X"/"Mouse Y" follow it) and its buttons; the
//               UI routes the left button exactly as a single touch (pointer
//               id UiEvents::kMousePointer), so held pedals, the dragged wheel
//               and the held camera button all work with a mouse. The mouse is
//               not also added as an Input touch: the UI would count it twice;
//   touch       SDL finger events as real multi-touch, ids 0, 1, ... reused
//               once lifted;
//   keyboard    keys by SDL's name ("Escape" is the back key, "Space" the
//               handbrake, "Left", "A", "F3"...); Up/Down and W/S drive the
//               "Vertical" axis, Left/Right and A/D the "Key Steer" axis (-1, 0
//               or 1: what the keys ask for; the car eases its steering towards
//               it, key_steering.h);
//   text        while the UI edits a field (Input::text_input_wanted) SDL's
//               text input is on: typed text, the input method's composition,
//               Backspace, Delete, Left, Right, Home, End, Enter and Tab (key
//               repeats included) and Ctrl+V's clipboard text go to Input's
//               text entries, and the keys that type or edit are not also
//               held keys (typing "wasd" into a name neither steers nor drives);
//   controller  SDL's game-controller mapping: left stick x steers
//               ("Horizontal"), right trigger minus left trigger is "Vertical"
//               (throttle / brake), A holds "Space", B and Back press "Escape",
//               the right stick tilts the device (Input::acceleration, in g).
//               A held arrow or WASD key wins over the stick or triggers.
//
// A DeviceInput made without a window (a headless run, a test) takes its
// events from post() instead of SDL's queue, and maps coordinates as if the
// window were the size of Input's screen; a windowed one's post() pushes into
// SDL's queue. Either way the same code turns the events into Input, so the
// harness's clicks, keys and typing take the player's path (attached()).
// Positions are drawable pixels with the origin at the bottom-left, as Input
// wants; the screen size is the drawable size.
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/window/focus_sink.h"
#include "engine/window/window.h"

namespace eng {

// What the front end acts on after a pass over the window's events.
struct WindowEvents {
  bool quit = false;
  bool toggle_fullscreen = false;  // F11
  bool toggle_overlay = false;     // F3
  bool resized = false;
  std::optional<bool> focus;  // the last focus change of the pass
};

class DeviceInput {
 public:
  static constexpr float kStickDeadZone = 0.15f;

  explicit DeviceInput(Input& input = Input::instance()) : input_(&input) {}
  ~DeviceInput();
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  // Drains SDL's event queue into Input, then sets the axes and the tilt from
  // the held keys and the controller, and tells the focus sink (when set) the
  // pass's last focus change. Turns SDL's text input on or off first, as the
  // UI last asked. Call after Input::begin_frame().
  WindowEvents pump(const Window& window);
  // The same without a window: the posted events, then the axes.
  WindowEvents pump();
  // An event as a device would send it: into SDL's queue once a window was
  // pumped, else kept for the next pump().
  void post(const SDL_Event& event);
  // The sink must outlive this DeviceInput (or be unset first); null: none.
  void set_focus_sink(FocusSink* sink) { focus_sink_ = sink; }
  // Where Ctrl+V reads from; SDL's clipboard unless set (tests).
  void set_clipboard(std::function<std::string()> read) { clipboard_ = std::move(read); }
  // One event; pump() calls this for each.
  void handle(const SDL_Event& event, WindowEvents& out);
  void update_axes();
  int controller_count() const { return static_cast<int>(controllers_.size()); }

  // A point of Input's screen (pixels, origin bottom-left) in the window's
  // coordinates, as SDL's mouse events carry it.
  Vec2 to_window(Vec2 pixels) const;

  // The device input the harness sends its events through (the last one to
  // call attach(), until it is destroyed); null when none.
  static DeviceInput* attached() { return attached_; }
  void attach() { attached_ = this; }

 private:
  void set_view(PixelSize window_size, PixelSize drawable_size);
  PixelSize screen_size() const;
  void sync_text_input();
  void handle_posted(WindowEvents& out);
  bool handle_text_key(const SDL_KeyboardEvent& key);
  Vec2 to_pixels(int x, int y) const;
  Vec2 finger_to_pixels(float x, float y) const;
  int touch_id_for(SDL_FingerID finger, bool create);
  void handle_key(const SDL_KeyboardEvent& key, WindowEvents& out);
  void handle_window(const SDL_WindowEvent& event, WindowEvents& out);
  void handle_touch(const SDL_TouchFingerEvent& finger, Uint32 type);
  void handle_controller_button(const SDL_ControllerButtonEvent& button);
  void open_controller(int device_index);
  void close_controller(SDL_JoystickID id);
  float controller_axis(SDL_GameControllerAxis axis) const;

  Input* input_;
  FocusSink* focus_sink_ = nullptr;
  PixelSize window_size_;
  PixelSize drawable_size_;
  std::map<SDL_FingerID, int> touch_ids_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  float written_h_ = 0;  // the axis values this device last wrote
  float written_v_ = 0;
  float written_key_steer_ = 0;
  bool windowed_ = false;
  bool text_input_on_ = false;
  std::vector<SDL_Event> posted_;
  std::function<std::string()> clipboard_;
  static inline DeviceInput* attached_ = nullptr;
};

}  // namespace eng
