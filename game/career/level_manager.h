#pragma once
// The level list of the main menu: the thirty career levels, which are open,
// their condition labels, recorded stars, time or "1 vs 1" labels, and the
// totals. It reads the profile when it starts (the first time the list is
// shown on a visit to the menu) and does not watch it; the four steps are
// public so a screen can run them again.
//
// level_status(): with L = "level1" (the highest level completed, 0 on a new
//   profile) buttons 0..L, no further than the last, become interactable and
//   their unlock animation is enabled, so levels 1..L+1 are open. Then every
//   level's label: [2] played when "played"N is 1, else for level 1 [0] open;
//   for the others [1] locked when the level's own button is not
//   interactable, else [0] open.
// levels_star_Set(): "levelstar"N of 3, 2 or 1 colours that many of level N's
//   star pictures yellow, in order; any other value leaves them as they are.
// mode_selection_data_set(): "earned_stars" (only while at most 90) and
//   "played_levels" shown with at least two digits ("07").
// map_time_show(): the ten levels raced against a computer driver (5, 6, 11,
//   12, 17, 18, 23, 24, 29, 30) show "1 vs 1"; the others their time as m:ss.
//
// Scene layout it expects: `levels` has the level buttons as children in
// order; a button's first child's first child has, as its second child, the
// unlock animation (an Animator, disabled while the level is locked).
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr int kCareerLevelCount = 30;
inline constexpr eng::Color kStarLit{1.0f, 0.80f, 0.16f, 1};

class LevelManager : public eng::Component {
  KB_COMPONENT(LevelManager)
 public:
  struct dataclass {
    std::array<eng::Ref<eng::Image>, 3> stars;
    std::vector<eng::Ref<eng::Text>> hitcount;
  };

  eng::Ref<eng::GameObject> levels;
  std::array<std::string, 3> level_condition_to_be{"OPEN", "LOCKED", "PLAYED"};
  std::vector<eng::Ref<eng::Text>> level_condition;
  std::vector<float> map_time_set;
  eng::Ref<eng::Text> total_stars_mode1;
  eng::Ref<eng::Text> earned_stars_mode1;
  eng::Ref<eng::Text> total_levels_mode1;
  eng::Ref<eng::Text> total_levels_played_mode1;
  std::vector<dataclass> datainlevels;
  int min = 0, sec = 0;

  static void register_operations(eng::OperationTable& ops);
  void level_status();
  void levels_star_Set();
  void mode_selection_data_set();
  void map_time_show();

 protected:
  void start() override;
};

// The rules above, for the tests and for screens that show the same marks.
// How many buttons level_status() opens for "level1" = L with `buttons` buttons.
int open_level_buttons(int level1, int buttons);
// Index into level_condition_to_be for level `level` (1-based).
int level_condition_index(int level, bool played, bool button_interactable);
// Star pictures coloured for a stored "levelstar" value.
int lit_stars(int levelstar);
// At least two digits: 7 -> "07", 12 -> "12".
std::string two_digit_count(int value);
// Whether entry `index` (0-based) is raced against a computer driver.
bool is_versus_level(int index);
// 90 -> "1:30", 45 -> "0:45".
std::string level_time_label(float seconds);

}  // namespace game
