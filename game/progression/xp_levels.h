#pragma once
// Driver levels, rank titles and licence classes, all derived from the XP total
// stored under "xp".
//
// Level L (1..100) starts at 50·(L−1)·L XP, so the first levels begin at 0, 100,
// 300, 600 and 1000 XP, and every total from 50·99·100 XP on is level 100.
#include <string_view>

namespace game {

inline constexpr int kMaxDriverLevel = 100;

// First XP total of driver level `level` (1..100): 50·(level−1)·level.
int xp_threshold_of_level(int level);

// The level of an XP total without touching the store: for totals received from
// another device (player cards, online results). Negative totals are level 1.
int level_of_xp(int xp);

// The stored-level operation every screen showing the local driver uses: walks
// the 100 thresholds in order and writes "xplevel" for each one `k` reaches,
// then returns the stored "xplevel". A negative total writes nothing, so the
// level stored before is returned unchanged.
int getxplevel(int k);

// The total at which the level after the current one starts (50·L·(L+1) for a
// total in level L), compared in floating point. Never below 100, so callers may
// divide by it: totals under 100, negative ones included, give 100; totals at or
// above level 100's threshold give 50·100·101.
float getthreashhold(int k);

// The two places that apply the rank ladder differ in their first row and in
// the spelling of the third title; both spellings are stored as written.
enum class LadderVariant {
  main_menu,    // "Learner" when xp <= 0 (1..99 XP leaves both strings alone); "Amature"
  award_panel,  // "Learner" when xp > 0; "Amateur"
};

// Writes "rank" and "liscence" for `xp`: every matching row overwrites both, so
// the last matching row wins; with no match both keep their stored values.
void apply_rank_ladder(int xp, LadderVariant variant);

// The stored part of the main menu's step when its controller is created:
// clears the online result flags "iswinner" and "islooser", stores the level of
// the stored XP and applies the main-menu ladder. Returns the stored level. The
// online-play button's part is main_menu_ladder_step (main_menu_ladder.h).
int store_main_menu_marks();

// The level from which online play is open.
inline constexpr int kOnlinePlayLevel = 3;

}  // namespace game
