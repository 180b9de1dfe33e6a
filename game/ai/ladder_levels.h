#pragma once
// The thirty levels of the career ladder as data: the track each is laid on,
// its time limit and the computer's difficulty on the racing levels; and the
// track of each of the six races against the computer that stand in for an
// online opponent.
//
// The races are levels 5, 6, 11, 12, 17, 18, 23, 24, 29 and 30: odd ones on
// track 5 and even ones on track 4 (the computer drives its list 11 on odd
// levels and its list 6 on even ones, the lists those tracks fill). The other
// levels go round the four solo tracks in order. Difficulty by level:
// 5 and 6 "easylite", 11 and 12 "easy", 17 and 18 "medium", 23 and above
// "hard". A racing level has no time limit (0); a solo level's limit closes in
// as the ladder climbs, from 1.55 times the person-like driver's lap of its
// track on level 1 (a keyboard player who drives like that has a third of the
// clock to spare) to 1.07 times the precise reference driver's on the last
// solo level (about 7 % to spare for it).
#include <string>

namespace game {

inline constexpr int kLadderLevels = 30;
inline constexpr int kFallbackLevels = 6;

// Levels 1 to 30; anything else is clamped into range.
int ladder_level_in_range(int level);
int ladder_track(int level);
float ladder_time(int level);
bool ladder_is_race(int level);
// The difficulty a level writes before the computer's car starts, or "" for the
// levels that leave it unchanged.
std::string ladder_difficulty(int level);

// Races against the computer reached from the online lobby, levels 1 to 6.
int fallback_track(int level);

// Seconds on the level clock the harness's drivers take round a track alone:
// the precise reference driver (autodrive on) and the person-like one
// (autodrive person). The time limits are built on both.
float reference_lap(int track);
float person_lap(int track);

}  // namespace game
