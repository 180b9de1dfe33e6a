/*
 * Registers the steps of two components under the names animations call, and carries them out by
 * playing a sound or by showing and hiding the objects in their fields. In ReverseAnimations,
 * TurnAnimationOn() leads to NextPhase() through a delayed call, and both depend on isEnd.
 */
#include "game/effects/animation_events.h"

#include "engine/core/object_toggles.h"
#include "engine/media/audio_source.h"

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
  if (ischeck) eng::set_active(checkboxtick, true);
}

void AnimationEvents::twoobjs() {
  if (!isline) return;
  eng::set_active(AnimationEventson, true);
  eng::set_active(AnimationEventson1, true);
}

void AnimationEvents::Animationevent() { eng::set_active(AnimationEventson, true); }

void ReverseAnimations::register_operations(eng::OperationTable& ops) {
  ops.add("TurnAnimationOn", &ReverseAnimations::TurnAnimationOn);
  ops.add("NextPhase", &ReverseAnimations::NextPhase);
}

void ReverseAnimations::set_reverse(bool on) {
  for (const eng::Ref<eng::Animator>& a : AnimationOn) {
    // An entry whose animator is gone or was not set is skipped, so the rest still change.
    if (eng::Animator* animator = a.get()) animator->set_bool("Reverse", on);
  }
}

void ReverseAnimations::TurnAnimationOn() {
  if (!isEnd) return;
  set_reverse(true);
  invoke(&ReverseAnimations::NextPhase, kReverseSeconds);
}

void ReverseAnimations::NextPhase() {
  // Tested again because isEnd may have changed during the delay; with two calls pending, the
  // first clears it and the second stops here.
  if (!isEnd) return;
  set_reverse(false);
  eng::set_active(Nexpanel, true);
  eng::set_active(thispanel, false);
  isEnd = false;
}

}  // namespace game
