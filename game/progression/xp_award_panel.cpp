/*
 * Fills the award bar from empty and then steps through timed calls. start works out the target
 * and whether level or rank changed, update moves the bar, and bar_filled runs once to lead to
 * close_panel, by way of show_rank when the rank changed.
 */
#include "game/progression/xp_award_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/xp_levels.h"

namespace game {

void xpanim::register_operations(eng::OperationTable& ops) {
  ops.add("show_rank", &xpanim::show_rank);
  ops.add("close_panel", &xpanim::close_panel);
}

void xpanim::start() {
  eng::PrefStore& store = eng::prefs();
  // Kept before apply_rank_ladder can overwrite the key, for the comparison at the end of start.
  rank = store.get_string(pref_keys::rank);
  fixedxp_ = SessionState::isofflinemode ? kCareerAward : kOtherAward;
  const int xp = store.get_int(pref_keys::xp);
  // Stored first, text or not: the level before the award is read back from the store.
  const int level_before = getxplevel(xp);
  if (auto* t = xptext.get()) t->text = fmt::format("{}", level_before);
  xplevel = store.get_int(pref_keys::xplevel);
  // getxplevel writes the store, so xplevel has to be read before this call. With 90 XP and an
  // award of 30 the level goes from 1 to 2, and the store then holds the 2 that bar_filled shows.
  increaselevel = getxplevel(xp + fixedxp_) != xplevel;
  if (auto* t = ranktext.get()) t->text = store.get_string(pref_keys::rank);
  threashhold1_ = getthreashhold(xp + fixedxp_);
  // With 120 XP after the award the next level starts at 300, so the target fill is 0.4.
  x = static_cast<float>(xp + fixedxp_) / threashhold1_;
  y = 0;
  apply_rank_ladder(xp, LadderVariant::award_panel);
  increaserank = store.get_string(pref_keys::rank) != rank;
}

void xpanim::update() {
  // The factor is capped at 1 so that a long frame lands on the target instead of passing it.
  y = eng::lerp(y, x, std::min(1.0f, 2 * world().time().delta_time));
  if (auto* bar = xpvalue.get()) bar->set_fill_amount(y);
  // The easing closes only part of the gap on a normal frame, so the bar counts as full within
  // 0.01 of its target.
  if (!endit && y >= x - 0.01f) bar_filled();
}

void xpanim::bar_filled() {
  endit = true;
  if (increaselevel) {
    if (auto* a = xpanimator.get()) a->set_enabled(true);
    if (auto* t = xptext.get()) t->text = fmt::format("{}", eng::prefs().get_int(pref_keys::xplevel));
    increaselevel = false;
  }
  if (increaserank) {
    increaserank = false;
    invoke(&xpanim::show_rank, 1);
  } else {
    invoke(&xpanim::close_panel, 2);
  }
}

void xpanim::show_rank() {
  if (auto* a = parent.get()) a->set_enabled(true);
  if (auto* t = ranktext.get()) {
    t->text = eng::prefs().get_string(pref_keys::rank);
    if (auto* a = t->game_object().get<eng::Animator>()) a->set_enabled(true);
  }
  if (auto* o = xpimage.get()) o->set_active(false);
  invoke(&xpanim::close_panel, 4);
}

void xpanim::close_panel() { game_object().set_active(false); }

}  // namespace game
