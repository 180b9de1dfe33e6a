/*
 * Turns SDL events into calls on one Input object, and returns what the front end must act on
 * itself in a WindowEvents. Both pump() overloads fix the view sizes first, because the coordinate
 * helpers read them, then pass events through handle(), which sends each to a helper by type. Keys
 * and buttons take effect as their events arrive. Stick, trigger and key axes are instead sampled
 * once in update_axes() after the events, so they see the state the pass ended with. Finger ids,
 * open controllers and the last written axis values are kept from one pass to the next.
 */
#include "engine/window/device_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {

// Two keys for the same direction count once and opposite directions cancel: Left with A gives -1,
// Left with D gives 0.
float key_axis(const Input& in, const char* negative_a, const char* negative_b, const char* positive_a,
               const char* positive_b) {
  float v = 0;
  if (in.key_held(negative_a) || in.key_held(negative_b)) v -= 1;
  if (in.key_held(positive_a) || in.key_held(positive_b)) v += 1;
  return v;
}

// Rescales what lies beyond the dead zone so the output starts from 0 at its edge instead of
// jumping: with 0.15, an input of 0.575 gives 0.5 and 1 still gives 1.
float dead_zoned(float v) {
  if (std::fabs(v) < DeviceInput::kStickDeadZone) return 0;
  float sign = v < 0 ? -1.0f : 1.0f;
  return sign * (std::fabs(v) - DeviceInput::kStickDeadZone) / (1 - DeviceInput::kStickDeadZone);
}

std::optional<PointerButton> pointer_button(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return PointerButton::left;
    case SDL_BUTTON_RIGHT: return PointerButton::right;
    case SDL_BUTTON_MIDDLE: return PointerButton::middle;
    default: return std::nullopt;
  }
}

std::optional<TextKey> text_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_BACKSPACE: return TextKey::backspace;
    case SDLK_DELETE: return TextKey::erase_forward;
    case SDLK_LEFT: return TextKey::left;
    case SDLK_RIGHT: return TextKey::right;
    case SDLK_HOME: return TextKey::home;
    case SDLK_END: return TextKey::end;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TextKey::submit;
    case SDLK_TAB: return TextKey::next_field;
    default: return std::nullopt;
  }
}

// Keys whose press types a character (letters, digits, space, punctuation).
bool types_a_character(SDL_Keycode sym) { return sym >= SDLK_SPACE && sym < SDLK_DELETE; }

// SDL hands over an allocated buffer, so the text is copied before SDL_free releases it.
std::string sdl_clipboard() {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace

DeviceInput::~DeviceInput() {
  // Another DeviceInput may have attached since; its registration must survive this one's end.
  if (attached_ == this) attached_ = nullptr;
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void DeviceInput::set_view(PixelSize window_size, PixelSize drawable_size) {
  window_size_ = window_size;
  drawable_size_ = drawable_size;
}

WindowEvents DeviceInput::pump(const Window& window) {
  WindowEvents out;
  // Never set back: from here on post() goes to SDL's queue and to_window() uses the window's
  // sizes.
  windowed_ = true;
  set_view(window.window_size(), window.drawable_size());
  sync_text_input();
  handle_posted(out);  // any posted before the window's first pass
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, out);
  // Read again because a resize among the drained events changes the drawable, and Input must get
  // the size that holds after them.
  drawable_size_ = window.drawable_size();
  input_->set_screen_size(static_cast<float>(drawable_size_.width), static_cast<float>(drawable_size_.height));
  update_axes();
  if (out.focus && focus_sink_) focus_sink_->window_focus_changed(*out.focus);
  return out;
}

PixelSize DeviceInput::screen_size() const {
  const Vec2 screen = input_->screen_size();
  return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

WindowEvents DeviceInput::pump() {
  WindowEvents out;
  set_view(screen_size(), screen_size());
  handle_posted(out);
  update_axes();
  if (out.focus && focus_sink_) focus_sink_->window_focus_changed(*out.focus);
  return out;
}

void DeviceInput::handle_posted(WindowEvents& out) {
  std::vector<SDL_Event> events;
  // The list is emptied before handling, so an event posted by a handler waits for a later pass
  // and cannot invalidate this loop.
  events.swap(posted_);
  for (const SDL_Event& e : events) handle(e, out);
}

void DeviceInput::post(const SDL_Event& event) {
  if (!windowed_) {
    posted_.push_back(event);
    return;
  }
  // SDL_PushEvent wants a non-const pointer and copies what it points to, so a local copy is
  // enough. Only a negative result is an error; 0 means an event filter dropped it.
  SDL_Event copy = event;
  if (SDL_PushEvent(&copy) < 0) log::warning("an input event could not be queued: {}", SDL_GetError());
}

void DeviceInput::sync_text_input() {
  const bool wanted = input_->text_input_wanted();
  // SDL's own state is checked as well as the flag, since SDL may have text input on before this
  // class first asked for anything.
  if (wanted == text_input_on_ && wanted == static_cast<bool>(SDL_IsTextInputActive())) return;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  text_input_on_ = wanted;
}

Vec2 DeviceInput::to_window(Vec2 p) const {
  // Without a window the view is Input's screen, whatever size it has now.
  const PixelSize window = windowed_ ? window_size_ : screen_size();
  const PixelSize drawable = windowed_ ? drawable_size_ : screen_size();
  // An empty drawable would divide by zero, so the scale falls back to 1.
  float sx = drawable.width > 0 ? static_cast<float>(window.width) / drawable.width : 1;
  float sy = drawable.height > 0 ? static_cast<float>(window.height) / drawable.height : 1;
  return {p.x * sx, (static_cast<float>(drawable.height) - p.y) * sy};
}

// The inverse of to_window(): scales window units to pixels and flips y. With an 800x600 window
// and a 1600x1200 drawable, (200, 150) becomes (400, 900).
Vec2 DeviceInput::to_pixels(int x, int y) const {
  float sx = window_size_.width > 0 ? static_cast<float>(drawable_size_.width) / window_size_.width : 1;
  float sy = window_size_.height > 0 ? static_cast<float>(drawable_size_.height) / window_size_.height : 1;
  return {static_cast<float>(x) * sx, static_cast<float>(drawable_size_.height) - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window with y from the top, so only the drawable
// size is needed: (0.25, 0.25) on 1600x1200 is (400, 900).
Vec2 DeviceInput::finger_to_pixels(float x, float y) const {
  return {x * static_cast<float>(drawable_size_.width), (1 - y) * static_cast<float>(drawable_size_.height)};
}

void DeviceInput::handle(const SDL_Event& e, WindowEvents& out) {
  switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_WINDOWEVENT: handle_window(e.window, out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handle_key(e.key, out); break;
    case SDL_TEXTINPUT:
      if (input_->text_input_wanted()) input_->type_text(e.text.text);
      break;
    case SDL_TEXTEDITING:
      if (input_->text_input_wanted()) input_->set_composition(e.edit.text);
      break;
    case SDL_MOUSEMOTION:
      // Mouse events SDL makes up from touches are skipped here and for buttons; the finger events
      // already report those touches.
      if (e.motion.which != SDL_TOUCH_MOUSEID) input_->set_pointer_position(to_pixels(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The position goes in before the button, so a press counts at its own point even when no
      // motion event came first.
      input_->set_pointer_position(to_pixels(e.button.x, e.button.y));
      if (auto b = pointer_button(e.button.button)) input_->set_button(*b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      // Added to the current value, so several wheel events in one pass sum up instead of the last
      // one winning.
      input_->set_axis("Mouse ScrollWheel", input_->axis("Mouse ScrollWheel") + e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handle_touch(e.tfinger, e.type); break;
    // SDL puts a device index in `which` when a controller is added, but a joystick instance id
    // when it is removed.
    case SDL_CONTROLLERDEVICEADDED: open_controller(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close_controller(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: handle_controller_button(e.cbutton); break;
    default: break;
  }
}

void DeviceInput::handle_window(const SDL_WindowEvent& event, WindowEvents& out) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.focus = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.focus = false; break;
    // SDL sends this for size changes made by the program as well as by the user.
    case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
    case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
    default: break;
  }
}

// While a field is edited the key edits it; true when the key was taken so.
bool DeviceInput::handle_text_key(const SDL_KeyboardEvent& key) {
  // Releases are let through even while editing, so a key held since before the field opened does
  // not stay down in Input.
  if (!input_->text_input_wanted() || key.type != SDL_KEYDOWN) return false;
  const SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
    input_->type_text(clipboard_ ? clipboard_() : sdl_clipboard());
    return true;
  }
  if (auto edit = text_key(sym)) {
    input_->press_text_key(*edit);
    return true;
  }
  // Claims the key without typing anything, because the character itself arrives as SDL_TEXTINPUT.
  // With Ctrl or Alt held, the key goes on as an ordinary key.
  return types_a_character(sym) && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT));
}

void DeviceInput::handle_key(const SDL_KeyboardEvent& key, WindowEvents& out) {
  if (handle_text_key(key)) return;
  // Dropped only after the text path had its turn: a held Backspace keeps erasing, while a held
  // F11 toggles once.
  if (key.repeat) return;
  bool down = key.type == SDL_KEYDOWN;
  const char* name = SDL_GetKeyName(key.keysym.sym);
  if (!name || !*name) return;
  input_->set_key(name, down);
  if (down && key.keysym.sym == SDLK_F11) out.toggle_fullscreen = true;
  if (down && key.keysym.sym == SDLK_F3) out.toggle_overlay = true;
}

// Returns the finger's id, or -1 when it has none and `create` is false.
int DeviceInput::touch_id_for(SDL_FingerID finger, bool create) {
  if (auto it = touch_ids_.find(finger); it != touch_ids_.end()) return it->second;
  if (!create) return -1;
  int id = 0;
  // Finds the smallest id not in use: with 0 and 2 still down, the next finger gets 1.
  for (bool taken = true; taken; ++id) {
    taken = std::any_of(touch_ids_.begin(), touch_ids_.end(), [id](const auto& kv) { return kv.second == id; });
    if (!taken) break;
  }
  touch_ids_[finger] = id;
  return id;
}

void DeviceInput::handle_touch(const SDL_TouchFingerEvent& finger, Uint32 type) {
  Vec2 p = finger_to_pixels(finger.x, finger.y);
  if (type == SDL_FINGERDOWN) {
    input_->begin_touch(touch_id_for(finger.fingerId, true), p);
  } else if (type == SDL_FINGERMOTION) {
    input_->move_touch(touch_id_for(finger.fingerId, true), p);
  } else {
    int id = touch_id_for(finger.fingerId, false);
    // A lift of a finger that never got an id has no touch to end.
    if (id < 0) return;
    input_->end_touch(id, p);
    touch_ids_.erase(finger.fingerId);
  }
}

void DeviceInput::handle_controller_button(const SDL_ControllerButtonEvent& button) {
  bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
  switch (button.button) {
    case SDL_CONTROLLER_BUTTON_A: input_->set_key("Space", down); break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: input_->set_key("Escape", down); break;
    default: break;
  }
}

void DeviceInput::open_controller(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (!controller) {
    log::warning("game controller {} could not be opened: {}", device_index, SDL_GetError());
    return;
  }
  // Controllers are keyed by instance id, which stays with the device while it is connected;
  // device indices shift as others come and go.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (controllers_.count(id)) {
    // SDL counts opens of the same device, so this close only balances the second open and the
    // stored pointer stays valid.
    SDL_GameControllerClose(controller);
    return;
  }
  controllers_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  log::info("game controller connected: {}", name ? name : "unnamed");
}

void DeviceInput::close_controller(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
}

// The controller pushed furthest wins, whatever the sign: 0.3 and -0.8 give -0.8. The clamp is for
// SDL's lowest value, -32768, which divides to just under -1. With no controller the result is 0.
float DeviceInput::controller_axis(SDL_GameControllerAxis axis) const {
  float strongest = 0;
  for (const auto& [id, controller] : controllers_) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
    if (std::fabs(v) > std::fabs(strongest)) strongest = std::clamp(v, -1.0f, 1.0f);
  }
  return strongest;
}

void DeviceInput::update_axes() {
  const float keys_h = key_axis(*input_, "Left", "A", "Right", "D");
  if (keys_h != written_key_steer_) input_->set_axis("Key Steer", written_key_steer_ = keys_h);
  float h = 0;
  float v = key_axis(*input_, "Down", "S", "Up", "W");
  if (!controllers_.empty()) {
    float steer = dead_zoned(controller_axis(SDL_CONTROLLER_AXIS_LEFTX));
    // Each trigger runs from 0 to 1, so right at 1 with left at 0.4 gives 0.6.
    float pedals = controller_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - controller_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    // A held steering key leaves h at 0, so "Horizontal" drops the stick while "Key Steer" carries
    // the key.
    if (keys_h == 0) h = steer;
    if (v == 0) v = pedals;
  }
  // Only a change of the devices writes the axes, so a value set by another
  // writer (the script harness, an on-screen control) holds until they move.
  if (h != written_h_) input_->set_axis("Horizontal", written_h_ = h);
  if (v != written_v_) input_->set_axis("Vertical", written_v_ = v);
  if (controllers_.empty()) return;
  // Stick right tilts the device right; stick up (negative in SDL) tilts it forward.
  float tx = dead_zoned(controller_axis(SDL_CONTROLLER_AXIS_RIGHTX));
  float ty = -dead_zoned(controller_axis(SDL_CONTROLLER_AXIS_RIGHTY));
  // Completes a 1 g vector: centred gives z = -1, tx = 0.6 alone gives -0.8. Both axes at 0.8
  // would leave 1 - 1.28 below zero, and the max keeps the square root from yielding NaN.
  float z = -std::sqrt(std::max(0.0f, 1 - tx * tx - ty * ty));
  input_->set_acceleration({tx, ty, z});
}

}  // namespace eng
