/*
 * Turns each frame's mouse, touch and text input into calls on UI components. A press goes to the
 * last hit graphic in draw order, then to the nearest enabled PointerHandler at or above it.
 * pointers_ remembers by pointer id which handler took the press, so drags and the release reach
 * it wherever the pointer has gone. Presses also move the selection, and the selected input field,
 * while editing, receives the text entries.
 */
#include "engine/ui/ui_events.h"

#include <algorithm>
#include <tuple>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng {

namespace {

// The search stops at the first canvas on a branch even when that one is disabled or not drawn, so
// a nested canvas never appears in place of its hidden parent.
void collect_root_canvases(GameObject& o, std::vector<Canvas*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (Canvas* c = o.get<Canvas>()) {
    if (c->is_active_and_enabled() && c->is_drawn()) out.push_back(c);
    return;  // canvases inside it are ordinary elements
  }
  for (GameObject* child : o.children()) collect_root_canvases(*child, out);
}

// Leaves in `top` the last graphic in draw order that is hit.
void raycast_tree(GameObject& o, Vec2 p, Graphic*& top) {
  if (!o.active_in_hierarchy()) return;
  for (Graphic* g : o.get_all<Graphic>()) {
    // There is no early exit: a later hit replaces an earlier one, and children, visited after
    // their parent, win over it.
    if (g->is_raycast_hit(p)) top = g;
  }
  for (GameObject* child : o.children()) raycast_tree(*child, p, top);
}

// A disabled handler is skipped and the search goes on upwards, but one that merely refuses the
// pointer is returned, so it blocks the handlers above it. The root canvas's own components are
// still tried before the search ends.
Component* handler_of(const GameObject& hit) {
  for (const GameObject* o = &hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->is_active_and_enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    }
    if (const Canvas* canvas = o->get<Canvas>(); canvas && canvas->is_root_canvas()) break;
  }
  return nullptr;
}

// Checks afresh that the component still exists and is not being destroyed. A disabled one is
// still returned, so it can be told of its release.
PointerHandler* live_handler(const Ref<Component>& ref) {
  Component* c = ref.get();
  if (!c || c->is_destroying()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

void collect_fields(GameObject& o, std::vector<InputField*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (InputField* f = o.get<InputField>(); f && f->is_interactable()) out.push_back(f);
  for (GameObject* child : o.children()) collect_fields(*child, out);
}

Ref<GameObject> object_of(Component* c) { return c ? Ref<GameObject>(c->game_object()) : Ref<GameObject>(); }

}  // namespace

UiEvents::~UiEvents() {
  if (attached_ == this) attached_ = nullptr;
  // The stored world is compared first and used only while it is still the current one.
  if (hook_id_ && World::current() == world_) world_->remove_hook(hook_id_);
}

void UiEvents::attach_to_frame() {
  attached_ = this;
  // Attaching again must not add a second hook, which would process the same input twice in a
  // frame.
  if (hook_id_) return;
  hook_id_ = world_->add_hook(Hook::late, [this] { process_input(); });
}

std::vector<Canvas*> UiEvents::canvases_in_draw_order() const {
  std::vector<Canvas*> out;
  for (GameObject* root : world_->roots()) collect_root_canvases(*root, out);
  // Camera canvases lie in their cameras' pictures, under every overlay.
  auto rank = [](const Canvas* c) {
    const Camera* camera = c->drawing_camera();
    // Tuples compare from left to right: a camera canvas of depth 5 and sort order 100 ranks (0,
    // 5, 100), still below an overlay ranked (1, 0, -1).
    return std::tuple{camera ? 0 : 1, camera ? camera->depth : 0.0f, c->sort_order};
  };
  // Stable, so canvases of equal rank keep hierarchy order and the later one wins a hit.
  std::stable_sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) { return rank(a) < rank(b); });
  return out;
}

Graphic* UiEvents::raycast(Vec2 p) const {
  Graphic* top = nullptr;
  for (Canvas* canvas : canvases_in_draw_order()) raycast_tree(canvas->game_object(), p, top);
  return top;
}

Component* UiEvents::handler_at(Vec2 p) const {
  Graphic* hit = raycast(p);
  return hit ? handler_of(hit->game_object()) : nullptr;
}

Ref<GameObject> UiEvents::pointer_down(Vec2 p, int id) {
  if (pointers_.count(id)) pointer_cancel(id);  // a press without a release: let go of the old one
  Component* h = handler_at(p);
  auto* ph = h ? dynamic_cast<PointerHandler*>(h) : nullptr;
  PointerState state{{}, p};
  // A handler that refuses the press leaves the selection alone and is not recorded as pressed;
  // only a press that finds no handler at all deselects.
  if (ph && ph->accepts_pointer()) {
    state.pressed = Ref<Component>(h);
    // A handler that is not a Selectable casts to null here, so pressing it clears the selection.
    select(dynamic_cast<Selectable*>(h));
    ph->on_pointer_down(PointerEvent{id, p, {}});
  } else if (!ph) {
    select(nullptr);
  }
  // Stored even when nothing took the press, so process_touches() knows the id and does not press
  // again on the next move.
  pointers_[id] = state;
  return object_of(h);
}

Ref<GameObject> UiEvents::pointer_move(Vec2 p, int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return {};
  PointerEvent e{id, p, p - it->second.last_position};
  it->second.last_position = p;
  PointerHandler* ph = live_handler(it->second.pressed);
  if (!ph) return {};
  // A control that stops accepting during a press gets no more drags, but the press stays its own
  // until the release.
  if (ph->accepts_pointer()) ph->on_drag(e);
  return object_of(it->second.pressed.get());
}

Ref<GameObject> UiEvents::pointer_up(Vec2 p, int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return {};
  PointerState state = it->second;
  // The entry goes before any callback runs, so is_held() no longer counts this pointer inside
  // on_pointer_up().
  pointers_.erase(it);
  PointerEvent e{id, p, p - state.last_position};
  // Found before on_pointer_up(), so changes made by that callback do not alter which handler
  // counts as under the pointer.
  Component* over = handler_at(p);
  PointerHandler* ph = live_handler(state.pressed);
  if (!ph) return object_of(over);
  // Sent without asking accepts_pointer(), so a control made non-interactable during the press is
  // still let go.
  ph->on_pointer_up(e);
  // on_pointer_up may have destroyed or disabled it; check again before the click.
  if (over == state.pressed.get() && live_handler(state.pressed) && ph->accepts_pointer()) ph->on_pointer_click(e);
  return object_of(state.pressed.get());
}

void UiEvents::pointer_cancel(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState state = it->second;
  pointers_.erase(it);
  // A cancelled press is released at its last known position and never becomes a click.
  if (PointerHandler* ph = live_handler(state.pressed)) ph->on_pointer_up(PointerEvent{id, state.last_position, {}});
}

Ref<GameObject> UiEvents::click_at(Vec2 p) {
  pointer_down(p, kMousePointer);
  return pointer_up(p, kMousePointer);
}

Ref<GameObject> UiEvents::down_object(const GameObject& o, int id) {
  return pointer_down(screen_rect_of(o).center(), id);
}
Ref<GameObject> UiEvents::up_object(const GameObject& o, int id) { return pointer_up(screen_rect_of(o).center(), id); }
Ref<GameObject> UiEvents::click_object(const GameObject& o) { return click_at(screen_rect_of(o).center()); }

bool UiEvents::is_held(const Component& handler) const {
  for (const auto& [id, state] : pointers_) {
    if (state.pressed.get() == &handler) return true;
  }
  return false;
}

std::vector<Component*> UiEvents::held_handlers() const {
  std::vector<Component*> out;
  for (const auto& [id, state] : pointers_) {
    Component* c = state.pressed.get();
    // Two fingers on one handler list it once.
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

Selectable* UiEvents::selected() const {
  Component* c = selected_.get();
  return c ? dynamic_cast<Selectable*>(c) : nullptr;
}

void UiEvents::select(Selectable* next) {
  Selectable* previous = selected();
  if (previous == next) return;
  // Changed before the callbacks, so selected() already gives the new control inside
  // on_deselect().
  selected_ = next ? Ref<Component>(static_cast<Component*>(next)) : Ref<Component>();
  if (previous) previous->on_deselect();
  if (next) next->on_select();
}

void UiEvents::deselect() { select(nullptr); }

void UiEvents::process_input() {
  // Pointers come before text, so a field clicked in this frame already receives the frame's
  // typing.
  process_mouse();
  process_touches();
  process_text();
}

InputField* UiEvents::editing_field() const {
  auto* field = dynamic_cast<InputField*>(selected());
  return field && field->is_editing() && field->is_interactable() ? field : nullptr;
}

InputField* UiEvents::next_field(const InputField& from) const {
  std::vector<InputField*> fields;
  for (Canvas* canvas : canvases_in_draw_order()) collect_fields(canvas->game_object(), fields);
  auto at = std::find(fields.begin(), fields.end(), &from);
  if (at == fields.end() || fields.size() < 2) return nullptr;
  // Wraps round: with fields A, B and C, the one after C is A.
  return ++at == fields.end() ? fields.front() : *at;
}

void UiEvents::process_text() {
  Input& in = Input::instance();
  for (const TextEntry& entry : in.text_entries()) {
    // Looked up for each entry because an entry can end the edit or move it: "ab", next_field,
    // "cd" puts "ab" in the first field and "cd" in the next.
    InputField* field = editing_field();
    if (!field) break;
    if (!entry.key) {
      field->type_text(entry.typed);
    } else if (*entry.key != TextKey::next_field) {
      field->press_key(*entry.key);
    } else if (InputField* next = next_field(*field)) {
      select(next);  // ends the edit of the one left
      // Selecting alone does not start an edit, as InputField leaves on_select() empty.
      next->begin_edit();
    }
  }
  in.set_text_input_wanted(editing_field() != nullptr);
}

void UiEvents::process_mouse() {
  const Input& in = Input::instance();
  Vec2 p = in.pointer_position();
  // Press, move and release are handled in this order, so a click that begins and ends within one
  // frame is still complete.
  if (in.button_pressed(PointerButton::left)) pointer_down(p, kMousePointer);
  if (in.button_held(PointerButton::left) && in.pointer_delta() != Vec2{}) pointer_move(p, kMousePointer);
  if (in.button_released(PointerButton::left)) pointer_up(p, kMousePointer);
}

void UiEvents::process_touches() {
  for (const Touch& t : Input::instance().touches()) {
    bool known = pointers_.count(t.id) > 0;
    switch (t.phase) {
      case TouchPhase::began: pointer_down(t.position, t.id); break;
      case TouchPhase::moved:
        // A touch first seen while moving is pressed where it came from: at (110, 50) with delta
        // (10, 0) it goes down at (100, 50), then drags by (10, 0).
        if (!known) pointer_down(t.position - t.delta, t.id);
        pointer_move(t.position, t.id);
        break;
      case TouchPhase::stationary:
        if (!known) pointer_down(t.position, t.id);
        break;
      case TouchPhase::ended:
        // A touch first seen as it ends still gets its press, so a very short tap can click.
        if (!known) pointer_down(t.position, t.id);
        pointer_up(t.position, t.id);
        break;
      case TouchPhase::canceled: pointer_cancel(t.id); break;
    }
  }
}

}  // namespace eng
