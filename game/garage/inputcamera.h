#pragma once
// Publishes the pointer drag as two axis values: every frame the primary
// pointer button is held (a finger on a touch screen), the "Mouse X" and
// "Mouse Y" axes are stored and raised through MouseMoved, if anyone listens.
#include <functional>
#include <map>

#include "engine/core/component.h"
#include "game/session/session.h"

namespace game {

// A static event with two floats (x movement, y movement).
class PointerMovedEvent {
 public:
  using Handler = std::function<void(float, float)>;
  int add(Handler handler);  // returns the id to remove it with
  void remove(int id);
  bool has_subscribers() const { return !handlers_.empty(); }
  void raise(float x, float y) const;

 private:
  std::map<int, Handler> handlers_;
  int next_id_ = 1;
};

class inputcamera : public eng::Component {
  KB_COMPONENT(inputcamera)
 public:
  static inline PointerMovedEvent& MouseMoved = session_value<PointerMovedEvent>();
  float _xMovement = 0;
  float _yMovement = 0;

 protected:
  void update() override;
};

}  // namespace game
