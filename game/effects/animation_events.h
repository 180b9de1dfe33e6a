#pragma once
// Steps of the screens' animations that animation events call by name.
//
// AnimationEvents (the title and check-box animations of the menus):
//   startsound()     plays the object's own sound source, on a title only;
//   playsound()      nothing (kept for animations that call it);
//   checkbox()       shows checkboxtick, on a check box only;
//   twoobjs()        shows both AnimationEventson objects, on a line only;
//   Animationevent() shows AnimationEventson.
//
// ReverseAnimations (a panel that plays its animators backwards, then hands
// over to the next panel), each step only while isEnd:
//   TurnAnimationOn() sets "Reverse" on every animator of AnimationOn and runs
//                     NextPhase kReverseSeconds later;
//   NextPhase()       clears "Reverse", shows Nexpanel, hides thispanel and
//                     clears isEnd, so it happens once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/media/animator.h"

namespace game {

class AnimationEvents : public eng::Component {
  KB_COMPONENT(AnimationEvents)
 public:
  bool isplayable = false;  // not read
  bool isline = false;
  eng::Ref<eng::GameObject> AnimationEventson;
  eng::Ref<eng::GameObject> AnimationEventson1;
  eng::Ref<eng::GameObject> AnimationEventsoff;  // not read
  bool ischeck = false;
  eng::Ref<eng::GameObject> checkboxtick;
  bool istitle = false;

  static void register_operations(eng::OperationTable& ops);
  void startsound();
  void playsound() {}
  void checkbox();
  void twoobjs();
  void Animationevent();
};

inline constexpr float kReverseSeconds = 2;

class ReverseAnimations : public eng::Component {
  KB_COMPONENT(ReverseAnimations)
 public:
  eng::Ref<eng::GameObject> Nexpanel;
  eng::Ref<eng::GameObject> thispanel;
  bool isEnd = false;
  std::vector<eng::Ref<eng::Animator>> AnimationOn;

  static void register_operations(eng::OperationTable& ops);
  void TurnAnimationOn();
  void NextPhase();

 private:
  void set_reverse(bool on);
};

}  // namespace game
