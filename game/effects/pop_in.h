#pragma once
// The screens' "pop in": an element grows from a fraction of its size, just
// past full size at kPopOvershootAt of the move, and settles at full size.
#include <memory>
#include <string>

#include "engine/media/animator_controller.h"

namespace game {

inline constexpr float kPopOvershootAt = 0.7f;

// The scale track of the move on the object at `path` ("" the animator's own).
eng::PropertyTrack pop_in_track(float from, float overshoot, float seconds, std::string path = "");

// A state named `name` that makes the move in `seconds` (events are the caller's).
eng::AnimatorState pop_in_state(std::string name, float from, float overshoot, float seconds);

// A new controller of that one state, "pop"; callers keep one per look.
std::shared_ptr<const eng::AnimatorController> pop_in_controller(float from, float overshoot, float seconds);

}  // namespace game
