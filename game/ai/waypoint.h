#pragma once
// A linked chain of waypoints (Waypoint) and a constant-speed checkpoint
// follower for moving scenery and obstacles (SWS).
//
// Waypoint: when it wakes it logs "This waypoint is not connected,you need to
// set the next waypoint!" if `next` is missing, and becomes the static `start`
// when `isStart` is set. target_position(p) is next's position when p is within
// 6 m of this waypoint, else this waypoint's own.
//
// SWS, each frame after every update: faces checkpoints[counter], takes the
// next one (wrapping) when closer than `distance`, and sets its body's velocity
// to actualSpeed towards it. With no checkpoints, or standing on one, it holds
// still (no direction is made up).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/session/session.h"

namespace eng {
class GameObject;
}

namespace game {

class Waypoint : public eng::Component {
  KB_COMPONENT(Waypoint)
 public:
  static inline InstanceSlot<Waypoint>& start = session_instance<Waypoint>();
  eng::Ref<Waypoint> next;
  bool isStart = false;

  eng::Vec3 target_position(eng::Vec3 from) const;

 protected:
  void awake() override;
  void on_destroy() override;
};

class SWS : public eng::Component {
  KB_COMPONENT(SWS)
 public:
  float actualSpeed = 10;
  std::vector<eng::Ref<eng::GameObject>> checkpoints;
  float distance = 2;

  int counter() const { return counter_; }

 protected:
  void late_update() override;

 private:
  int counter_ = 0;
  eng::Vec3 direction_;
};

}  // namespace game
