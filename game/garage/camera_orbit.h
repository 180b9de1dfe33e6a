#pragma once
// The orbit camera: circles the player's car at a fixed distance, turned by a
// finger dragged on the screen (with inertia) while its camera button is held,
// and cycles through five preset views. It follows the car's own yaw, so a
// view stays "behind and to the left" however the car turns.
//
// Late every frame, while `target` is set and `isdrag` is on:
//   touch steering (only with `starttouch`): a moving touch sets the drag step
//   to its delta × 0.125 while `iscamera_move` is set (0 otherwise), an ended
//   touch sets it to 0, any other phase keeps it (a finger held still after a
//   drag keeps turning); the step adds to the turning speed × speed × 0.2;
//   pitch is clamped to [yMinLimit, yMaxLimit]; the camera eases towards the
//   orbit point at `lookspeed` and looks at the car; the turning speed decays
//   at `smoothTime`.
#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/session/session.h"

namespace eng {
class UiEvents;
}

namespace game {

class camera_orbit : public eng::Component, public eng::CarFollower {
  KB_COMPONENT(camera_orbit)
 public:
  // (Re)set when started; the same views before then, so a view button
  // pressed before the orbit camera ever ran still picks a real view.
  std::array<float, 5> yangle{-45, -45, 20, 140, 260};
  std::array<float, 5> xangle{40, 20, 20, 20, 20};
  static inline InstanceSlot<camera_orbit>& gc = session_instance<camera_orbit>();  // the orbit camera enabled last
  eng::Ref<eng::GameObject> target;
  bool autoRotateOn = false;
  float distance = 1.5f;
  float xSpeed = 1, ySpeed = 1;
  float yMinLimit = -20, yMaxLimit = 80;
  float smoothTime = 2;
  float rotationYAxis = 0, rotationXAxis = 0;
  bool iscamera_move = false;
  bool isdrag = false;
  int counter = 0;
  float rotationDamping = 2;
  bool starttouch = false;
  eng::UiEvents* GR = nullptr;  // the UI hit test; the frame loop's router when unset
  float lookspeed = 3;

  void cam_press(bool pressed);
  void changecameraangle();
  void set_zero();
  bool PointIsOverUI(float x, float y) const;
  static float ClampAngle(float angle, float min, float max);

  void follow_car(eng::GameObject& car) override { target = eng::Ref<eng::GameObject>(car); }
  float velocity_x() const { return velocityX; }
  float velocity_y() const { return velocityY; }

  static void register_operations(eng::OperationTable& ops);

 protected:
  void on_enable() override;
  void start() override;
  void late_update() override;

 private:
  void read_touches();

  float velocityX = 0, velocityY = 0;
  float pointer_x = 0, pointer_y = 0;
};

}  // namespace game
