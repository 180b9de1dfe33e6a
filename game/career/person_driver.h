#pragma once
// A person's hands on a keyboard, for the driver that stands in for a player:
// it sees what the road asks for (a DriveCommand from the line it follows) a
// reaction time late, and answers only with keys, held or let go, as a
// keyboard player does: full throttle or none, a steering key pressed when the
// bend asks for a fair share of lock and released once it asks for little,
// and a slow weave of a person who never holds the line exactly.
//
// The game's own keyboard handling turns those keys into steering and pedals,
// so a level this driver finishes is one a keyboard player can finish.
#include <deque>

#include "game/career/drive_command.h"

namespace game {

struct PersonStyle {
  float reaction_seconds = 0.25f;  // how late the road's asks are answered
  LinePace pace{0.92f, 0.88f};     // a little slower than the line allows
  float steer_press = 0.2f;        // share of full lock asked that makes the key go down
  float steer_release = 0.07f;     // and little enough to let it go
  float pedal_press = 0.3f;        // throttle or brake asked that presses the pedal key
  float pedal_release = 0.1f;
  float weave = 0.06f;             // steering error, share of full lock
  float weave_period = 3.3f;       // seconds of one weave
};

struct HeldKeys {
  bool left = false, right = false, up = false, down = false, space = false;
  bool operator==(const HeldKeys&) const = default;
};

class PersonHands {
 public:
  explicit PersonHands(PersonStyle style = {}) : style_(style) {}
  const PersonStyle& style() const { return style_; }

  // Takes what the road asks for now and `dt` seconds of the person's time;
  // gives the keys held now, answering what it asked a reaction time ago.
  HeldKeys step(const DriveCommand& asked, float dt);

 private:
  struct Seen {
    float at;
    DriveCommand asked;
  };
  bool key_for(float asked, bool held, float press, float release) const;

  PersonStyle style_;
  std::deque<Seen> seen_;
  float clock_ = 0;
  HeldKeys held_;
};

}  // namespace game
