#pragma once
// A push button: a click (down and up over it) runs on_click in order.
// press() does the same for keyboard activation and for code acting as the
// player; like a click it does nothing while the button is not interactable.
// tint() is the colour a renderer multiplies into target_graphic: normal_color
// while interactable, disabled_color otherwise.
#include "engine/ui/bound_operation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public Selectable {
  KB_COMPONENT(Button)
 public:
  BoundOperations on_click;
  Ref<Graphic> target_graphic;
  Color normal_color = Color::white();
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

  static void register_operations(OperationTable& ops);
  // Runs on_click when interactable; returns whether it did.
  bool press();
  void press_op() { press(); }
  // Held down by a pointer right now.
  bool is_pressed() const { return pressed_; }
  Color tint() const { return is_interactable() ? normal_color : disabled_color; }

  void on_pointer_down(const PointerEvent&) override { pressed_ = true; }
  void on_pointer_up(const PointerEvent&) override { pressed_ = false; }
  void on_pointer_click(const PointerEvent&) override { press(); }

 private:
  bool pressed_ = false;
};

}  // namespace eng
