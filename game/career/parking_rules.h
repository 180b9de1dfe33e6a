#pragma once
// The rules of a parking level that do not depend on a scene: which level a
// scene is playing, its objectives, the stars and payout of a finish, and the
// texts the level screens show.
//
// Level identity: the added-levels scene (scene number 15) plays level numbers
// 21 onwards as indices 0, 1, ...; every other parking scene plays level N as
// index N - 1. Indices 0 to 19 take their objectives from one table shared by
// both families (so level 21 has level 1's objectives); any other index keeps
// the objectives its scene gives.
#include <optional>
#include <string>

#include "game/progression/payouts.h"

namespace game {

inline constexpr int kAddedLevelsScene = 15;  // scene number of levels 21 onwards
inline constexpr int kFirstAddedLevel = 21;
inline constexpr int kObjectiveRows = 20;

struct Objectives {
  int timeobj = 0;  // whole seconds that still earn the time star
  int colobj = 0;   // collisions that still earn the collision star
};

// The zero-based index of `level_num` in the scene for `scene_num`.
int parking_level_index(int level_num, int scene_num);
// The table's objectives for an index 0..19; nothing for any other index.
std::optional<Objectives> objectives_for_index(int index);

// 1, plus 1 with at most colobj collisions, plus 1 within timeobj seconds.
int stars_awarded(int collisions, float seconds, const Objectives& o);
// What "levelstar"N records at a finish: 3 minus the collisions, whatever the objectives.
int star_record(int collisions);

// 1 gold, 10 XP and 200 cash per star.
Payout payout_for_stars(int stars);

// Progress written at a finish with `stars` stars: the furthest level and the
// earned stars (level_progress.h: "level1", "played"N and "played_levels" only
// when the level is at least the stored "level1"; "earned_stars" grows only
// while it is at most 90). Pays gold, XP and cash and restores "xplevel" from
// the new XP.
void write_finish_progress(int level_num, int stars);

// "MM : SS": minutes and the remaining seconds, each rounded to a whole number
// and shown with at least two digits (75.4 s is "01 : 15", 9.7 s is "00 : 10").
std::string SecondsToTime(float seconds);
// The level-number label: "-05" for 5, "-12" for 12.
std::string level_label(int level_num);
// The collision counter: "0" and the count (01, 02, 03).
std::string collision_counter_text(int count);

// Which of the ten on-screen control objects a layout shows. Left layout:
// pedals on the right and the steering (wheel or arrows) on the left.
struct ControlLayout {
  bool steering_left = false, steering_right = false;
  bool arrows_left = false, arrows_right = false;  // the pair of arrow buttons on that side
  bool pedals_left = false, pedals_right = false;  // accelerator and brake on that side
  bool steering_shown() const { return steering_left || steering_right; }
};
// leftcontrol = (control_side != 2), is_steering = (control_option == 1).
ControlLayout control_layout(bool leftcontrol, bool is_steering);

// How many layouts a parking scene holds: twenty in each of the four settings
// (scene numbers 11 to 14), ten added levels in scene 15.
inline constexpr int kSettingLayouts = 20;
inline constexpr int kAddedLayouts = 10;
int layouts_in_scene(int scene_num);
bool is_parking_scene(int scene_num);

struct LevelPlace {
  int level_num = 0;
  int scene_num = 0;
  constexpr bool operator==(const LevelPlace&) const = default;
};
// The next-level step: one level on, and from the last setting (14) on to the
// added levels once past level 20. Nothing when that level is not in its scene
// (after level 20 of settings 11 to 13, after level 30): the run goes home.
std::optional<LevelPlace> next_level_step(LevelPlace now);
// A parking scene opened directly (not by the loader, so the scene number names
// another scene) plays its own scene number, and a level number outside its
// layouts becomes its first level.
LevelPlace place_for_opened_scene(LevelPlace session, int build_index);

}  // namespace game
