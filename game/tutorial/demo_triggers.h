#pragma once
// The guided drive's road triggers and their small companions. A trigger
// reacts to a body whose root object is tagged "Player"; "the car" is the
// vehicle registry's current car.
//
// breakevent (the braking point): hides itself when it starts and "racedemo"
// is not 0. On entry: tutorialdemo told its braking place is reached; `seattext`, `racetext` and `RacePanel` hidden,
// `BrakePanel` shown; the accelerate hint's animator off and the accelerate
// control back at scale 1; the brake hint's animator restarted; `steer` and
// `breaks` shown with `breaktext`; the car kinematic (it stops dead);
// `TEXTOFBRAKE` shown; the trigger hidden.
//
// setevent: setsteeringanim() (the brake hint's end) hides `BrakePanel` and
// lets the car move again. With `isfirst` it hides its own object on the
// first frame the lever's `canexcel` is clear.
//
// steerevent (the steering point), on the first entry while `steerend`:
// tutorialdemo told its steering place is reached; its `steer`, `steerPanel` and `steertext` shown; the car
// kinematic; its own `steer` hidden and `steeranim` shown; `steerend` cleared;
// kHoldSeconds later carresume(): the lever's `canexcel` set, "Exit" on the
// steering pop-up, `lastPanel` hidden, the car free, `steer` back and
// `steeranim` gone, `steertext` hidden, the lever shown, the image of
// `steerPanel` off, and 0.5 s later `lastPanel` hidden once more.
//
// demofinish (the finish), on entry while `isend`: the ad scheduler paused,
// `isend` cleared, "racedemo" = 1, "tutorial" = 1, the steering hints hidden,
// "cash" + 8000, the car kinematic, "xp" = 1000; 1 s later all game audio
// paused and the result panel shown.
//
// democorrection: whenever it is shown, shows the TextFull object again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace game {

inline constexpr int kDemoCashPrize = 8000;
inline constexpr int kDemoXp = 1000;

// Whether a contact's root is the player's car.
bool is_player(const eng::Contact& c);
// Makes the player's car kinematic (held where it is) or dynamic again.
void hold_player_car(bool held);

class breakevent : public eng::Component {
  KB_COMPONENT(breakevent)
 public:
  eng::Ref<eng::GameObject> TEXTOFBRAKE;

  void on_trigger_enter(const eng::Contact& c) override;

 protected:
  void start() override;
};

class setevent : public eng::Component {
  KB_COMPONENT(setevent)
 public:
  bool isfirst = false;

  static void register_operations(eng::OperationTable& ops);
  void setsteeringanim();

 protected:
  void update() override;
};

class steerevent : public eng::Component {
  KB_COMPONENT(steerevent)
 public:
  static constexpr float kHoldSeconds = 3;
  static constexpr float kLastPanelAgain = 0.5f;

  eng::Ref<eng::GameObject> steer, steeranim;
  bool steerend = true;

  static void register_operations(eng::OperationTable& ops);
  void carresume();
  void hide_last_panel();
  void on_trigger_enter(const eng::Contact& c) override;
};

class demofinish : public eng::Component {
  KB_COMPONENT(demofinish)
 public:
  static constexpr float kResultDelay = 1;
  bool isend = true;

  static void register_operations(eng::OperationTable& ops);
  void show_result();
  void on_trigger_enter(const eng::Contact& c) override;
};

class democorrection : public eng::Component {
  KB_COMPONENT(democorrection)
 protected:
  void on_enable() override;
};

}  // namespace game
