#pragma once
// finishCinematic: the finish line's cinematic, on the finish trigger of every
// race. When created it becomes `instance` and finds the on-screen handbrake,
// steer-left and steer-right buttons (unless the scene gave them). The first
// arrival of the car it watches that finishes the car's lap (lap_gate.h: over
// the line in the race direction after the route's halfway line) decides,
// once; a car rolling or reversing onto the line from the grid behind it, or
// one not yet halfway round, decides nothing:
//   - against the computer or in the career (isaimode or isofflinemode), a body
//     whose root is tagged "Player": the cinematic camera on, the gameplay camera
//     off, handbrake and steer-right held, winner 0, and 1 s later setwon: the
//     driving controls' canvas group fully transparent and controlbuttons hidden
//     (the race manager pays and shows the panels);
//   - online, a body tagged as the local car ("Player0" for local player 0,
//     "Player1" for 1; the other car is never looked at, each device reports only
//     its own arrival): the cameras as above, handbrake held, then steer-left if
//     count is odd and steer-right if even, count + 1, winner the local player
//     number, and 2 s later setwon: the race controller's "won_rpc"(winner),
//     then its cinematic hidden, then its "setofffinish". The controller is
//     reached only through those two named operations on race_controller, which
//     the online race's controller sets (a missing controller is logged).
// setfinishoff() disables this trigger (the remote call of the same name does it
// on both devices): nothing entering it decides any more.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "game/ai/lap_gate.h"
#include "game/session/session.h"

namespace eng {
class CanvasGroup;
class DriveButton;
class GameObject;
}  // namespace eng

namespace game {

class finishCinematic : public eng::Component {
  KB_COMPONENT(finishCinematic)
 public:
  static constexpr float kComputerRaceDelay = 1;
  static constexpr float kOnlineDelay = 2;
  static constexpr const char* kWonOperation = "won_rpc";
  static constexpr const char* kFinishOffOperation = "setofffinish";

  eng::Ref<eng::DriveButton> Handbrake, Left, right;
  eng::Ref<eng::GameObject> gameplaycamera;
  eng::Ref<eng::GameObject> CinematicCamera;
  eng::Ref<eng::GameObject> controlbuttons;
  eng::Ref<eng::CanvasGroup> canvasgroup;  // holds the driving controls
  static inline InstanceSlot<finishCinematic>& instance = session_instance<finishCinematic>();
  int count = 1;
  int winner = 0;
  eng::Ref<HalfwayGate> halfway;  // the route's halfway line
  // The online race's controller and its cinematic object.
  eng::Ref<eng::Component> race_controller;
  eng::Ref<eng::GameObject> cinematic;

  static void register_operations(eng::OperationTable& ops);
  void setwon();
  void setfinishoff();
  bool decided() const { return decided_; }

  void on_trigger_enter(const eng::Contact& c) override;

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void find_buttons();
  void roll_cameras();
  bool decided_ = false;
};

}  // namespace game
