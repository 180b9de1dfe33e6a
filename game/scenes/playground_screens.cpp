/*
 * Lays out the free drive's canvas: the driving controls, the camera buttons, and two cards, pause
 * and help, that start hidden. Each card hangs under a full-screen veil, and the buttons show or
 * hide the veil, never the card alone. Pausing follows from that: the pause veil carries the
 * component that stops the clock while it is shown, so the buttons need not touch the time. The
 * camera passed in must already have its switcher and orbit components, because the buttons are
 * bound to them straight away.
 */
#include "game/scenes/playground_screens.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_builder.h"
#include "game/effects/back_key.h"
#include "game/effects/ui_effects.h"
#include "game/effects/ui_switches.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/hold_button.h"
#include "game/menu/load_scene.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/race_hud.h"
#include "game/session/build_index.h"

namespace game {

// The pair writes fixed values instead of saving the earlier scale, so the drive comes back at
// normal speed whatever scale ran before the panel was shown.
void FreezeWhileShown::on_enable() { world().time().time_scale = 0; }
void FreezeWhileShown::on_disable() { world().time().time_scale = 1; }

namespace {

using A = eng::ui::Anchors;
using namespace menu_style;

constexpr eng::Color kTopButton = rgb(60, 60, 70, 0.8f);

// Both components are fetched from the camera and dereferenced without a check, so the camera has
// to be fully fitted out before the screens are built. The centres lie 200 apart and each button
// is 180 wide, which leaves gaps of 20.
void camera_buttons(eng::GameObject& canvas, eng::GameObject& cam) {
  auto& view = eng::ui::button(canvas, "camera_view_btn", "VIEW", A::top_right(), {-110, -70}, {180, 90}, kTopButton);
  eng::ui::bind(view, *cam.get<CameraSwitcher>(), &CameraSwitcher::next_camera);
  auto& angle = eng::ui::button(canvas, "orbit_angle_btn", "ANGLE", A::top_right(), {-310, -70}, {180, 90}, kTopButton);
  eng::ui::bind(angle, *cam.get<camera_orbit>(), &camera_orbit::changecameraangle);
  // LOOK is a hold button, not a click button like its neighbours, because the orbit camera swings
  // only for as long as a finger keeps it down.
  auto& swing = hold_button(canvas, "camera_btn", "LOOK", A::top_right(), {-510, -70}, {180, 90},
                            eng::ui::rgb(40, 120, 200, 0.8f));
  bind(swing, *cam.get<camera_orbit>(), &camera_orbit::cam_press);
}

// One opener serves both the MENU button on the screen and the one on the pause card. It sits on
// an object of its own, outside the canvas, so hiding a panel does not touch it.
OpenScene& menu_opener(eng::World& world) {
  auto& opener = world.create("scene_opener").add<OpenScene>();
  return opener;  // the back key pauses the free drive (back_key_steps); MENU leaves it
}

// A dark veil over the drive with a card in the middle; the veil takes the
// pointer so nothing under it is pressed by mistake.
eng::GameObject& veiled_card(eng::GameObject& canvas, const std::string& name, eng::Vec2 size) {
  eng::Image& veil = eng::ui::image(canvas, name, A::stretch(), {}, {}, kDim);
  veil.game_object().add<IgnoreUiRaycastWhenInactive>();
  // The card is a child of the veil, so switching the veil switches both. Callers look it up by
  // the name "card", which therefore has to stay as it is.
  panel(veil.game_object(), "card", A::center(), {}, size);
  return veil.game_object();
}

eng::GameObject& pause_panel(eng::GameObject& canvas, OpenScene& opener) {
  eng::GameObject& veil = veiled_card(canvas, "pause_panel", {900, 470});
  eng::GameObject& card = veil.find_required("card");
  eng::ui::text(card, "title", "PAUSED", A::top(), {0, -70}, {800, 90}, 64);
  eng::ui::text(card, "note", "Free drive: no clock, no score", A::top(), {0, -130}, {800, 40}, 28,
                eng::TextAlignment::middle_center, kSubtle);
  // The closing component sits on the veil and points at that same veil, so RESUME hides the whole
  // panel and the clock restarts through FreezeWhileShown.
  auto& close = veil.add<openit>();
  close.childs = veil;
  auto& resume = big_button(card, "resume_btn", "RESUME", A::bottom(), {180, 80}, {300, 100}, kGreen, 40);
  eng::ui::bind(resume, close, &openit::close);
  auto& menu = big_button(card, "menu_btn", "MENU", A::bottom(), {-180, 80}, {300, 100}, kGrey, 40);
  eng::ui::bind(menu, opener, &OpenScene::open_scene, index_of(BuildIndex::main_menu));
  veil.add<FreezeWhileShown>();
  veil.set_active(false);
  return veil;
}

// What the free drive is and how to drive ("?").
eng::GameObject& help_card(eng::GameObject& canvas) {
  // Unlike the pause veil, this one gets no FreezeWhileShown, so the help card does not stop the
  // clock.
  eng::GameObject& veil = veiled_card(canvas, "help", {1100, 560});
  eng::GameObject& card = veil.find_required("card");
  eng::ui::text(card, "title", "FREE DRIVE", A::top(), {0, -70}, {1000, 90}, 64, eng::TextAlignment::middle_center,
                kGold);
  const char* lines[] = {"Drive where you like: no clock, no score, nothing to break.",
                         "GAS and BRAKE (or W and S), steer with < and > (or A and D).",
                         "The lever: D drives, R reverses, P holds the car (key G).",
                         "VIEW changes the camera; hold LOOK and drag to swing it."};
  // The four lines land at y = 90, 30, -30 and -90; each is 50 high, so 10 stays free between
  // them.
  float y = 90;
  for (const char* line : lines) {
    eng::ui::text(card, "line", line, A::center(), {0, y}, {1040, 50}, 31);
    y -= 60;
  }
  auto& shut = veil.add<openit>();
  shut.childs = veil;
  auto& ok = big_button(card, "ok_btn", "LET'S DRIVE", A::bottom(), {0, 80}, {380, 100}, kGreen, 40);
  eng::ui::bind(ok, shut, &openit::close);
  veil.set_active(false);
  return veil;
}

}  // namespace

eng::GameObject& build_playground_screens(eng::World& world, eng::GameObject& cam) {
  auto& canvas = eng::ui::canvas(world, "Canvas");
  eng::GameObject& controls = eng::ui::rect(canvas, "driving_controls", A::stretch(), {}, {});
  driving_pedals(controls);
  camera_buttons(canvas, cam);
  OpenScene& opener = menu_opener(world);
  auto& menu = eng::ui::button(canvas, "menu_btn", "MENU", A::top_left(), {110, -70}, {180, 90}, kTopButton);
  eng::ui::bind(menu, opener, &OpenScene::open_scene, index_of(BuildIndex::main_menu));

  eng::GameObject& pause = pause_panel(canvas, opener);
  auto& pause_btn = eng::ui::button(canvas, "pause_btn", "II", A::top_left(), {260, -70}, {100, 90}, kTopButton);
  auto& show_pause = pause_btn.game_object().add<setpanel>();
  show_pause.panel = pause;
  eng::ui::bind(pause_btn, show_pause, &setpanel::activepanel);

  eng::GameObject& help = help_card(canvas);
  auto& help_btn = eng::ui::button(canvas, "help_btn", "?", A::top_left(), {370, -70}, {100, 90}, kTopButton);
  // The opener sits on the button, which stays active while the help is hidden. The veil has its
  // own openit for closing, and both point at the veil.
  auto& open_help = help_btn.game_object().add<openit>();
  open_help.childs = help;
  eng::ui::bind(help_btn, open_help, &openit::open);
  // These are paths from the canvas down to buttons built above, so renaming a button or a panel
  // means changing them here too. The cards' closing buttons stand before the button that pauses.
  back_key_steps(canvas, {"help/card/ok_btn", "pause_panel/card/resume_btn", "pause_btn"});
  return pause.find_required("card");
}

}  // namespace game
