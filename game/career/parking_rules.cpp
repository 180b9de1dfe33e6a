/*
 * Holds the arithmetic of a parking level: objectives, stars, payout, screen texts, control sides
 * and the choice of the next level. Level and scene numbers are first turned into a zero-based
 * index, which is then checked against the objective table or the scene's layout count. Apart from
 * writing finish progress, which touches stored preferences, the functions work from their
 * arguments and constants alone.
 */
#include "game/career/parking_rules.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/progression/level_progress.h"
#include "game/progression/xp_levels.h"

namespace game {
namespace {

// Each row is {seconds, collisions}, and its position is the level index, so reordering rows
// changes which level gets them.
constexpr std::array<Objectives, kObjectiveRows> kObjectives = {{
    {10, 0}, {10, 0}, {10, 0}, {15, 0}, {30, 0}, {15, 0}, {20, 0}, {20, 0}, {10, 0}, {25, 0},
    {30, 1}, {40, 1}, {35, 1}, {25, 1}, {60, 1}, {40, 1}, {50, 1}, {70, 2}, {50, 2}, {55, 2},
}};

std::string two_digits(long v) { return fmt::format("{:02d}", v); }

}  // namespace

// Does no range check: level 21 gives 0 in scene 15 but 20 in scene 14, and callers must reject
// what falls outside.
int parking_level_index(int level_num, int scene_num) {
  return scene_num == kAddedLevelsScene ? level_num - kFirstAddedLevel : level_num - 1;
}

std::optional<Objectives> objectives_for_index(int index) {
  if (index < 0 || index >= kObjectiveRows) return std::nullopt;
  return kObjectives[static_cast<std::size_t>(index)];
}

// Both limits are inclusive and the time is compared unrounded. With {30, 1}, one collision in
// 30.4 s earns 1 + 1 + 0 = 2 stars, which pay 2 gold, 20 XP and 400 cash.
int stars_awarded(int collisions, float seconds, const Objectives& o) {
  return 1 + (collisions <= o.colobj ? 1 : 0) + (seconds <= static_cast<float>(o.timeobj) ? 1 : 0);
}

int star_record(int collisions) { return 3 - collisions; }

Payout payout_for_stars(int stars) { return {.gold = stars, .xp = 10 * stars, .cash = 200 * stars}; }

void write_finish_progress(int level_num, int stars) {
  record_furthest_level(level_num);
  add_earned_stars(stars);
  pay(payout_for_stars(stars));
  // Must follow the payment, because the level is worked out from the stored XP.
  getxplevel(eng::prefs().get_int(pref_keys::xp));
}

std::string SecondsToTime(float seconds) {
  const float minutes = std::floor(seconds / 60);
  const float rest = std::fmod(seconds, 60.0f);
  return two_digits(std::lround(minutes)) + " : " + two_digits(std::lround(rest));
}

std::string level_label(int level_num) { return (level_num > 9 ? "-" : "-0") + std::to_string(level_num); }

std::string collision_counter_text(int count) { return "0" + std::to_string(count); }

// Sets exactly one pedal side and, on the opposite side, either the wheel or the arrows.
ControlLayout control_layout(bool leftcontrol, bool is_steering) {
  ControlLayout l;
  if (leftcontrol) {
    l.pedals_right = true;
    (is_steering ? l.steering_left : l.arrows_left) = true;
  } else {
    l.pedals_left = true;
    (is_steering ? l.steering_right : l.arrows_right) = true;
  }
  return l;
}

bool is_parking_scene(int scene_num) { return scene_num >= 11 && scene_num <= kAddedLevelsScene; }

int layouts_in_scene(int scene_num) {
  if (!is_parking_scene(scene_num)) return 0;
  return scene_num == kAddedLevelsScene ? kAddedLayouts : kSettingLayouts;
}

// The scene has to change before the index is taken: level 20 in scene 14 becomes level 21 in
// scene 15, index 0, whereas in scene 12 it gives index 20 of 20 layouts and ends the run.
std::optional<LevelPlace> next_level_step(LevelPlace now) {
  LevelPlace next{now.level_num + 1, now.scene_num};
  if (next.scene_num == 14 && next.level_num >= kFirstAddedLevel) next.scene_num = kAddedLevelsScene;
  const int index = parking_level_index(next.level_num, next.scene_num);
  if (index < 0 || index >= layouts_in_scene(next.scene_num)) return std::nullopt;
  return next;
}

// Level 7 stays 7 when another setting is opened, level 25 opened in scene 12 has index 24 and
// falls back to 1, and level 5 opened in scene 15 has index -16 and becomes 21.
LevelPlace place_for_opened_scene(LevelPlace session, int build_index) {
  if (!is_parking_scene(build_index)) return session;
  LevelPlace place = session;
  place.scene_num = build_index;
  const int index = parking_level_index(place.level_num, place.scene_num);
  if (index < 0 || index >= layouts_in_scene(build_index)) {
    place.level_num = build_index == kAddedLevelsScene ? kFirstAddedLevel : 1;
  }
  return place;
}

}  // namespace game
