#pragma once
// Value controls.
//
// Slider: value in [min_value, max_value], rounded to whole numbers when
// whole_numbers is set. set_value() clamps (and rounds) and, when the value
// changes, runs on_value_changed with the new value as a float;
// set_value_without_notify() only stores it. Pressing or dragging maps the
// pointer along the slider's own rectangle to the value (x for horizontal
// directions, y for vertical; the far end for the reversed directions).
// Changing the range or whole_numbers re-clamps the value and notifies.
//
// Scrollbar: value in [0, 1] is where the handle sits; size (0..1) is the
// handle's share of the bar; number_of_steps > 1 snaps the value to that many
// evenly spaced positions. Pressing or dragging puts the handle's centre under
// the pointer.
#include "engine/ui/bound_operation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng {

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

// 0..1 position of `screen_point` along `rect` in `direction`.
float position_along(const Rect& rect, SliderDirection direction, Vec2 screen_point);

class Slider : public Selectable {
  KB_COMPONENT(Slider)
 public:
  SliderDirection direction = SliderDirection::left_to_right;
  BoundOperations on_value_changed;

  static void register_operations(OperationTable& ops);
  float value() const { return value_; }
  void set_value(float v);
  void set_value_without_notify(float v) { value_ = constrain(v); }
  float normalized_value() const;
  void set_normalized_value(float t) { set_value(lerp(min_value_, max_value_, clamp01(t))); }

  float min_value() const { return min_value_; }
  float max_value() const { return max_value_; }
  void set_range(float min_value, float max_value);
  bool whole_numbers() const { return whole_numbers_; }
  void set_whole_numbers(bool on);

  void on_pointer_down(const PointerEvent& e) override { follow(e.position); }
  void on_drag(const PointerEvent& e) override { follow(e.position); }

 private:
  float constrain(float v) const;
  void follow(Vec2 screen_point);

  float min_value_ = 0, max_value_ = 1;
  bool whole_numbers_ = false;
  float value_ = 0;
};

class Scrollbar : public Selectable {
  KB_COMPONENT(Scrollbar)
 public:
  SliderDirection direction = SliderDirection::left_to_right;
  BoundOperations on_value_changed;
  int number_of_steps = 0;

  static void register_operations(OperationTable& ops);
  float value() const { return value_; }
  void set_value(float v);
  void set_value_without_notify(float v) { value_ = constrain(v); }
  float size() const { return size_; }
  void set_size(float s) { size_ = clamp01(s); }

  void on_pointer_down(const PointerEvent& e) override { follow(e.position); }
  void on_drag(const PointerEvent& e) override { follow(e.position); }

 private:
  float constrain(float v) const;
  void follow(Vec2 screen_point);

  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace eng
