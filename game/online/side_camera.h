#pragma once
// Look_At, the side camera: a camera that keeps the player's car in view from
// its side. When it starts, target is the car tagged "Player" in the race
// against the computer or the career, else the local car ("Player0" or
// "Player1"); the camera is put at the target's position + (distance, 2, 0)
// (distance along x, 2 up), its camera enabled, and the first of them becomes
// `ins`. Every frame after the movement it moves from where it is towards that
// spot by linear interpolation with the frame's duration in seconds as the
// factor, and turns to look at the target.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/session/session.h"

namespace eng {
class GameObject;
}

namespace game {

class Look_At : public eng::Component {
  KB_COMPONENT(Look_At)
 public:
  static constexpr float kHeight = 2;
  eng::Ref<eng::GameObject> target;
  float distance = 10;
  static inline InstanceSlot<Look_At>& ins = session_instance<Look_At>();

  eng::Vec3 spot() const;  // where it is heading: target + (distance, 2, 0)

 protected:
  void start() override;
  void late_update() override;
  void on_destroy() override;
};

}  // namespace game
