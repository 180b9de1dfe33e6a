// The level list: thirty cards in a grid of six by five, with their number,
// condition label, time or "1 vs 1", three stars and a padlock that opens.
#include <fmt/format.h>

#include "engine/media/animator.h"
#include "engine/ui/canvas_group.h"
#include "game/ai/ladder_levels.h"
#include "game/career/level_manager.h"
#include "game/effects/ui_effects.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"

namespace game::main_menu {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

// Six columns of 260 at a pitch of 290 span 5 * 290 + 260 = 1710, inside the grid's 1760. Five
// rows span 4 * 148 + 136 = 728, inside its 800. Check both sums when changing any of these.
constexpr int kColumns = 6;
constexpr eng::Vec2 kCard{260, 136};
constexpr eng::Vec2 kPitch{290, 148};

// One controller is built on the first call and shared by every card. The alpha properties are
// registered first, before the "group_alpha" track is described.
std::shared_ptr<const eng::AnimatorController> unlock_animation() {
  static auto controller = [] {
    register_alpha_properties();
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState open{.name = "unlock", .length = 0.6f};
    open.tracks.push_back({"", "group_alpha", {{0, 1.0f}, {0.6f, 0.0f}}});
    // The track finds its target by child name, so it must match the "padlock" picture that
    // build_card puts under the lock.
    open.tracks.push_back({"padlock", "scale", {{0, eng::Vec3::one()}, {0.6f, eng::Vec3{1.6f, 1.6f, 1}}}});
    c->add_state(std::move(open));
    return c;
  }();
  return controller;
}

// One card: button / face / badge / {number, lock (its unlock animation)}.
void build_card(Parts& p, eng::GameObject& grid, LevelManager& list, int index) {
  // Index 7 is column 1, row 1: x = (1 - 2.5) * 290 = -435 and y = 200 - 148 = 52. Subtracting
  // half of the last column number centres the grid.
  const int col = index % kColumns, row = index / kColumns;
  const eng::Vec2 at{(static_cast<float>(col) - (kColumns - 1) / 2.0f) * kPitch.x,
                     200 - static_cast<float>(row) * kPitch.y};
  // No label child: the card's first child must be its face.
  eng::Image& look = panel(grid, fmt::format("level_{}", index + 1), Anchors::center(), at, kCard,
                           is_versus_level(index) ? rgb(92, 46, 60) : kPanelLight, 24);
  eng::Button& card = look.game_object().add<eng::Button>();
  card.target_graphic = &look;
  // Every card starts unpressable, with its click already bound below, so making it interactable
  // is all that is needed to open it.
  card.interactable = false;
  card.disabled_color = {0.8f, 0.8f, 0.8f, 1};
  eng::GameObject& face = eng::ui::fill(card.game_object(), "face");
  eng::GameObject& badge = eng::ui::fill(face, "badge");
  text(badge, "number", std::to_string(index + 1), Anchors::left(), {62, 14}, {110, 90}, 64,
       TextAlignment::middle_center, kText);
  // The lock is a dark sheet the size of the card, and neither its image nor its CanvasGroup
  // blocks raycasts, so a faded lock does not stand between the player and the card.
  eng::Image& lock = panel(badge, "lock", Anchors::center(), {}, kCard, rgb(6, 8, 12, 0.55f), 24);
  lock.raycast_target = false;
  lock.game_object().add<eng::CanvasGroup>().blocks_raycasts = false;
  picture(lock.game_object(), "padlock", padlock_picture(), Anchors::center(), {12, 6}, {56, 56}, kText);
  // Disabled from the start, since a running animator would fade the lock as soon as the list
  // appeared.
  lock.game_object().add<eng::Animator>(unlock_animation()).set_enabled(false);

  // Gathers this card's star and time widgets. It and the condition text are appended to the
  // manager's lists, so a position in those lists equals the card index only while cards are built
  // in ascending order.
  LevelManager::dataclass entry;
  for (int s = 0; s < 3; ++s) {
    entry.stars[static_cast<std::size_t>(s)] =
        &picture(face, fmt::format("star{}", s), star_picture(), Anchors::bottom_left(),
                 {40 + 40 * static_cast<float>(s), 30}, {36, 36}, kStarOff);
  }
  entry.hitcount.push_back(
      &text(face, "time", "", Anchors::top_right(), {-64, -34}, {110, 44}, 32, TextAlignment::middle_right, kGold));
  list.level_condition.push_back(&text(face, "condition", "", Anchors::bottom_right(), {-64, 30}, {130, 36}, 24,
                                       TextAlignment::middle_right, kSubtle));
  list.datainlevels.push_back(entry);
  // Cards count from 0 but levels from 1, so the first card passes 1.
  eng::ui::bind(card, p.menu, &MenuManager::level_selection_close, index + 1);
}

}  // namespace

const std::vector<float>& career_level_times() {
  // The limits the race's clock starts from, so the card promises what the drive gives.
  static const std::vector<float> times = [] {
    // The vector counts from 0 and levels from 1, so t[0] holds the time of level 1.
    std::vector<float> t;
    for (int level = 1; level <= kLadderLevels; ++level) t.push_back(ladder_time(level));
    return t;
  }();
  return times;
}

eng::GameObject& build_level_list(Parts& p) {
  Screen s = screen(p.canvas, "level_selection_panel", "CAREER");
  p.menu.level_selection_panel = s.root;
  eng::ui::bind(*s.back, p.menu, &MenuManager::level_selection_back);
  // The list reads the profile when it is first shown, so it waits, inactive, with the panel.
  LevelManager& list = s.root->add<LevelManager>();
  list.level_condition_to_be = {"OPEN", "LOCKED", "PLAYED"};
  // Times are matched to cards by position, so kLadderLevels and the kCareerLevelCount used below
  // need to agree.
  list.map_time_set = career_level_times();
  picture(*s.root, "stars_icon", star_picture(), Anchors::center(), {270, 320}, {54, 54}, kGold);
  list.earned_stars_mode1 = &text(*s.root, "earned_stars", "00", Anchors::center(), {340, 320}, {90, 60}, 44,
                                  TextAlignment::middle_right, kText);
  // The starting text is 30 cards times 3 stars. It is written out, not computed, as is the 30
  // below, so both need editing if the level count changes.
  list.total_stars_mode1 = &text(*s.root, "total_stars", "/ 90", Anchors::center(), {469, 320}, {140, 60}, 44,
                                 TextAlignment::middle_left, kSubtle);
  list.total_levels_played_mode1 = &text(*s.root, "levels_played", "00", Anchors::center(), {-500, 320}, {90, 60}, 44,
                                         TextAlignment::middle_right, kText);
  list.total_levels_mode1 = &text(*s.root, "total_levels", "/ 30 PLAYED", Anchors::center(), {-306, 320}, {260, 60}, 40,
                                  TextAlignment::middle_left, kSubtle);
  eng::GameObject& grid = eng::ui::rect(*s.root, "levels", Anchors::center(), {0, -40}, {1760, 800});
  list.levels = &grid;
  for (int i = 0; i < kCareerLevelCount; ++i) build_card(p, grid, list, i);
  return *s.root;
}

}  // namespace game::main_menu
