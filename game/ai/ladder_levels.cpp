#include "game/ai/ladder_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/ai/race_tracks.h"  // kTrackCount

namespace game {

namespace {

int clamp_level(int level) { return ladder_level_in_range(level); }

// Seconds on the level clock from the grid over the finish line of each track,
// alone on it, for the harness's two drivers: the precise reference driver and
// the person-like one, who steers with keys through the steering ramp a
// reaction time late (measured by bench/race_bench's BM_LadderLevel and
// tests/ai/reference_lap_test; the racing tracks' for comparison).
constexpr std::array<float, kTrackCount> kReferenceLap{73.3f, 83.2f, 82.2f, 110.0f, 82.1f, 70.0f};
constexpr std::array<float, kTrackCount> kPersonLap{84.9f, 95.0f, 91.3f, 124.9f, 95.3f, 79.1f};
// The first solo level's limit over the person's lap, so a player who drives
// like that has a third of the clock to spare; the last's over the reference
// driver's, a challenge even for it.
constexpr float kFirstLimit = 1.55f;
constexpr float kLastLimit = 1.07f;
// How the limits close in along the ladder: quicker at first, so the middle
// of the career already asks for clean driving.
constexpr float kClimbCurve = 0.7f;
constexpr int kSoloLevels = 20;

// 0 for the first solo level, kSoloLevels − 1 for the last.
int solo_rank(int level) {
  int rank = 0;
  for (int l = 1; l < level; ++l) rank += ladder_is_race(l) ? 0 : 1;
  return rank;
}

}  // namespace

int ladder_level_in_range(int level) { return std::clamp(level, 1, kLadderLevels); }

bool ladder_is_race(int level) {
  const int in_cycle = (clamp_level(level) - 1) % 6;
  return in_cycle == 4 || in_cycle == 5;
}

int ladder_track(int level) {
  level = clamp_level(level);
  if (ladder_is_race(level)) return level % 2 != 0 ? 5 : 4;
  return ((level - 1) % 6) % 4;
}

float reference_lap(int track) {
  return kReferenceLap[static_cast<std::size_t>(std::clamp(track, 0, kTrackCount - 1))];
}

float person_lap(int track) { return kPersonLap[static_cast<std::size_t>(std::clamp(track, 0, kTrackCount - 1))]; }

float ladder_time(int level) {
  level = clamp_level(level);
  if (ladder_is_race(level)) return 0;
  const int track = ladder_track(level);
  const float climb = std::pow(static_cast<float>(solo_rank(level)) / (kSoloLevels - 1), kClimbCurve);
  const float first = kFirstLimit * person_lap(track);
  const float last = kLastLimit * reference_lap(track);
  return std::ceil(first + (last - first) * climb);
}

std::string ladder_difficulty(int level) {
  if (level == 5 || level == 6) return "easylite";
  if (level == 11 || level == 12) return "easy";
  if (level == 17 || level == 18) return "medium";
  if (level >= 23) return "hard";
  return "";
}

int fallback_track(int level) {
  constexpr int kTracks[kFallbackLevels] = {0, 4, 2, 3, 1, 5};
  return kTracks[std::clamp(level, 1, kFallbackLevels) - 1];
}

}  // namespace game
