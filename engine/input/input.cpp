/*
 * Holds the input state the game polls: keys, buttons, axes, pointer, typed text and touches.
 * Setters record changes as they arrive, queries read them during the frame, and end_frame drops
 * what lasts for one frame only. The state is a single shared instance, and attach_to_frame ties
 * end_frame to a World's end-of-frame hook.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

namespace {
bool is_clamped_axis(std::string_view name) { return name == "Horizontal" || name == "Vertical"; }
}  // namespace

Input& Input::instance() {
  static Input input;
  return input;
}

// Overwrites the object in place, so references to it and the pointer held by the frame hook stay
// valid.
void Input::reset() { *this = Input(); }

// Repeated downs while held add no new press. A down and up within one frame leave both pressed
// and released set with held false, so a quick tap is still seen.
void Input::Edge::set(bool down) {
  if (down && !held) pressed = true;
  if (!down && held) released = true;
  held = down;
}

void Input::begin_frame() {
  // If the last frame was never ended, its leftovers are cleared first. Otherwise input that
  // arrived between frames is kept.
  if (in_frame_) end_frame();
  in_frame_ = true;
}

void Input::end_frame() {
  in_frame_ = false;
  for (auto& [name, key] : keys_) key.clear_edges();
  for (Edge& b : buttons_) b.clear_edges();
  pointer_delta_ = {};
  // Zeroed rather than erased: the next mouse move would only insert them again.
  for (std::string_view mouse_axis : {"Mouse X", "Mouse Y"}) {
    // Other axes keep their value until set_axis changes them.
    if (auto it = axes_.find(mouse_axis); it != axes_.end()) it->second = 0;
  }
  text_entries_.clear();
  // Finished touches stay listed until here, so the game can see their last phase for the rest of
  // the frame.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta = {};
  }
}

int Input::attach_to_frame(World& world) {
  return world.add_hook(Hook::end_of_frame, [this] { end_frame(); });
}

void Input::set_key(std::string_view name, bool down) {
  auto it = keys_.find(name);
  if (it == keys_.end()) it = keys_.emplace(std::string(name), Edge{}).first;
  it->second.set(down);
}

void Input::take_key_press(std::string_view name) {
  // Only the press is consumed; key_held and key_released answer as before.
  if (auto it = keys_.find(name); it != keys_.end()) it->second.pressed = false;
}

bool Input::key_held(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.held;
}
bool Input::key_pressed(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.pressed;
}
bool Input::key_released(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.released;
}

void Input::set_pointer_position(Vec2 position) {
  Vec2 d = position - pointer_position_;
  // Moves add up within a frame: x going 10, 13, 18 gives a delta of 8, not 5.
  pointer_delta_ = pointer_delta_ + d;
  pointer_position_ = position;
  axes_["Mouse X"] += d.x * kMouseAxisPerPixel;
  axes_["Mouse Y"] += d.y * kMouseAxisPerPixel;
}

void Input::set_button(PointerButton button, bool down) { buttons_[index(button)].set(down); }

void Input::set_axis(std::string_view name, float value) {
  // "Horizontal" set to 1.7 is stored as 1; other axes take any value.
  if (is_clamped_axis(name)) value = std::clamp(value, -1.0f, 1.0f);
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::type_text(std::string_view typed) {
  if (typed.empty()) return;
  // Committed text replaces the composition in progress; an empty string returned above and leaves
  // it alone.
  composition_.clear();
  text_entries_.push_back(TextEntry{std::string(typed), std::nullopt});
}

// Keys share one list with typed text, so the order "ab", a key, "c" is preserved for the reader.
void Input::press_text_key(TextKey key) { text_entries_.push_back(TextEntry{{}, key}); }

void Input::set_text_input_wanted(bool on) {
  text_input_wanted_ = on;
  if (!on) composition_.clear();
}

// The pointer leads into touches_, so do not keep it across calls that add or remove touches.
Touch* Input::touch(int id) {
  for (Touch& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

const Touch* Input::find_touch(int id) const {
  for (const Touch& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

void Input::begin_touch(int id, Vec2 position) {
  if (Touch* t = touch(id)) {
    // A reused id restarts the touch where the finger now is.
    *t = Touch{id, position, {}, TouchPhase::began};
    return;
  }
  touches_.push_back(Touch{id, position, {}, TouchPhase::began});
}

void Input::move_touch(int id, Vec2 position) {
  Touch* t = touch(id);
  if (!t) {
    // A move for an unknown id starts a touch there, with no delta.
    begin_touch(id, position);
    return;
  }
  t->delta = t->delta + (position - t->position);
  t->position = position;
  // A new touch stays began for its first frame even if it moves. Begun at x 10 and moved to 14,
  // it reads as began with a delta of 4.
  if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
}

void Input::end_touch(int id, Vec2 position) {
  Touch* t = touch(id);
  if (!t) {
    // An end without a known start is still listed as ended until end_frame removes it.
    touches_.push_back(Touch{id, position, {}, TouchPhase::ended});
    return;
  }
  t->delta = t->delta + (position - t->position);
  t->position = position;
  t->phase = TouchPhase::ended;
}

void Input::cancel_touch(int id) {
  // Position and delta stay as they were; an unknown id is ignored.
  if (Touch* t = touch(id)) t->phase = TouchPhase::canceled;
}

}  // namespace eng
