#pragma once
// An on-screen button that is held rather than clicked (pedals, the camera
// button): its bindings run with true when a pointer goes down on it and with
// false when that pointer is lifted, wherever it is lifted. Hidden or disabled
// while held, it lets go, so nothing stays pressed.
#include "engine/ui/bound_operation.h"
#include "engine/ui/selectable.h"

namespace game {

class HoldButton : public eng::Selectable {
  KB_COMPONENT(HoldButton)
 public:
  eng::BoundOperations on_hold;  // bool operations get the held state
  bool held() const { return held_; }

  void on_pointer_down(const eng::PointerEvent&) override { set_held(true); }
  void on_pointer_up(const eng::PointerEvent&) override { set_held(false); }

 protected:
  void on_disable() override { set_held(false); }

 private:
  void set_held(bool held);
  eng::Color rest_color_ = eng::Color::white();  // the image's colour before the press
  bool held_ = false;
};

// Binds `method` of `component` to the button's hold (see eng::bind_operation):
// bool operations get the held state.
template <class C, class Method>
requires std::derived_from<C, eng::Component> && std::is_member_function_pointer_v<Method>
bool bind(HoldButton& button, C& component, Method method, eng::OpArg arg = {}) {
  return eng::bind_operation(button.on_hold, button, "on_hold", eng::ArgKind::bool_, component, method, std::move(arg));
}

}  // namespace game
