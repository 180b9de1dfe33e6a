#pragma once
// The career progress that parking levels and ladder races both record in the
// profile (eng::prefs()): the furthest level reached and the running total of
// stars the level list shows.
namespace game {

// "earned_stars" stops growing once it is above this: 90 still takes the next
// award (up to 93), 91 or more takes none.
inline constexpr int kEarnedStarsCap = 90;

// When `level_num` is at least the stored "level1": "level1" = `level_num`,
// "played"N = 1 and "played_levels" = `level_num`. Returns whether it was the
// furthest level; an older level writes nothing.
bool record_furthest_level(int level_num);

// "earned_stars" += `stars` while it is at most kEarnedStarsCap.
void add_earned_stars(int stars);

}  // namespace game
