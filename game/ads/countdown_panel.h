#pragma once
// A panel that closes itself after a countdown (setactive): an offer the player
// has kCountdownSeconds to take.
//
// OnEnabled() (an animation event of the panel's opening) shows "15" in timer,
//   then each second the next lower value in two digits ("14" ... "01"), and a
//   second after "01" shows "00" and closes the panel. Calling it again
//   restarts the count.
// closeit() (the close button, the count's end) stops the count and hides the
//   panel's own object.
// turnon() shows button (the panel's close button, shown a moment after it opens).
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr int kCountdownSeconds = 15;

class setactive : public eng::Component {
  KB_COMPONENT(setactive)
 public:
  eng::Ref<eng::GameObject> button;
  eng::Ref<eng::Text> timer;

  static void register_operations(eng::OperationTable& ops);
  void turnon();
  void closeit();
  void OnEnabled();
  bool counting() const { return counting_; }

 private:
  eng::Routine count_down();
  void show(int seconds);

  eng::RoutineHandle countdown_;
  bool counting_ = false;
};

// "15", "09", "00": the countdown's two-digit text.
std::string two_digits(int seconds);

}  // namespace game
