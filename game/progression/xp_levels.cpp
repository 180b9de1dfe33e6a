#include "game/progression/xp_levels.h"

#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"

#include <array>
#include <string_view>

namespace game {
namespace {

struct LadderRow {
  int min_xp;
  std::string_view liscence;
  std::string_view rank;
};

// Rows after the first, in the order they are tested. The third title's
// spelling depends on the variant and is filled in by apply_rank_ladder.
constexpr std::array<LadderRow, 8> kLadderRows{{
    {100, "Bronze", "Rookie"},
    {500, "Bronze", ""},
    {1000, "Silver", "SemiPro"},
    {1750, "Silver", "Pro"},
    {2500, "Gold", "Expert"},
    {3500, "Gold", "Master"},
    {5000, "Diamond", "Legend"},
    {7500, "Black", "Mcp Certified"},
}};

void write_marks(std::string_view liscence, std::string_view rank) {
  eng::prefs().set_string(pref_keys::liscence, liscence);
  eng::prefs().set_string(pref_keys::rank, rank);
}

}  // namespace

int xp_threshold_of_level(int level) { return 50 * (level - 1) * level; }

int level_of_xp(int xp) {
  int level = 1;
  for (int l = 1; l <= kMaxDriverLevel; ++l) {
    if (xp >= xp_threshold_of_level(l)) level = l;
  }
  return level;
}

int getxplevel(int k) {
  // One write per threshold passed, as the stored level has always been kept;
  // the store coalesces them into one row per frame.
  for (int i = 0; i < kMaxDriverLevel; ++i) {
    if (k >= 50 * i * (i + 1)) eng::prefs().set_int(pref_keys::xplevel, i + 1);
  }
  return eng::prefs().get_int(pref_keys::xplevel);
}

float getthreashhold(int k) {
  float result = 100;
  const auto total = static_cast<float>(k);
  for (int i = 1; i < kMaxDriverLevel; ++i) {
    const auto start = static_cast<float>(50 * i * (i + 1));
    if (total >= start) result = start + static_cast<float>(100 * (i + 1));
  }
  return result;
}

void apply_rank_ladder(int xp, LadderVariant variant) {
  const bool first_row = variant == LadderVariant::main_menu ? xp <= 0 : xp > 0;
  if (first_row) write_marks("Bronze", "Learner");
  const std::string_view third_title = variant == LadderVariant::main_menu ? "Amature" : "Amateur";
  for (const LadderRow& row : kLadderRows) {
    if (xp >= row.min_xp) write_marks(row.liscence, row.rank.empty() ? third_title : row.rank);
  }
}

int store_main_menu_marks() {
  auto& store = eng::prefs();
  store.set_int(pref_keys::iswinner, 0);
  store.set_int(pref_keys::islooser, 0);
  const int xp = store.get_int(pref_keys::xp);
  store.set_int(pref_keys::xplevel, getxplevel(xp));
  apply_rank_ladder(xp, LadderVariant::main_menu);
  return store.get_int(pref_keys::xplevel);
}

}  // namespace game
