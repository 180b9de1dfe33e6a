// The parking win panel's offer under the card: a bar that pays cash for a
// video (100 for each collision short of three), open for fifteen seconds,
// with its close button shown a moment after it opens. Once pressed it greys
// out, video or not.
#include "engine/media/animator.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/countdown_panel.h"
#include "game/ads/video_bar.h"
#include "game/art/canvas.h"
#include "game/effects/pop_in.h"
#include "game/effects/ui_effects.h"
#include "game/scenes/parking_world.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::ui::rgb;

constexpr float kCloseButtonAfter = 2;

// Pops the bar in, starts its countdown and shows the close button.
std::shared_ptr<const eng::AnimatorController> offer_opening() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState open{.name = "open", .length = kCloseButtonAfter};
    open.tracks.push_back(pop_in_track(0.6f, 1.04f, 0.3f));
    eng::add_event<setactive>(open, 0, &setactive::OnEnabled);
    eng::add_event<setactive>(open, kCloseButtonAfter, &setactive::turnon);
    c->add_state(std::move(open));
    return c;
  }();
  return controller;
}

// A round play sign.
std::shared_ptr<eng::Sprite> play_sign() {
  static auto sprite = [] {
    art::Canvas c(64, 64);
    c.circle(32, 32, 30, eng::Color::white());
    c.polygon({{25, 18}, {47, 32}, {25, 46}}, rgb(46, 170, 90));
    return eng::Sprite::whole(c.take_shared("ui/play_sign"));
  }();
  return sprite;
}

}  // namespace

void build_video_offer(eng::GameObject& win_panel) {
  eng::Image& bar = eng::ui::image(win_panel, "video_offer", A::center(), {0, -452}, {860, 104}, rgb(46, 170, 90));
  eng::GameObject& o = bar.game_object();
  eng::Button& watch = o.add<eng::Button>();
  watch.target_graphic = &bar;
  watch.disabled_color = eng::Color::white();  // the grey of the used bar comes from its gradient
  myGradient& used = o.add<myGradient>();
  used.topColor = rgb(120, 126, 140);
  used.bottomColor = rgb(70, 76, 90);
  used.set_enabled(false);
  eng::Image& play = eng::ui::image(o, "play", A::left(), {62, 0}, {64, 64}, rgb(255, 255, 255));
  play.sprite = play_sign();
  play.raycast_target = false;
  eng::Text& line = eng::ui::text(o, "line", "BONUS CASH FOR A VIDEO", A::left(), {420, 16}, {620, 46}, 34,
                                  eng::TextAlignment::middle_left);
  eng::ui::text(o, "detail", "+100 for each collision under three", A::left(), {420, -24}, {620, 32}, 24,
                eng::TextAlignment::middle_left, rgb(220, 255, 230));
  eng::Text& timer = eng::ui::text(o, "timer", "15", A::right(), {-150, 0}, {90, 70}, 48,
                                   eng::TextAlignment::middle_center, rgb(255, 236, 150));
  eng::Button& close = eng::ui::button(o, "close_btn", "X", A::right(), {-52, 0}, {72, 72}, rgb(16, 20, 30, 0.8f));
  close.game_object().set_active(false);

  Adbar& offer = o.add<Adbar>();
  offer.grd = &used;
  offer.WatchAd = &watch;
  offer.textImage = &line;
  offer.c = rgb(210, 214, 222);
  offer.childImage = &play;
  offer.ci = rgb(150, 156, 170);
  eng::ui::bind(watch, offer, &Adbar::AdShow);
  setactive& countdown = o.add<setactive>();
  countdown.timer = &timer;
  countdown.button = &close.game_object();
  eng::ui::bind(close, countdown, &setactive::closeit);
  o.add<eng::Animator>(offer_opening());
}

}  // namespace game
