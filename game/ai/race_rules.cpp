/*
 * Keeps ladder progress and one-time promotions in the preference store, and steps and formats the
 * solo clock. Raising a promotion sets a guard key and a pending key; taking it clears only the
 * pending one, so a later raise is still refused. The clock holds no state here: the caller owns
 * the three values and passes them in again each frame.
 */
#include "game/ai/race_rules.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/progression/level_progress.h"
#include "game/progression/xp_levels.h"

namespace game {

void write_ladder_win_progress(int level_num) {
  if (!record_furthest_level(level_num)) return;
  add_earned_stars(kLadderWinStars);
  eng::prefs().set_int(pref_keys::levelstar_n(level_num), kLadderWinStars);
}

void write_ladder_fail_progress(int level_num) { eng::prefs().set_int(pref_keys::levelstar_n(level_num), 0); }

int win_promotion(int level_num) {
  if (level_num >= 17 && level_num <= 20) return 17;
  if (level_num >= 21 && level_num <= 24) return 21;
  if (level_num == 30) return 30;
  return 0;
}

int fail_promotion(int level_num) {
  if (level_num == 25 || level_num == 26) return 25;
  if (level_num == 27 || level_num == 28) return 27;
  if (level_num == 29) return 29;
  return 0;
}

bool raise_promotion(int offer) {
  eng::PrefStore& p = eng::prefs();
  if (offer == 0 || p.get_int(pref_keys::haschecked_n(offer)) == 1) return false;
  p.set_int(pref_keys::haschecked_n(offer), 1);
  p.set_int(pref_keys::call_n(offer), 1);
  return true;
}

bool take_promotion(int offer) {
  eng::PrefStore& p = eng::prefs();
  if (p.get_int(pref_keys::call_n(offer)) != 1) return false;
  p.set_int(pref_keys::call_n(offer), 0);
  return true;
}

bool online_promotion_due() {
  return eng::prefs().get_int(pref_keys::xplevel) >= kOnlinePlayLevel &&
         !eng::prefs().has_key(pref_keys::multiplepanel1);
}

void online_promotion_shown() { eng::prefs().set_int(pref_keys::multiplepanel1, 1); }

// The tests run in sequence, so show and hide can arrive together: 0.01 s left with dt 0.02 gives
// -0.01, sets show and red, then goes back to 0 with hide and time_up.
ClockTick tick_race_clock(float& seconds_left, bool& stopped, bool& ended, float dt) {
  ClockTick tick;
  if (seconds_left > 0) {
    if (!stopped) seconds_left -= dt;
    tick.show = !(stopped && ended);
    tick.red = tick.show && seconds_left <= kClockRedSeconds;
  }
  if (seconds_left < 0) {
    seconds_left = 0;
    tick.hide = true;
  }
  if (seconds_left == 0 && !ended) {
    ended = stopped = true;
    tick.time_up = true;
  }
  return tick;
}

std::string race_clock_text(float seconds) {
  if (seconds < 0) seconds = 0;
  // 125.7 s gives 2 whole minutes and 5.7 s over, cut to "02:05". Two digits are a minimum: 6000 s
  // reads "100:00".
  const int min = static_cast<int>(std::floor(seconds / 60));
  const int sec = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return fmt::format("{:02d}:{:02d}", min, sec);
}

}  // namespace game
