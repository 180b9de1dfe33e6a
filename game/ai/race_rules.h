#pragma once
// The rules of the race against the computer that do not depend on a scene:
// what a ladder level records when it is won or failed, the one-time
// promotions its panels raise, and the race clock's text. The payouts are the
// one table of payouts.h; the level data (tracks, limits) is ladder_levels.h.
#include <string>

namespace game {

// A won ladder level on the furthest level reached (at least the stored
// "level1") records it as the furthest (level_progress.h), adds its three stars
// to "earned_stars" (capped as there) and writes "levelstar"N = 3. An older
// level records nothing: it still pays (payouts.h), but moves no progress.
inline constexpr int kLadderWinStars = 3;
void write_ladder_win_progress(int level_num);
// A failed ladder level writes "levelstar"N = 0, whatever it had.
void write_ladder_fail_progress(int level_num);

// The one-time promotion ("call"N, guarded by "haschecked"N) a level raises.
// Won: 17 on levels 17 to 20 (the paint shop), 21 on 21 to 24 (the decal
// shop), 30 on level 30 (raised, never shown). Failed: 25 on levels 25 and 26
// and 27 on 27 and 28 (the car shop), 29 on level 29 (the decal shop, shown
// after the next win). 0: none.
int win_promotion(int level_num);
int fail_promotion(int level_num);
// The first time only: "haschecked"N = 1 and "call"N = 1. Returns whether it
// was raised now; 0 raises nothing.
bool raise_promotion(int offer);
// A pending promotion ("call"N = 1) is cleared; returns whether it was pending.
bool take_promotion(int offer);

// The online-play promotion is due from stored driver level ("xplevel") 3 on,
// until "multiplepanel1" records it as shown.
bool online_promotion_due();
void online_promotion_shown();

// The ladder clock: "MM:SS", whole minutes and the whole seconds left over,
// negative times as 00:00 (65.9 s is "01:05"). It turns red from 10 s left.
inline constexpr float kClockRedSeconds = 10;
std::string race_clock_text(float seconds);

// One frame of a solo level's clock. While time is left it runs down unless
// `stopped`, and it is shown (red from kClockRedSeconds) unless it is both
// stopped and `ended`. Run past 0 it is set to 0 and hidden. At 0 for the first
// time it ends: `ended` and `stopped` are set and the level is out of time.
struct ClockTick {
  bool show = false;     // show seconds_left
  bool red = false;      // in the clock's last seconds
  bool hide = false;     // the clock ran out: hide it
  bool time_up = false;  // this frame ran the level out of time
};
ClockTick tick_race_clock(float& seconds_left, bool& stopped, bool& ended, float dt);

}  // namespace game
