/*
 * Lets animations drive the menu screens through operations registered by name, with boolean
 * fields deciding whether a gated step takes effect. The reversing panel works in two steps: the
 * first starts the animators backwards and schedules the second, which hands over to the next
 * panel. Both test isEnd, and the second clears it.
 */
#include "game/effects/animation_events.h"

#include "engine/media/audio_source.h"
#include "game/effects/show_object.h"

namespace game {

void AnimationEvents::register_operations(eng::OperationTable& ops) {
  ops.add("startsound", &AnimationEvents::startsound);
  ops.add("playsound", &AnimationEvents::playsound);
  ops.add("checkbox", &AnimationEvents::checkbox);
  ops.add("twoobjs", &AnimationEvents::twoobjs);
  ops.add("Animationevent", &AnimationEvents::Animationevent);
}

void AnimationEvents::startsound() {
  if (!istitle) return;
  if (auto* sound = game_object().get<eng::AudioSource>()) sound->play();
}

void AnimationEvents::checkbox() {
  if (ischeck) show_object(checkboxtick, true);
}

void AnimationEvents::twoobjs() {
  if (!isline) return;
  show_object(AnimationEventson, true);
  show_object(AnimationEventson1, true);
}

void AnimationEvents::Animationevent() { show_object(AnimationEventson, true); }

void ReverseAnimations::register_operations(eng::OperationTable& ops) {
  ops.add("TurnAnimationOn", &ReverseAnimations::TurnAnimationOn);
  ops.add("NextPhase", &ReverseAnimations::NextPhase);
}

void ReverseAnimations::set_reverse(bool on) {
  for (const eng::Ref<eng::Animator>& a : AnimationOn) {
    // A reference that no longer resolves is skipped, so the remaining animators still get the
    // flag.
    if (eng::Animator* animator = a.get()) animator->set_bool("Reverse", on);
  }
}

void ReverseAnimations::TurnAnimationOn() {
  if (!isEnd) return;
  set_reverse(true);
  invoke("NextPhase", kReverseSeconds);
}

void ReverseAnimations::NextPhase() {
  // Tested again because isEnd may have been cleared during the wait; if the step was scheduled
  // twice, the second run stops here.
  if (!isEnd) return;
  set_reverse(false);
  show_object(Nexpanel, true);
  show_object(thispanel, false);
  isEnd = false;
}

}  // namespace game
