/*
 * Runs a countdown panel from opening to a single ending. open() builds the panel, stores the
 * callback and queues the loss of focus; update() then counts down frame by frame. Both update()
 * and close() finish through end(), where over_ lets only the first ending through.
 */
#include "platform/advert_screen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/focus.h"
#include "platform/overlay_panel.h"
#include "platform/timers.h"

namespace platform {
namespace {
eng::Ref<AdvertScreen> current_screen;
}

AdvertScreen& AdvertScreen::open(const std::string& title, double seconds, Ended ended) {
  eng::World& world = eng::world();
  OverlayParts parts = build_overlay_panel(world, kObjectName, title, std::string(static_type_name()));
  auto& screen = parts.root->add<AdvertScreen>();
  screen.seconds_left_ = seconds;
  screen.countdown_ = parts.body;
  screen.ended_ = std::move(ended);
  screen.show_countdown();
  current_screen = screen;
  // A phone reports the focus change a moment after the advert opens, once the
  // game's call that opened it has returned.
  standin_timers().after(0, [] { report_application_focus(false); });
  return screen;
}

AdvertScreen* AdvertScreen::showing() {
  AdvertScreen* s = current_screen.get();
  // An ended screen may still resolve through the reference, so over_ is checked as well.
  return s && !s->over_ ? s : nullptr;
}

void AdvertScreen::register_operations(eng::OperationTable& ops) { ops.add("close", &AdvertScreen::close); }

void AdvertScreen::close() { end(false); }

void AdvertScreen::update() {
  if (over_) return;
  seconds_left_ -= world().time().unscaled_delta_time;
  if (seconds_left_ <= 0) {
    end(true);
    return;
  }
  show_countdown();
}

void AdvertScreen::show_countdown() {
  if (eng::Text* text = countdown_.get()) {
    // Rounds up, so 2.3 seconds left reads "3" and the last fraction of a second still reads "1".
    text->text = fmt::format("{}", static_cast<int>(std::ceil(std::max(0.0, seconds_left_))));
  }
}

void AdvertScreen::end(bool watched) {
  if (over_) return;
  over_ = true;
  world().destroy(game_object());
  Ended ended = std::move(ended_);
  if (ended) ended(watched);
  // Queued rather than called, so the callback above has already run when focus returns.
  standin_timers().after(0, [] { report_application_focus(true); });
}

}  // namespace platform
