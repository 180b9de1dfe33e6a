/*
 * Fills in the main menu's level list from the saved profile: which buttons can be pressed, their
 * labels, stars, times and totals. On start four steps run in turn, reading the store or the
 * component's own lists and writing straight into the UI objects. The free functions hold the
 * rules and touch neither store nor UI, so a step fetches values, applies a rule and shows the
 * result. Empty UI references are skipped.
 */
#include "game/career/level_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/media/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {

// Zero-based, so entry 4 is level 5.
constexpr int kVersusIndices[] = {4, 5, 10, 11, 16, 17, 22, 23, 28, 29};
constexpr int kMaxShownStars = 90;

eng::Button* level_button(const eng::GameObject* levels, int index) {
  if (!levels || index < 0 || index >= static_cast<int>(levels->children().size())) return nullptr;
  return levels->children()[static_cast<std::size_t>(index)]->get<eng::Button>();
}

// The button's first child's first child's second child.
eng::Animator* unlock_animation(const eng::GameObject& button) {
  const eng::GameObject* o = &button;
  for (std::size_t child : {0u, 0u, 1u}) {
    // A shorter chain gives null, and level_status then opens the button without an animation.
    if (o->children().size() <= child) return nullptr;
    o = o->children()[child];
  }
  return o->get<eng::Animator>();
}

void show(const eng::Ref<eng::Text>& text, std::string value) {
  if (eng::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace

// The inner max keeps the upper bound from falling below 0, because std::clamp needs ordered
// bounds. With 30 buttons, a level1 of 0 gives 1, 12 gives 13 and 30 stays at 30.
int open_level_buttons(int level1, int buttons) { return std::clamp(level1 + 1, 0, std::max(buttons, 0)); }

int level_condition_index(int level, bool played, bool button_interactable) {
  if (played) return 2;
  if (level == 1) return 0;
  return button_interactable ? 0 : 1;
}

// Values outside 1 to 3 give 0, which also keeps levels_star_Set within its array of three
// pictures.
int lit_stars(int levelstar) { return levelstar >= 1 && levelstar <= 3 ? levelstar : 0; }

std::string two_digit_count(int value) { return fmt::format("{:02}", value); }

bool is_versus_level(int index) { return std::ranges::find(kVersusIndices, index) != std::end(kVersusIndices); }

std::string level_time_label(float seconds) {
  const int minutes = static_cast<int>(std::floor(seconds / 60));
  // Both parts are floored, so 59.9 shows as 0:59 and 125.7 as 2:05.
  const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return fmt::format("{}:{:02}", minutes, rest);
}

void LevelManager::register_operations(eng::OperationTable& ops) {
  ops.add("level_status", &LevelManager::level_status);
  ops.add("levels_star_Set", &LevelManager::levels_star_Set);
  ops.add("mode_selection_data_set", &LevelManager::mode_selection_data_set);
  ops.add("map_time_show", &LevelManager::map_time_show);
}

void LevelManager::start() {
  level_status();
  levels_star_Set();
  mode_selection_data_set();
  map_time_show();
}

void LevelManager::level_status() {
  eng::PrefStore& store = eng::prefs();
  const eng::GameObject* parent = levels.get();
  const int buttons = parent ? static_cast<int>(parent->children().size()) : 0;
  const int open = open_level_buttons(store.get_int(pref_keys::level1), buttons);
  for (int i = 0; i < open; ++i) {
    eng::Button* b = level_button(parent, i);
    if (!b) continue;
    b->set_interactable(true);
    if (eng::Animator* unlock = unlock_animation(b->game_object())) unlock->set_enabled(true);
  }
  // Has to follow the loop above, because the label depends on interactable as that loop leaves
  // it. A missing button counts as not interactable.
  for (int level = 1; level <= static_cast<int>(level_condition.size()); ++level) {
    const eng::Button* b = level_button(parent, level - 1);
    const bool played = store.get_int(pref_keys::played_n(level)) == 1;
    const int label = level_condition_index(level, played, b && b->interactable);
    show(level_condition[static_cast<std::size_t>(level - 1)], level_condition_to_be[static_cast<std::size_t>(label)]);
  }
}

void LevelManager::levels_star_Set() {
  for (std::size_t i = 0; i < datainlevels.size(); ++i) {
    const int lit = lit_stars(eng::prefs().get_int(pref_keys::levelstar_n(static_cast<int>(i) + 1)));
    for (int s = 0; s < lit; ++s) {
      // Stars are coloured but not reset here, so a rerun after the stored value drops leaves
      // earlier ones lit.
      if (eng::Image* star = datainlevels[i].stars[static_cast<std::size_t>(s)].get()) star->color = kStarLit;
    }
  }
}

void LevelManager::mode_selection_data_set() {
  eng::PrefStore& store = eng::prefs();
  const int earned = store.get_int(pref_keys::earned_stars);
  // A larger total leaves the text as it was.
  if (earned <= kMaxShownStars) show(earned_stars_mode1, two_digit_count(earned));
  show(total_levels_played_mode1, two_digit_count(store.get_int(pref_keys::played_levels)));
}

void LevelManager::map_time_show() {
  for (std::size_t i = 0; i < datainlevels.size(); ++i) {
    if (datainlevels[i].hitcount.empty()) continue;
    const int index = static_cast<int>(i);
    if (is_versus_level(index)) {
      show(datainlevels[i].hitcount[0], "1 vs 1");
      continue;
    }
    // A level without an entry in map_time_set shows 0:00. The fields min and sec end up holding
    // the last timed level's values.
    const float seconds = i < map_time_set.size() ? map_time_set[i] : 0;
    min = static_cast<int>(std::floor(seconds / 60));
    sec = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    show(datainlevels[i].hitcount[0], level_time_label(seconds));
  }
}

}  // namespace game
