#pragma once
// The chase camera: sits behind the player's car, swings round to the car's
// front when it backs up faster than 10/3 m/s, widens its field of view with
// speed (minimumFOV at rest, maximumFOV from 50 m/s) and leans with the car's
// sideways slide (roll at most ±10°). At rest it sits `height` − 1 above the
// car, at speed `height` above it, so the car fills more of the view when
// parked.
//
// Frame: the tilt and field of view follow the car's motion; late, after the
// car has moved, the yaw and height ease towards their wanted values and the
// camera looks at the car raised by `heightOffset`. Nothing happens without a
// car and its rigid body.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/vehicle/player_car_registry.h"

namespace eng {
class Camera;
class Rigidbody;
}  // namespace eng

namespace game {

class came : public eng::Component, public eng::CarFollower {
  KB_COMPONENT(came)
 public:
  eng::Ref<eng::GameObject> playerCar;
  eng::Ref<eng::Rigidbody> playerRigid;
  eng::Ref<eng::Camera> cam;
  float distance = 6;
  float height = 2;
  float heightOffset = 0.75f;
  float heightDamping = 2;
  float rotationDamping = 3;
  bool useSmoothRotation = true;
  float minimumFOV = 50;
  float maximumFOV = 70;
  float maximumTilt = 15;  // kept for scene data; the lean is capped at ±10°

  void follow_car(eng::GameObject& car) override;
  float tilt_angle() const { return tiltAngle; }

 protected:
  void start() override;
  void update() override;
  void late_update() override;

 private:
  void take_rigid_body();

  float tiltAngle = 0;
};

}  // namespace game
