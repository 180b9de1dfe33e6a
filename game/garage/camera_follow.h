#pragma once
// The follow camera: trails a point fixed in the followed object's own frame
// (`offset`: right, up, forward) and turns smoothly towards the object, late
// every frame once the object has moved. Turning eases at `lookspeed`,
// following at `followspeed` (per second).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/vehicle/player_car_registry.h"

namespace game {

class Camera_follow : public eng::Component, public eng::CarFollower {
  KB_COMPONENT(Camera_follow)
 public:
  float followspeed = 0;
  float lookspeed = 0;
  eng::Vec3 offset;
  eng::Ref<eng::GameObject> objtofollow;

  void follow_car(eng::GameObject& car) override { objtofollow = eng::Ref<eng::GameObject>(car); }

 protected:
  void late_update() override;
};

}  // namespace game
