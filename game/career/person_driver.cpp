#include "game/career/person_driver.h"

#include <cmath>

#include "engine/core/math.h"

namespace game {

bool PersonHands::key_for(float asked, bool held, float press, float release) const {
  return held ? asked > release : asked > press;
}

HeldKeys PersonHands::step(const DriveCommand& asked, float dt) {
  clock_ += dt;
  seen_.push_back({clock_, asked});
  // The newest ask old enough to have been answered by now.
  while (seen_.size() > 1 && seen_[1].at <= clock_ - style_.reaction_seconds) seen_.pop_front();
  if (seen_.front().at > clock_ - style_.reaction_seconds) return held_;
  const DriveCommand& now = seen_.front().asked;

  const float steer = now.horizontal + style_.weave * std::sin(2 * eng::kPi * clock_ / style_.weave_period);
  held_.right = key_for(steer, held_.right, style_.steer_press, style_.steer_release);
  held_.left = !held_.right && key_for(-steer, held_.left, style_.steer_press, style_.steer_release);
  held_.up = key_for(now.vertical, held_.up, style_.pedal_press, style_.pedal_release);
  held_.down = !held_.up && key_for(-now.vertical, held_.down, style_.pedal_press, style_.pedal_release);
  held_.space = now.handbrake;
  return held_;
}

}  // namespace game
