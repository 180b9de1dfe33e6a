#include "game/ai/ladder_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/ai/race_tracks.h"  // kTrackCount

namespace game {

namespace {

int clamp_level(int level) { return ladder_level_in_range(level); }

// Seconds the harness's reference driver takes from the grid over the finish
// line of each track, alone on it (measured; the racing tracks' for comparison).
constexpr std::array<float, kTrackCount> kReferenceLap{73.4f, 83.3f, 85.6f, 110.0f, 82.1f, 70.0f};
constexpr float kFirstLimit = 1.25f;  // level 1's limit over the reference lap
constexpr float kLastLimit = 1.15f;   // the last solo level's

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

float ladder_time(int level) {
  level = clamp_level(level);
  if (ladder_is_race(level)) return 0;
  const float climb = static_cast<float>(level - 1) / static_cast<float>(kLadderLevels - 1);
  const float factor = kFirstLimit + (kLastLimit - kFirstLimit) * climb;
  return std::ceil(reference_lap(ladder_track(level)) * factor);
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
