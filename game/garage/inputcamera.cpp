/*
 * Samples the pointer axes while a press or touch lasts and hands them to the subscribers of a
 * static event.
 */
#include "game/garage/inputcamera.h"

#include <vector>

#include "engine/input/input.h"

namespace game {

// Ids count up and are not reused, so removing an old id cannot hit a newer handler.
int PointerMovedEvent::add(Handler handler) {
  handlers_.emplace(next_id_, std::move(handler));
  return next_id_++;
}

void PointerMovedEvent::remove(int id) { handlers_.erase(id); }

void PointerMovedEvent::raise(float x, float y) const {
  // A copy, so a handler may unsubscribe itself while being called.
  std::vector<Handler> calls;
  for (const auto& [id, h] : handlers_) calls.push_back(h);
  for (const Handler& h : calls) h(x, y);
}

void inputcamera::update() {
  const eng::Input& in = eng::Input::instance();
  // With nothing held, the fields keep their last values.
  if (!in.button_held(eng::PointerButton::left) && in.touch_count() == 0) return;
  _xMovement = in.axis("Mouse X");
  _yMovement = in.axis("Mouse Y");
  if (MouseMoved.has_subscribers()) MouseMoved.raise(_xMovement, _yMovement);
}

}  // namespace game
