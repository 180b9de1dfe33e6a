#pragma once
// Components that react to the pointer implement PointerHandler (next to
// deriving from Component). UiEvents gives each event to the nearest handler at
// or above the graphic that was hit.
//
// Order for one pointer (mouse or one touch id): on_pointer_down when it goes
// down on the handler; on_drag while it moves (delivered to the handler that took
// the press, wherever the pointer now is); on_pointer_up when it is lifted (to the
// same handler, so nothing stays held when a finger slides off); then
// on_pointer_click when it was lifted over that same handler.
// A handler whose accepts_pointer() is false swallows the events without a call.
#include "engine/core/math.h"

namespace eng {

struct PointerEvent {
  int pointer_id = -1;  // UiEvents::kMousePointer, or the touch id
  Vec2 position;        // screen pixels
  Vec2 delta;           // movement since the last event of this pointer
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_click(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  virtual bool accepts_pointer() const { return true; }
};

}  // namespace eng
