#pragma once
// Pointer routing for the UI.
//
// Hit test: root canvases that are enabled on active objects and drawn (a
// camera canvas only while its camera is), in draw order (canvas.h), then each canvas's tree in hierarchy
// order (children over parents, later siblings over earlier ones). The top-most
// graphic whose is_raycast_hit() accepts the point (graphic.h) is hit; the
// nearest enabled component at or above it (up to its canvas) that implements
// PointerHandler — Button, Slider, Scrollbar, InputField or a game component
// such as a pedal — gets the event (pointer_handler.h). A handler that does not
// accept the pointer (a non-interactable control) swallows it; nothing under
// it reacts.
//
// Each pointer is tracked on its own: the mouse (kMousePointer) and every touch
// id, so several handlers can be held at once (throttle and steering).
//
// process_input() feeds the routing from eng::Input once per frame
// (attach_to_frame() runs it from the World's late hook): the left button's
// press, movement and release, and every touch's began / moved / ended /
// canceled phase (a touch that began and ended within one frame is a tap). The
// front end must not also turn touches into mouse events, or a tap counts twice.
//
// The keyboard's text (Input::text_entries()) goes to the selected input field
// while it is being edited, in the order typed; Tab ends that edit and starts
// editing the next interactable field on screen (in hierarchy order, wrapping
// round). Each frame the router tells Input whether a field is being edited,
// so the window turns text input on only then.
//
// The explicit entry points let the harness act as a player. The *_object forms
// aim at the centre of the object's screen rectangle, so when the object is
// covered the element on top gets the event instead. Each returns the object of
// the handler that got the event (empty when the point hit no handler).
#include <map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputField;
class Selectable;
class World;

class UiEvents {
 public:
  static constexpr int kMousePointer = -1;

  explicit UiEvents(World& world) : world_(&world) {}
  ~UiEvents();
  UiEvents(const UiEvents&) = delete;
  UiEvents& operator=(const UiEvents&) = delete;

  // Runs process_input() from the World's late hook and makes this the
  // attached() router (until another router attaches or this one is destroyed).
  void attach_to_frame();
  // The router attached to the running frame loop, if any: the harness acts
  // through it so that its presses share state with the player's pointer.
  static UiEvents* attached() { return attached_; }
  void process_input();

  // --- hit testing ---
  std::vector<Canvas*> canvases_in_draw_order() const;
  Graphic* raycast(Vec2 screen_point) const;
  // The handler component the point would reach (it may not accept the pointer).
  Component* handler_at(Vec2 screen_point) const;

  // --- acting as a player ---
  Ref<GameObject> pointer_down(Vec2 p, int pointer_id = kMousePointer);
  Ref<GameObject> pointer_move(Vec2 p, int pointer_id = kMousePointer);
  Ref<GameObject> pointer_up(Vec2 p, int pointer_id = kMousePointer);
  // Lifts the pointer without a click (a cancelled touch).
  void pointer_cancel(int pointer_id);
  Ref<GameObject> click_at(Vec2 p);
  Ref<GameObject> down_object(const GameObject& object, int pointer_id = kMousePointer);
  Ref<GameObject> up_object(const GameObject& object, int pointer_id = kMousePointer);
  Ref<GameObject> click_object(const GameObject& object);

  // --- state ---
  bool is_held(const Component& handler) const;
  std::vector<Component*> held_handlers() const;
  Selectable* selected() const;
  void deselect();

 private:
  struct PointerState {
    Ref<Component> pressed;  // empty when the press hit nothing or was swallowed
    Vec2 last_position;
  };
  void select(Selectable* next);
  void process_mouse();
  void process_touches();
  void process_text();
  InputField* editing_field() const;
  // The field after `from` among the interactable fields on screen; null when none.
  InputField* next_field(const InputField& from) const;

  World* world_;
  int hook_id_ = 0;
  std::map<int, PointerState> pointers_;
  Ref<Component> selected_;
  static inline UiEvents* attached_ = nullptr;
};

}  // namespace eng
