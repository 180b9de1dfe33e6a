#pragma once
// A person's hands on a keyboard, for the driver that stands in for a player:
// it sees what the road asks for (a DriveCommand from the line it follows) a
// reaction time late, and answers only with keys, held or let go, as a
// keyboard player does. A player feels where the wheel is: a steering key
// goes down while the wheel is short of what the bend asks and comes up once
// it is there, never quicker than a finger taps, so a gentle bend is a run of
// taps and a hairpin a held key. The pedals are full or nothing, and the line
// is never held exactly (a slow weave).
//
// The game's own keyboard handling turns those keys into steering and pedals,
// so a level this driver finishes is one a keyboard player can finish.
#include <deque>

#include "engine/vehicle/key_steering.h"
#include "game/career/drive_command.h"

namespace game {

struct PersonStyle {
  float reaction_seconds = 0.2f;  // how late the road's asks are answered
  LinePace pace{0.92f, 0.88f};    // a little slower than the line allows, more so in the bends
  float steer_band = 0.05f;       // share of the lock a player lets the wheel be off by
  float shortest_tap = 0.06f;     // seconds a key stays down, or up, at the least
  float pedal_press = 0.3f;       // throttle or brake asked that presses the pedal key
  float pedal_release = 0.1f;
  float weave = 0.04f;        // steering error, share of full lock
  float weave_period = 3.3f;  // seconds of one weave
};

struct HeldKeys {
  bool left = false, right = false, up = false, down = false, space = false;
  bool operator==(const HeldKeys&) const = default;
};

class PersonHands {
 public:
  explicit PersonHands(PersonStyle style = {}) : style_(style) {}
  const PersonStyle& style() const { return style_; }

  // Takes what the road asks for now, the car's speed and `dt` seconds of the
  // person's time; gives the keys held now, answering what the road asked a
  // reaction time ago.
  HeldKeys step(const DriveCommand& asked, float speed_kmh, float dt);

 private:
  struct Seen {
    float at;
    DriveCommand asked;
  };
  bool pedal(float asked, bool held) const;
  int steering_key(float wanted) const;  // -1 left, 0 none, 1 right

  PersonStyle style_;
  std::deque<Seen> seen_;
  float clock_ = 0;
  float since_steer_change_ = 1;
  eng::KeySteering feel_;  // where the player feels the wheel is
  HeldKeys held_;
};

}  // namespace game
