#pragma once
// Base of the controls a player operates: Button, Slider, Scrollbar, InputField.
//
// is_interactable() is the control's own `interactable` flag, and every canvas
// group above it interactable, and the control enabled on an active object. A
// control that is not interactable still covers what lies under it, but
// swallows the pointer without reacting.
//
// UiEvents keeps one selected control: the last interactable control pressed.
// Pressing elsewhere deselects it (an input field ends editing then).
#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class Selectable : public Component, public PointerHandler {
  KB_COMPONENT_BASE(Selectable)
 public:
  // Every control has "set_interactable".
  static void register_operations(OperationTable& ops);
  bool interactable = true;

  void set_interactable(bool on) { interactable = on; }
  bool is_interactable() const;
  bool accepts_pointer() const override { return is_interactable(); }

  virtual void on_select() {}
  virtual void on_deselect() {}
};

}  // namespace eng
