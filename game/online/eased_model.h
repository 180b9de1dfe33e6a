#pragma once
// EasedModel: what is drawn of the opponent's car eases after the car's body
// jumps to a received state, so the copy glides instead of stuttering.
//
// The body itself follows each state exactly as Net_Lag places it (position,
// rotation, velocity, the push by the message's age); only the visible parts
// are drawn off it: when the body jumps, the model stays where it was drawn
// (body_jumped) and the gap then closes by the fraction 1 − e^(−dt / kEaseSeconds)
// each frame, so a jump is spread over a few frames (about 95 % of it gone
// after three time constants) and the model ends exactly on the body. A jump of
// more than kSnapMetres (the car's first state, a reset) is not eased: the model
// goes with the body at once. The physics moves the body in fixed steps that
// need not meet the frames (50 steps a second against 60 frames), so the model
// is also drawn on along the body's velocity by the time the frame's end is
// ahead of the body (its last step, or the moment a state placed it): the car's
// frame-to-frame steps stay even.
//
// The visible parts are the car's direct children that hold no collider: the
// wheel objects the car controller places on their colliders each frame (this
// component must be added after the car controller, so it runs after it), and
// the others (the body with its glass and lamps, the headlights) at the pose
// they had when it started.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
}

namespace game {

class EasedModel : public eng::Component {
  KB_COMPONENT(EasedModel)
 public:
  static constexpr float kEaseSeconds = 0.08f;
  static constexpr float kSnapMetres = 8;
  static constexpr double kMostLead = 0.05;  // seconds the model is ever drawn on past its body

  // The body has just jumped; it stood at `from`, `from_rotation` and moved at
  // `from_velocity` before.
  void body_jumped(eng::Vec3 from, eng::Quat from_rotation, eng::Vec3 from_velocity);
  // How far what is drawn stands from the body, and how it is turned off it.
  eng::Vec3 drawn_offset() const { return offset_ + lead_; }
  eng::Quat drawn_turn() const { return turn_; }

 protected:
  void start() override;
  void late_update() override;

 private:
  struct Part {
    eng::Ref<eng::GameObject> object;
    bool placed_each_frame = false;  // a wheel: the car controller sets its world pose every frame
    eng::Vec3 position;              // the others: the local pose they keep
    eng::Quat rotation;
  };
  void find_parts();
  void draw_parts();
  double lead_seconds() const;

  std::vector<Part> parts_;
  eng::Vec3 offset_;       // the eased part, closing
  eng::Vec3 lead_;         // this frame's lead over the last physics step
  double body_ahead_ = 0;  // how far the body's time stands past the physics time (set by a state)
  eng::Quat turn_;
  bool found_ = false;
};

}  // namespace game
