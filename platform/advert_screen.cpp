#include "platform/advert_screen.h"

#include "engine/input/input.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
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
  // The back key is the advert's while it is on screen, as a phone gives it
  // to the advert in front of the game.
  eng::Input::instance().hold_back_key(true);
  screen.holds_back_key_ = true;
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
  eng::Input& input = eng::Input::instance();
  if (input.key_pressed("Escape")) {
    input.take_key_press("Escape");  // the game under the advert does not answer it too
    close();
    return;
  }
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

void AdvertScreen::let_go_of_back_key() {
  if (!holds_back_key_) return;
  holds_back_key_ = false;
  eng::Input::instance().hold_back_key(false);
}

void AdvertScreen::on_destroy() { let_go_of_back_key(); }

void AdvertScreen::end(bool watched) {
  if (over_) return;
  over_ = true;
  let_go_of_back_key();
  world().destroy(game_object());
  Ended ended = std::move(ended_);
  if (ended) ended(watched);
  standin_timers().after(0, [] { report_application_focus(true); });
}

}  // namespace platform
