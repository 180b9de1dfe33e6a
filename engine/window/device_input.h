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
//               handbrake, "Left", "A", "F3"...); arrows and WASD drive the
//               "Horizontal" and "Vertical" axes;
//   controller  SDL's game-controller mapping: left stick x steers
//               ("Horizontal"), right trigger minus left trigger is "Vertical"
//               (throttle / brake), A holds "Space", B and Back press "Escape",
//               the right stick tilts the device (Input::acceleration, in g).
//               The keyboard wins over the controller while a key is held.
// Positions are drawable pixels with the origin at the bottom-left, as Input
// wants; the screen size is the drawable size.
#include <SDL.h>

#include <map>
#include <optional>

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
  // pass's last focus change. Call after Input::begin_frame().
  WindowEvents pump(const Window& window);
  // The sink must outlive this DeviceInput (or be unset first); null: none.
  void set_focus_sink(FocusSink* sink) { focus_sink_ = sink; }
  // One event; pump() calls this for each. `window` maps the coordinates.
  void handle(const SDL_Event& event, const Window& window, WindowEvents& out);
  void update_axes();
  int controller_count() const { return static_cast<int>(controllers_.size()); }

 private:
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
};

}  // namespace eng
