#pragma once
// The guided drive's hint panels and pop-ups (build index 4 while "racedemo"
// is 0). One per demonstration scene; `instance` is set when it starts
// whatever "racedemo" holds.
//
// Start, only while "racedemo" is 0: the driving controls `race`, `breaks`,
// `steer` and `gearparent` hidden, the lever `gear` and the tutorial canvas
// `parentpanel` shown; 0.1 s later offbuttons(): `race`, `breaks`,
// `steering` and `handbrake` hidden and the lever's `canexcel` cleared, so the
// lever no longer switches the pedals while the hints lead.
//
// turniton(), turnon(object), turnoff(object), raceanimon(object) and
// raceanimoff(object) act only while "racedemo" is 0: turniton shows `race`
// and enables `raceanim`; turnon / turnoff show / hide the object;
// raceanimon / raceanimoff enable / disable the object's animator.
// TurnAnimoff() sets "Exit" on popUps[0]. setfinish(), while "racedemo" is 0:
// "racedemo" = 1, the steering hints and `steerPanel` hidden, `result` shown.
// nextanim(object) shows the object and hides the tutorial canvas `parentpanel`.
// load_menu() (the result panel's exit) resumes the game's audio, clears the
// ad scheduler's pause and opens the main menu.
//
// The way back and the way out, from the pause: back_to_road() puts the
// player's car, standing still, at the last hint's place reached on the road
// (`hint_places`: the start, the braking point, the steering point; each
// trigger reports its place through reached_hint), so a car that left the road
// for the grass, or fell off the edge, carries on from there; load_menu()
// leaves the drive for the menu, whose first-run panel offers it again, or
// the skip, while "racedemo" is 0.
//
// Pop-ups run hint_popup_moves(): they grow in, stay, and on their bool
// "Exit" shrink away and switch themselves off.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/media/animator.h"
#include "game/session/session.h"

namespace game {

class tutorialdemo : public eng::Component {
  KB_COMPONENT(tutorialdemo)
  using Obj = eng::Ref<eng::GameObject>;

 public:
  static constexpr float kOffButtonsDelay = 0.1f;
  // The pop-ups by their place in `popUps`.
  static constexpr int kWelcomePopUp = 0, kGearPopUp = 2, kSteerPopUp = 5;
  // The hint places by their place in `hint_places`.
  static constexpr int kStartPlace = 0, kBrakingPlace = 1, kSteeringPlace = 2;

  static inline InstanceSlot<tutorialdemo>& instance = session_instance<tutorialdemo>();

  Obj lastPanel, RacePanel, BrakePanel, steerPanel;
  std::vector<eng::Ref<eng::Animator>> popUps;
  Obj race, breaks, steer, gear, gearparent, steering, handbrake;
  Obj parentpanel;
  eng::Ref<eng::Animator> raceanim, breakanim;
  Obj geartext, seattext, racetext, breaktext, steertext;
  Obj steeringobj1, steeringobj2;
  Obj result;
  std::vector<Obj> hint_places;  // car poses on the road, in the order driven

  static void register_operations(eng::OperationTable& ops);

  void turniton();
  void offbuttons();
  void turnon(Obj object);
  void turnoff(Obj object);
  void raceanimon(Obj object);
  void raceanimoff(Obj object);
  void TurnAnimoff();
  void setfinish();
  void nextanim(Obj object);
  // The result's ways out: both resume the game audio the finish paused
  // (and the ad scheduler's pause); load_menu then opens the main menu.
  void resume_audio();
  void load_menu();
  // Sets "Exit" on popUps[i] (nothing when there is no such pop-up).
  void exit_popup(int i);
  // The drive reached hint place `place`; the furthest one reached counts.
  void reached_hint(int place);
  int hint_reached() const { return hint_reached_; }
  void back_to_road();

 protected:
  void start() override;
  void on_destroy() override;

 private:
  int hint_reached_ = kStartPlace;
};

// Whether the guided drive is still to be driven ("racedemo" 0).
bool demo_running();

// The pop-ups' moves: "in" (grow and fade in), "shown", then on "Exit" "out"
// (shrink and fade) and "gone", which switches the object off. The object
// needs a canvas group. `hold_event`, when given, is an operation of a
// component on the pop-up's object called `hold` seconds after it is shown.
std::shared_ptr<const eng::AnimatorController> hint_popup_moves();
std::shared_ptr<const eng::AnimatorController> hint_popup_moves(float hold, std::string_view type,
                                                                const eng::Operation* hold_event);
// A control that pulses to be pressed.
std::shared_ptr<const eng::AnimatorController> press_me_pulse();

}  // namespace game
