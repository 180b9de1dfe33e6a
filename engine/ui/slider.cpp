/*
 * Turns values and pointer positions into slider and scrollbar state. Both controls pass new
 * values through constrain(), and set_value() runs the bound operations only when the result
 * differs from the stored value. Presses and drags arrive through follow(), which converts the
 * pointer to a 0..1 position and calls the setter.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/operations.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
bool is_vertical(SliderDirection d) {
  return d == SliderDirection::bottom_to_top || d == SliderDirection::top_to_bottom;
}
bool is_reversed(SliderDirection d) {
  return d == SliderDirection::right_to_left || d == SliderDirection::top_to_bottom;
}
}  // namespace

float position_along(const Rect& r, SliderDirection d, Vec2 p) {
  float length = is_vertical(d) ? r.height : r.width;
  // An empty rectangle gives 0 in the reversed directions too. Otherwise, 50 units into a 200-wide
  // rectangle gives 0.25, or 0.75 for right_to_left.
  if (length <= 0) return 0;
  float t = is_vertical(d) ? (p.y - r.y) / length : (p.x - r.x) / length;
  t = clamp01(t);
  return is_reversed(d) ? 1 - t : t;
}

// --- Slider ---

void Slider::register_operations(OperationTable& ops) { ops.add("set_value", &Slider::set_value); }

float Slider::constrain(float v) const {
  // set_range() accepts its bounds in either order, but std::clamp needs lo <= hi.
  float lo = std::min(min_value_, max_value_), hi = std::max(min_value_, max_value_);
  v = std::clamp(v, lo, hi);
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::set_value(float v) {
  float next = constrain(v);
  if (next == value_) return;
  value_ = next;
  run_bound_operations(on_value_changed, *this, "on_value_changed", OpArg{value_});
}

float Slider::normalized_value() const {
  // Avoids dividing by zero. Swapped bounds still work: min 10, max 0 and value 7.5 give -2.5 /
  // -10 = 0.25.
  if (max_value_ == min_value_) return 0;
  return clamp01((value_ - min_value_) / (max_value_ - min_value_));
}

void Slider::set_range(float min_value, float max_value) {
  min_value_ = min_value;
  max_value_ = max_value;
  // Re-applies the stored value under the new bounds: 8 becomes 5 when the range shrinks to 0..5.
  set_value(value_);
}

void Slider::set_whole_numbers(bool on) {
  whole_numbers_ = on;
  set_value(value_);
}

void Slider::follow(Vec2 p) { set_normalized_value(position_along(screen_rect_of(game_object()), direction, p)); }

// --- Scrollbar ---

void Scrollbar::register_operations(OperationTable& ops) { ops.add("set_value", &Scrollbar::set_value); }

float Scrollbar::constrain(float v) const {
  v = clamp01(v);
  if (number_of_steps > 1) {
    // Five steps have four gaps, so 0.3 becomes round(1.2) / 4 = 0.25.
    float steps = static_cast<float>(number_of_steps - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::set_value(float v) {
  float next = constrain(v);
  if (next == value_) return;
  value_ = next;
  run_bound_operations(on_value_changed, *this, "on_value_changed", OpArg{value_});
}

void Scrollbar::follow(Vec2 p) {
  Rect r = screen_rect_of(game_object());
  bool vertical = is_vertical(direction);
  float length = vertical ? r.height : r.width;
  // The handle's centre can only cover what the handle leaves free. With length 200 and size 0.2,
  // travel is 160, and a pointer at 100 gives (100 - 20) / 160 = 0.5. A handle filling the bar
  // leaves the value alone.
  float travel = length * (1 - size_);
  if (travel <= 0) return;
  float along = (vertical ? p.y - r.y : p.x - r.x) - length * size_ * 0.5f;
  float t = clamp01(along / travel);
  set_value(is_reversed(direction) ? 1 - t : t);
}

}  // namespace eng
