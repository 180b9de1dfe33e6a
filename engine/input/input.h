#pragma once
// The input state of one process: touches, the pointer and its buttons, named
// axes, keys by name, the accelerometer and the screen size.
//
// The window front end (or the test harness) fills it while a frame is built and
// the game reads it during the frame:
//
//   input.begin_frame();            // a new frame starts
//   input.set_key("Escape", true);  // ... events of this frame ...
//   world.tick(dt);                 // game code reads held / pressed / released
//   input.end_frame();              // edges cleared, finished touches dropped
//
// end_frame() clears everything that lasts one frame: key and button
// pressed/released edges, the pointer delta and the "Mouse X"/"Mouse Y" axes,
// touches that ended or were cancelled, the text typed; live touches become stationary with a
// zero delta. Held states, "Horizontal", "Vertical", other named axes, the
// acceleration and the screen size persist until changed. begin_frame() closes
// a frame that was never ended, so a front end may call either or both.
// attach_to_frame() hooks end_frame() to the World's end-of-frame step.
//
// Positions are screen pixels with the origin at the bottom-left corner.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int id = 0;
  Vec2 position;
  Vec2 delta;  // movement since the previous frame
  TouchPhase phase = TouchPhase::began;
};

enum class PointerButton { left = 0, right = 1, middle = 2 };

// The keys that edit a text field rather than type into it.
enum class TextKey { backspace, erase_forward, left, right, home, end, submit, next_field };

// One thing the keyboard did to the text being edited this frame: characters
// typed or pasted (UTF-8), or an editing key (repeats included).
struct TextEntry {
  std::string typed;
  std::optional<TextKey> key;
  bool operator==(const TextEntry&) const = default;
};

class Input {
 public:
  // One per process.
  static Input& instance();

  // Back to a fresh state (no keys, touches or axes; 1920x1080 screen).
  void reset();

  // --- frame edges ---
  void begin_frame();
  void end_frame();
  // Adds an end-of-frame hook to `world` that calls end_frame(); returns the hook id.
  int attach_to_frame(World& world);

  // --- screen ---
  Vec2 screen_size() const { return screen_size_; }
  void set_screen_size(float width, float height) { screen_size_ = {width, height}; }

  // --- keys by name ("Escape" is also the device back key) ---
  void set_key(std::string_view name, bool down);
  bool key_held(std::string_view name) const;
  bool key_pressed(std::string_view name) const;   // went down this frame
  bool key_released(std::string_view name) const;  // went up this frame
  // Makes a key's press of this frame unseen by whoever asks after this.
  void take_key_press(std::string_view name);

  // The back key as the game answers it: "Escape" went down this frame and no
  // overlay over the whole game (an advert) holds it. An overlay that holds it
  // reads key_pressed("Escape") itself and takes the press it answers, so
  // nothing under it answers the same press once it has let go.
  bool back_pressed() const { return back_holders_ == 0 && key_pressed("Escape"); }
  void hold_back_key(bool hold) { back_holders_ = std::max(0, back_holders_ + (hold ? 1 : -1)); }

  // --- pointer ---
  // Moving the pointer adds to this frame's delta, and to the "Mouse X" and
  // "Mouse Y" axes at kMouseAxisPerPixel (unless the front end sets them itself).
  static constexpr float kMouseAxisPerPixel = 0.1f;
  void set_pointer_position(Vec2 position);
  Vec2 pointer_position() const { return pointer_position_; }
  Vec2 pointer_delta() const { return pointer_delta_; }
  void set_button(PointerButton button, bool down);
  bool button_held(PointerButton button) const { return buttons_[index(button)].held; }
  bool button_pressed(PointerButton button) const { return buttons_[index(button)].pressed; }
  bool button_released(PointerButton button) const { return buttons_[index(button)].released; }

  // --- axes ---
  // "Horizontal" and "Vertical" are clamped to [-1, 1]; other axes take any value.
  // An axis never set reads 0.
  void set_axis(std::string_view name, float value);
  float axis(std::string_view name) const;

  // --- touches ---
  // A touch that begins and ends within one frame is reported once, as ended.
  void begin_touch(int id, Vec2 position);
  void move_touch(int id, Vec2 position);  // an unknown id begins a touch there
  void end_touch(int id, Vec2 position);
  void cancel_touch(int id);
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch* find_touch(int id) const;

  // --- text entry ---
  // What the keyboard typed this frame, in order; cleared by end_frame(). The
  // UI hands it to the field being edited, and says through
  // set_text_input_wanted() whether one is, so the window can turn the
  // platform's text input (and its on-screen keyboard or IME) on and off.
  void type_text(std::string_view typed);
  void press_text_key(TextKey key);
  const std::vector<TextEntry>& text_entries() const { return text_entries_; }
  // The text an input method is composing, not yet typed (shown at the caret).
  const std::string& composition() const { return composition_; }
  void set_composition(std::string text) { composition_ = std::move(text); }
  bool text_input_wanted() const { return text_input_wanted_; }
  void set_text_input_wanted(bool on);

  // --- accelerometer (in g, device axes) ---
  Vec3 acceleration() const { return acceleration_; }
  void set_acceleration(Vec3 a) { acceleration_ = a; }

 private:
  struct Edge {
    bool held = false;
    bool pressed = false;
    bool released = false;
    void set(bool down);
    void clear_edges() { pressed = released = false; }
  };
  static std::size_t index(PointerButton b) { return static_cast<std::size_t>(b); }
  Touch* touch(int id);

  Vec2 screen_size_{1920, 1080};
  std::map<std::string, Edge, std::less<>> keys_;
  std::array<Edge, 3> buttons_{};
  Vec2 pointer_position_;
  Vec2 pointer_delta_;
  std::map<std::string, float, std::less<>> axes_;
  std::vector<Touch> touches_;
  std::vector<TextEntry> text_entries_;
  std::string composition_;
  bool text_input_wanted_ = false;
  Vec3 acceleration_{0, 0, -1};
  bool in_frame_ = false;
  int back_holders_ = 0;
};

}  // namespace eng
