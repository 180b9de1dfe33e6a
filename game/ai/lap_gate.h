#pragma once
// What makes an arrival at a race's finish line a finished lap. The grid stands
// kFinishBeforeGrid metres past the finish, so a car that rolls back off its
// grid slot (Pine Ridge's start straight falls towards the line), reverses, or
// turns round at the start would reach the finish trigger at once. A car's
// arrival counts only when it comes over the line in the race direction after
// it has been over the halfway line, in the race direction too, and not back.
//
// "In the race direction" is read from the car's root (its middle): a car
// entering a line's trigger comes in the race direction when its root is still
// before the line (metres_past < 0), since whatever part of it touched the
// trigger first is ahead of its middle; a car reversing into it from beyond has
// its root past the line.
//
// HalfwayGate: a trigger across the road and its verges at half the lap, its
// forward the race direction. Each time a body of a car (any root) leaves it,
// the car has passed halfway if its root is beyond the line then, and has not
// if it left back the way it came. Cars it never saw have not passed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
class Transform;
struct Contact;
}  // namespace eng

namespace game {

// Metres from the line (an object whose forward is the race direction) to
// `point` along the race direction: negative before it, positive past it.
float metres_past(const eng::Transform& line, eng::Vec3 point);

class HalfwayGate : public eng::Component {
  KB_COMPONENT(HalfwayGate)
 public:
  bool passed(const eng::GameObject& car) const;

  void on_trigger_exit(const eng::Contact& c) override;

 private:
  std::vector<eng::Ref<eng::GameObject>> passed_;  // car roots past halfway
};

// Whether the body of contact `c` entering the finish trigger on `finish_line`
// finishes its car's lap: it comes in the race direction and `halfway` has
// seen the car pass. A finish without a halfway gate checks the direction only.
bool finishes_lap(const eng::Contact& c, const eng::GameObject& finish_line, const HalfwayGate* halfway);

}  // namespace game
