/*
 * Builds a scale animation that runs from a starting size through an overshoot to exactly full
 * size, as a track, a state holding that track, or a controller holding that state.
 */
#include "game/effects/pop_in.h"

#include <utility>

namespace game {

eng::PropertyTrack pop_in_track(float from, float overshoot, float seconds, std::string path) {
  // The middle key sits at a fraction of the length, so it moves with seconds; z stays 1.
  return {std::move(path),
          "scale",
          {{0, eng::Vec3{from, from, 1}},
           {seconds * kPopOvershootAt, eng::Vec3{overshoot, overshoot, 1}},
           {seconds, eng::Vec3::one()}}};
}

eng::AnimatorState pop_in_state(std::string name, float from, float overshoot, float seconds) {
  eng::AnimatorState s{.name = std::move(name), .length = seconds};
  s.tracks.push_back(pop_in_track(from, overshoot, seconds));
  return s;
}

std::shared_ptr<const eng::AnimatorController> pop_in_controller(float from, float overshoot, float seconds) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->add_state(pop_in_state("pop", from, overshoot, seconds));
  return c;
}

}  // namespace game
