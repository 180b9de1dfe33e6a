/*
 * Runs the panel's countdown as a routine, with counting_ telling whether countdown_ is still live
 * and may be stopped.
 */
#include "game/ads/countdown_panel.h"

#include <fmt/format.h>

namespace game {

std::string two_digits(int seconds) { return fmt::format("{:02}", seconds); }

void setactive::register_operations(eng::OperationTable& ops) {
  ops.add("turnon", &setactive::turnon);
  ops.add("closeit", &setactive::closeit);
  ops.add("OnEnabled", &setactive::OnEnabled);
}

void setactive::turnon() {
  if (eng::GameObject* b = button.get()) b->set_active(true);
}

void setactive::OnEnabled() {
  // Without this a repeated call would leave two counts writing to the same timer.
  if (counting_) stop_routine(countdown_);
  counting_ = true;
  countdown_ = start_routine(count_down());
}

void setactive::closeit() {
  if (counting_) stop_routine(countdown_);
  counting_ = false;
  game_object().set_active(false);
}

void setactive::show(int seconds) {
  if (eng::Text* t = timer.get()) t->set_text(two_digits(seconds));
}

eng::Routine setactive::count_down() {
  for (int s = kCountdownSeconds; s > 0; --s) {
    show(s);
    co_await eng::wait_seconds(1);
  }
  show(0);
  // Cleared first so that closeit() does not stop the very routine that is calling it.
  counting_ = false;
  closeit();
}

}  // namespace game
