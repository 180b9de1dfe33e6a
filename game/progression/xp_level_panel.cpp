/*
 * Plays an XP award on two bars and two counters. calculatecurrentxp works out the fills and
 * starts routines that wait before setting a bar's target or a text, and update moves the bars
 * towards those targets each frame. The stages are kept apart by their waits alone: the total
 * before the award shows first, the total after it from two seconds on.
 */
#include "game/progression/xp_level_panel.h"

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/progression/xp_levels.h"

namespace game {

std::string two_digit_level(int level) { return fmt::format("{:02}", level); }

void XpLevel::register_operations(eng::OperationTable& ops) {
  ops.add("calculatecurrentxp", &XpLevel::calculatecurrentxp);
  ops.add("filldata", &XpLevel::filldata);
}

void XpLevel::on_enable() {
  instance = *this;
  calculatecurrentxp(kDefaultAward);
}

void XpLevel::on_destroy() {
  // Leaves the slot alone when a panel enabled later has taken it.
  if (instance.get() == this) instance.reset();
}

void XpLevel::calculatecurrentxp(int award) {
  eng::PrefStore& store = eng::prefs();
  const int xp = store.get_int(pref_keys::xp);
  // getxplevel stores the level it finds, so it has to run before the stored level is read for
  // TotalLevelxp and the label.
  currentxplevel = static_cast<float>(getxplevel(xp));
  TotalLevelxp = static_cast<float>(store.get_int(pref_keys::xplevel));
  currentxp = static_cast<float>(xp);
  // Both fills are measured against the level the total was in before the award.
  threashhold1_ = getthreashhold(xp);
  // With 120 XP and an award of 30 the threshold is 300, giving fills of 0.4 before and 0.5 after.
  // The threshold is never below 100, so the division is always defined.
  Achieved = static_cast<float>(xp) / threashhold1_;
  xpfill = static_cast<float>(xp + award) / threashhold1_;
  if (auto* t = xplevel.get()) t->text = two_digit_level(store.get_int(pref_keys::xplevel));
  start_routine(set_achieved_after_zero_wait(xpfill));
  start_routine(count_up(static_cast<float>(xp), award, 0));
  start_routine(set_current_after_zero_wait(Achieved));
  currentxp = static_cast<float>(award + xp);
  invoke(&XpLevel::filldata, 0);
  // The second pass shows the award merged into the total: with 120 XP and 30 awarded the counters
  // land on 120 and 30, then on 150 and 0.
  start_routine(count_up(currentxp, 0, 2));
}

void XpLevel::filldata() { start_routine(fill_second_stage()); }

eng::Routine XpLevel::set_achieved_after_zero_wait(float value) {
  co_await eng::wait_seconds(0);
  achievedvalue = value;
}

eng::Routine XpLevel::set_current_after_zero_wait(float value) {
  co_await eng::wait_seconds(0);
  currentvalue = value;
}

eng::Routine XpLevel::fill_second_stage() {
  co_await eng::wait_seconds(2);
  // Raises the second bar from the fill before the award to the fill after it; xpfill is read
  // after the wait, not when the routine starts.
  currentvalue = xpfill;
  co_await eng::wait_seconds(2);
}

eng::Routine XpLevel::count_up(float total, int awarded, float delay) {
  co_await eng::wait_seconds(delay);
  for (int i = 0; i < 50; ++i) {
    // A slot-machine flicker before the real figures land.
    const std::string flicker = fmt::format("{}", eng::default_random().range_int(100, 1000));
    if (auto* t = totaxptext.get()) t->text = flicker;
    if (auto* t = Userxptext.get()) t->text = flicker;
    co_await eng::wait_seconds(0.01);
  }
  if (auto* t = totaxptext.get()) t->text = fmt::format("{}", static_cast<int>(total));
  if (auto* t = Userxptext.get()) t->text = fmt::format("{}", awarded);
}

void XpLevel::update() {
  const float step = 0.5f * world().time().delta_time;
  // A bar stops once it reaches or passes its target, so it may end up to one step above it, and a
  // lower target does not pull it back.
  if (achievedvalue > ach_) ach_ += step;
  if (currentvalue > cch_) cch_ += step;
  if (auto* bar = achievedxp.get()) bar->set_fill_amount(ach_);
  if (auto* bar = fillcurrentxp.get()) bar->set_fill_amount(cch_);
}

}  // namespace game
