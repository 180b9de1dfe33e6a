/*
 * Builds the online race's screen as a tree of UI objects and hands the race controller references
 * to the parts whose text or visibility changes later. Each helper adds one piece, stores it in a
 * field of the controller and binds its buttons, mostly to the controller's own methods. The
 * driving view hangs under "animcanvas", while the panels and notices sit directly on the canvas,
 * so they can still show once the driving view is hidden. The build function runs the helpers in
 * an order that matters, because some steps read controller fields that earlier ones, or the
 * caller, have set.
 */
#include "game/scenes/online_race_hud.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "game/art/art.h"
#include "game/effects/back_key.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/race_cards.h"
#include "game/online/race_props.h"
#include "game/online/race_spawner.h"
#include "game/online/race_start.h"
#include "game/online/room_link.h"
#include "game/scenes/race_hud.h"
#include "game/scenes/race_palette.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Color;

using namespace race_palette;

// Gives 0 for the room's master and 1 for the other player, so `1 - local_player()` is the
// opponent: the master looks up card 1, the guest card 0. Outside a room it falls back to 0.
int local_player() {
  const platform::Multiplayer& room = online::room_client();
  return room.in_room() && !room.is_master() ? 1 : 0;
}

// The panel starts hidden, so a caller that wants it on screen from the start must activate it
// itself, as ready_panel does.
eng::GameObject& panel(eng::GameObject& canvas, const std::string& name, eng::Vec2 size, eng::Vec2 at = {0, 0}) {
  eng::GameObject& p = eng::ui::image(canvas, name, A::center(), at, size, kPanel).game_object();
  p.set_active(false);
  return p;
}

// The top bar: this player against the opponent, and the stake at play.
void top_bar(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  auto& bar = eng::ui::image(canvas, "top_bar", A::top(), {0, -45}, {1100, 90}, kPanel).game_object();
  // This name starts empty and is reached through the controller's field. The opponent's name
  // below is read from its card once, here, so that card must be known before the screen is built.
  m.top_bar_player_name =
      eng::ui::text(bar, "name", "", A::left(), {230, 0}, {420, 60}, 36, eng::TextAlignment::middle_left, kGold);
  eng::ui::text(bar, "vs", "VS", A::center(), {0, 0}, {100, 60}, 34);
  eng::ui::text(bar, "opponent", card_of_player(1 - local_player()).name, A::right(), {-230, 0}, {420, 60}, 36,
                eng::TextAlignment::middle_right);
  // The `canvas` passed in is the driving view, so LEAVE disappears together with it.
  auto& exit = eng::ui::button(canvas, "exit_btn", "LEAVE", A::top_right(), {-110, -60}, {180, 90}, kGrey);
  eng::ui::bind(exit, m, &MultiPlayer_Manager::exit_multiplayer);
}

void ready_panel(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  eng::GameObject& p = panel(canvas, "readypanel", {900, 300}, {0, 120});
  p.set_active(true);
  eng::ui::text(p, "title", "GET READY", A::top(), {0, -70}, {800, 80}, 60, eng::TextAlignment::middle_center, kGold);
  eng::ui::text(p, "label", "Waiting for both drivers on the grid", A::bottom(), {0, 80}, {820, 60}, 36);
  m.readypanel = eng::Ref<eng::GameObject>(p);
}

// The opponent ran away: its name on the notice until the result loads.
void ran_away_notice(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  eng::GameObject& p = panel(canvas, "userLeft", {900, 200}, {0, 160});
  // The label is built empty and the controller gets only the panel, so the text has to be reached
  // through the panel.
  eng::ui::text(p, "label", "", A::stretch(), {}, {}, 54, eng::TextAlignment::middle_center, kGold);
  m.userLeft = eng::Ref<eng::GameObject>(p);
}

// The opponent left by its exit control: a win, without a prize.
void left_panel(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  eng::GameObject& p = panel(canvas, "leftpanel", {900, 460});
  m.ResultText =
      eng::ui::text(p, "result", "", A::top(), {0, -80}, {800, 100}, 72, eng::TextAlignment::middle_center, kGold);
  // The name is fixed at build time. Looked up once this player is out of the room, local_player()
  // would give 0, and a guest would find card 1, its own.
  eng::ui::text(p, "label", card_of_player(1 - local_player()).name + " left the race", A::center(), {0, 10}, {800, 60},
                40);
  eng::ui::text(p, "note", "No prize is paid when a driver leaves", A::center(), {0, -50}, {800, 50}, 30,
                eng::TextAlignment::middle_center, kSoft);
  auto& lobby = eng::ui::button(p, "lobby_btn", "LOBBY", A::bottom(), {0, 80}, {280, 100}, kGreen);
  eng::ui::bind(lobby, m, &MultiPlayer_Manager::endgame);
  m.leftpanel = eng::Ref<eng::GameObject>(p);
}

// No network: the notice, and after 8 s the way out.
void internet_panels(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  eng::GameObject& lost = panel(canvas, "connection_lost", {900, 360});
  eng::ui::text(lost, "title", "CONNECTION LOST", A::top(), {0, -80}, {800, 90}, 60, eng::TextAlignment::middle_center,
                kRed);
  eng::ui::text(lost, "label", "The race cannot go on without its connection", A::center(), {0, 0}, {820, 60}, 36);
  auto& out = eng::ui::button(lost, "lobby_btn", "LOBBY", A::bottom(), {0, 80}, {280, 100}, kGreen);
  eng::ui::bind(out, m, &MultiPlayer_Manager::endonnonet);
  auto& notice = eng::ui::image(canvas, "internetpanel", A::top(), {0, -150}, {700, 70}, kRed).game_object();
  eng::ui::text(notice, "label", "NO INTERNET CONNECTION", A::stretch(), {}, {}, 36);
  // The watchdog sits on the notice but holds the other panel, which is how the hidden way out can
  // be reached from it.
  notice.add<SlowInternet>().gm = eng::Ref<eng::GameObject>(lost);
  notice.set_active(false);
  m.internetpanel = eng::Ref<eng::GameObject>(notice);
  m.connectionlost = eng::Ref<eng::GameObject>(lost);
}

// Over the race, never pausing it: the scene puts its TIME & WEATHER row here.
eng::GameObject& weather_panel(eng::GameObject& canvas, eng::GameObject& race) {
  eng::GameObject& p = panel(canvas, "weather_panel", {900, 360}, {0, 40});
  eng::ui::text(p, "title", "WEATHER", A::top(), {0, -60}, {800, 80}, 56, eng::TextAlignment::middle_center, kGold);
  eng::ui::text(p, "note", "The race goes on while this is open", A::top(), {0, -115}, {800, 40}, 28,
                eng::TextAlignment::middle_center, kSoft);
  auto& back = eng::ui::button(p, "back_btn", "BACK TO THE RACE", A::bottom(), {0, 70}, {380, 90}, kGreen);
  eng::ui::bind(back, p.add<noti_destroyer>(), &noti_destroyer::Destruct);
  // The opener sits on the button because the panel itself starts hidden. The button belongs to
  // the driving view and the panel to the canvas, where the back key's path
  // "weather_panel/back_btn" expects it.
  auto& open = eng::ui::button(race, "weather_btn", "WEATHER", A::top_right(), {-110, -165}, {180, 80}, kGrey);
  auto& opener = open.game_object().add<setmeactive>();
  opener.gc = eng::Ref<eng::GameObject>(p);
  eng::ui::bind(open, opener, &setmeactive::activegc);
  return p;
}

void finish_banner(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  auto& banner = eng::ui::image(canvas, "cinematic", A::center(), {0, 200}, {760, 150}, kPanel).game_object();
  eng::ui::text(banner, "label", "FINISH!", A::stretch(), {}, {}, 96, eng::TextAlignment::middle_center, kGold);
  banner.set_active(false);
  m.cinematic = eng::Ref<eng::GameObject>(banner);
}

}  // namespace

// `m.girl` must be set before this call, since the countdown panel is given it.
OnlineRaceHud build_online_race_hud(eng::World& world, MultiPlayer_Manager& m) {
  auto& canvas = eng::ui::canvas(world, "Canvas");
  auto& race = eng::ui::rect(canvas, "animcanvas", A::stretch(), {}, {});
  // The group covers the pedals but not the top bar, which is a sibling, so fading or blocking the
  // controls leaves LEAVE usable.
  auto& controls = eng::ui::rect(race, "driving_controls", A::stretch(), {}, {});
  auto& group = controls.add<eng::CanvasGroup>();
  driving_pedals(eng::ui::rect(controls, "controlbuttons", A::stretch(), {}, {}));
  top_bar(race, m);
  m.animcanvas = eng::Ref<eng::GameObject>(race);
  ready_panel(canvas, m);
  eng::GameObject& countdown = countdown_panel(world, canvas, "panel321", "music/2", m.girl);
  // The countdown panel must already carry its script321, as the result is used unchecked; the
  // script is given the group that holds the driving controls.
  countdown.get<script321>()->gfc = eng::Ref<eng::Component>(group);
  m.panel321 = eng::Ref<eng::GameObject>(countdown);
  auto& loading = world.create("Loadingoff").add<Loadingoff>();
  // Takes the reference that ready_panel stored, so ready_panel has to run first or this one would
  // be empty.
  loading.readypanel = m.readypanel;
  ran_away_notice(canvas, m);
  left_panel(canvas, m);
  internet_panels(canvas, m);
  finish_banner(canvas, m);
  OnlineRaceHud hud;
  hud.driving_screen = &race;
  hud.weather_panel = &weather_panel(canvas, race);
  // No pause here (the other driver does not wait), and a stray back key must
  // not give the race away: it closes the weather panel, and on a race that is
  // over (the connection lost, the other driver gone) takes the way to the lobby.
  back_key_steps(canvas, {"weather_panel/back_btn", "connection_lost/lobby_btn", "leftpanel/lobby_btn"});
  // Found by the name given at its creation above; the two strings must stay the same.
  hud.controlbuttons = controls.find("controlbuttons");
  hud.controls_group = &group;
  return hud;
}

}  // namespace game
