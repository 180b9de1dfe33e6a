#pragma once
// The garage camera: circles the car on display, turning slowly by itself, and
// lets the player swing it round with a finger while the camera button is
// held. The main menu enables it when the garage's entering animation ends and
// puts yaw, pitch and distance back (-42, 21, 16) when the garage is left.
//
// Frame: with `autoRotateOn` the turning speed gains autoRotateSpeed per
// second (the other way with `autoRotateReverse`). Late, while `target` is set
// and `isdrag` is on: a drag (the "Mouse X"/"Mouse Y" axes, or the first
// touch's delta × 0.125) adds to the turning speed while the button is held,
// yaw and pitch advance by it (pitch held in [yMinLimit, yMaxLimit]), the
// camera is put on its orbit at once, and the turning speed decays at
// `smoothTime`. Released, the camera settles at the steady automatic rate.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "game/session/session.h"

namespace game {

class garagecamer : public eng::Component {
  KB_COMPONENT(garagecamer)
 public:
  static inline InstanceSlot<garagecamer>& gc = session_instance<garagecamer>();
  eng::Ref<eng::GameObject> target;
  bool autoRotateOn = false;
  bool autoRotateReverse = false;
  float autoRotateSpeed = 1;
  float distance = 1.5f;
  float xSpeed = 1, ySpeed = 1;
  float yMinLimit = -20, yMaxLimit = 80;
  float smoothTime = 2;
  float rotationYAxis = 0, rotationXAxis = 0;
  bool isdrag = false;

  void cam_press(bool pressed);
  void set_zero();
  static float ClampAngle(float angle, float min, float max);
  static void register_operations(eng::OperationTable& ops);

  float velocity_x() const { return velocityX; }
  float velocity_y() const { return velocityY; }
  bool camera_moving() const { return iscamera_move; }

 protected:
  void start() override;
  void update() override;
  void late_update() override;

 private:
  eng::Vec2 drag_step() const;

  float autoRotateValue = 1;
  float velocityX = 0, velocityY = 0;
  bool iscamera_move = false;
};

}  // namespace game
