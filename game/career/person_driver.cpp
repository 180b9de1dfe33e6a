#include "game/career/person_driver.h"

#include <cmath>

#include "engine/core/math.h"

namespace game {

bool PersonHands::pedal(float asked, bool held) const {
  return held ? asked > style_.pedal_release : asked > style_.pedal_press;
}

int PersonHands::steering_key(float wanted) const {
  const int now = held_.right ? 1 : (held_.left ? -1 : 0);
  if (since_steer_change_ < style_.shortest_tap) return now;
  // How far the wheel is short of what is wanted: a key goes down once it is a
  // band short, and comes up once the wheel has gone a band past it.
  const float short_by = wanted - feel_.value();
  if (now == 1) return short_by > -style_.steer_band ? 1 : 0;
  if (now == -1) return short_by < style_.steer_band ? -1 : 0;
  if (short_by > style_.steer_band) return 1;
  if (short_by < -style_.steer_band) return -1;
  return 0;
}

HeldKeys PersonHands::step(const DriveCommand& asked, float speed_kmh, float dt) {
  clock_ += dt;
  since_steer_change_ += dt;
  seen_.push_back({clock_, asked});
  // The newest ask old enough to have been answered by now.
  while (seen_.size() > 1 && seen_[1].at <= clock_ - style_.reaction_seconds) seen_.pop_front();
  const bool answering = seen_.front().at <= clock_ - style_.reaction_seconds;
  if (answering) {
    const DriveCommand& now = seen_.front().asked;
    const float wanted = now.horizontal + style_.weave * std::sin(2 * eng::kPi * clock_ / style_.weave_period);
    const int key = steering_key(wanted);
    if (key != (held_.right ? 1 : (held_.left ? -1 : 0))) since_steer_change_ = 0;
    held_.right = key == 1;
    held_.left = key == -1;
    held_.up = pedal(now.vertical, held_.up);
    held_.down = !held_.up && pedal(-now.vertical, held_.down);
    held_.space = now.handbrake;
  }
  feel_.step(held_.right ? 1.0f : (held_.left ? -1.0f : 0.0f), dt, speed_kmh);
  return held_;
}

}  // namespace game
