// The online result scene's half of MultiPlayer_Manager: the payouts, the
// cards and cars of both players, the rematch and the ways out.
#include <charconv>
#include <string>

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_network_sync.h"
#include "engine/vehicle/player_car_input.h"
#include "game/ads/ads_manager.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/race_cards.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/payouts.h"
#include "game/progression/xp_levels.h"
#include "game/session/build_index.h"

namespace game {

namespace keys = ::pref_keys;

namespace {

void say(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (eng::Text* text = t.get()) text->set_text(s);
}

// This raises a flag and no more: result_frame sees it on a later pass, redraws the top bar and
// lowers it, so several raises before that pass cost one redraw.
void raise_updatecash() {
  if (AdsManager* ads = AdsManager::Instance()) ads->updatecash = true;
}

// A card whose XP text is not a number shows level 1.
std::string level_text(const std::string& xp_text) {
  int xp = 0;
  // from_chars leaves xp at 0 when no number can be read and stops at the first character that is
  // not a digit, so "250xp" counts as 250 and an empty text as 0.
  std::from_chars(xp_text.data(), xp_text.data() + xp_text.size(), xp);
  return "LEVEL " + std::to_string(level_of_xp(xp));
}

constexpr eng::Color kLostColor{0.9f, 0.3f, 0.25f, 1};

// The prize: what the winner collects.
void pay_prize() { pay(race_win_payout(RaceKind::online, eng::prefs().get_int(keys::myprize))); }

}  // namespace

// Turns the flags left by the race into one result. Each flag is lowered as it is taken, so a
// second call does not replay it. The order matters when more than one is up: begin_result lets
// the first handler through and turns the later ones away, so a rival who left counts as a win
// even if looser is also set.
void MultiPlayer_Manager::set_up_result() {
  player1ready = player2ready = true;  // the decline notice shows on either side
  if (userleft) {
    userleft = false;
    userleftaction();
    raise_updatecash();
  }
  if (winner) {
    winner = false;
    wonit();
    raise_updatecash();
  }
  if (looser) {
    hide_win_effects();
    looser = false;
    won_event(referencecall);
    raise_updatecash();
  }
  say(cash, std::to_string(eng::prefs().get_int(keys::cash)));
  say(gold, std::to_string(eng::prefs().get_int(keys::gold)));
  say(name, eng::prefs().get_string(keys::avatar_name));
  raise_updatecash();
}

void MultiPlayer_Manager::result_frame() {
  if (AdsManager* ads = AdsManager::Instance(); ads && ads->updatecash) {
    _topbar_details_player_ai();
    ads->updatecash = false;
  }
  // The lobby is loaded once the service says the room has really been left; checkleave drops
  // first, so the load is asked for once.
  if (checkleave && !online::room_client().in_room()) {
    checkleave = false;
    load_scene(world(), BuildIndex::online_lobby);
  }
}

// Gate for the three result handlers: the first call gets true and goes on to the payout or the
// loss, later calls get false while gamefinish stands, so a prize is not paid twice. setcaroff is
// set in either case.
bool MultiPlayer_Manager::begin_result() {
  SessionState::setcaroff = true;
  if (gamefinish) return false;
  gamefinish = true;
  return true;
}

void MultiPlayer_Manager::money_labels() {
  say(collecttext, "NOT NOW");  // in capitals like the buttons beside it
  say(collectamount, "");
  say(betamount, std::to_string(eng::prefs().get_int(keys::mybet)));
}

void MultiPlayer_Manager::hide_win_effects() {
  set_active(winvfx, false);
  set_active(winvfximg, false);
  set_active(trophyvfx, false);
}

void MultiPlayer_Manager::wonit() {
  if (!begin_result()) return;
  record_race_result(true);
  money_labels();
  pay_prize();
  // Kept for later: takedecsion and setnotnow compare it with identify_number to pick the winner's
  // or the loser's notice.
  winnernumber = referencecall;
  say(prizetext, std::to_string(eng::prefs().get_int(keys::myprize)));
  say(ResultText, "You Won ");
  setofffinish();
  result_cards(referencecall, false);
}

void MultiPlayer_Manager::won_event(int w) {
  if (!begin_result()) return;
  hide_win_effects();
  record_race_result(false);
  money_labels();
  winnernumber = w;
  // The prize text doubles as the loss text here: it shows mybet, the stake that went, in
  // kLostColor. With a mybet of 500 it reads 500, with STAKE LOST as its label.
  say(prizetext, std::to_string(eng::prefs().get_int(keys::mybet)));
  say(prizelabel, "STAKE LOST");
  if (eng::Text* t = prizetext.get()) t->set_color(kLostColor);
  say(ResultText, "You Lose ");
  result_cards(w, true);
  _topbar_details_player_ai();
}

void MultiPlayer_Manager::userleftaction() {
  // This stands before the gate because a rival may leave after the result is settled: nothing
  // more is paid then, but there is no one left to race again.
  if (eng::Button* b = rematchbutton.get()) b->set_interactable(false);
  if (!begin_result()) return;
  money_labels();
  pay_prize();
  winnernumber = identify_number;
  say(prizetext, std::to_string(eng::prefs().get_int(keys::myprize)));
  say(ResultText, "You Won ");
  result_cards(identify_number, true);
}

// The winner's card and car first.
void MultiPlayer_Manager::result_cards(int w, bool silence) {
  // Number 1 selects card 1 and any other w selects card 0, so first and second are different
  // players whatever w is.
  const RaceCard first = card_of_player(w == 1 ? 1 : 0);
  const RaceCard second = card_of_player(w == 1 ? 0 : 1);
  if (eng::Image* p = pic1.get(); p && first.photo) p->sprite = first.photo;
  if (eng::Image* p = pic2.get(); p && second.photo) p->sprite = second.photo;
  say(name1, first.name);
  say(xp1, level_text(first.xp));
  say(name2, second.name);
  say(xp2, level_text(second.xp));
  for (const eng::Ref<eng::GameObject>& old : podium_cars_) {
    if (eng::GameObject* g = old.get()) world().destroy(*g);
  }
  podium_cars_.clear();
  for (const auto& [card, spot] : {std::pair{first, pos1}, std::pair{second, pos2}}) {
    const eng::GameObject* at = spot.get();
    // The sign is tested before the cast, as a car of -1 would turn into a huge index. A card with
    // no usable car, or a spot that is not set, leaves its place empty while the other is still
    // filled.
    if (!at || card.car < 0 || static_cast<std::size_t>(card.car) >= car1.size()) continue;
    eng::GameObject* car = world().instantiate(car1[static_cast<std::size_t>(card.car)], at->transform().position(),
                                               at->transform().rotation());
    if (!car) continue;
    if (auto* sync = car->get<eng::CarNetworkSync>()) sync->set_enabled(false);
    if (auto* input = car->get<eng::PlayerCarInput>()) input->set_enabled(false);
    if (auto* body = car->get<eng::Rigidbody>()) body->set_kinematic(true);
    if (auto* c = car->get<eng::CarController>()) {
      c->can_control = false;
      if (silence) c->idle_engine_sound_volume = c->min_engine_sound_volume = c->max_engine_sound_volume = 0;
    }
    podium_cars_.emplace_back(*car);
  }
}

// ----------------------------------------------------------------- rematch

void MultiPlayer_Manager::setdecision() {
  // The stake is checked here but taken in reload, once both players have agreed, so asking for a
  // rematch costs nothing by itself.
  if (!stake_covered()) {
    set_active(betnotification, true);
    return;
  }
  online::send_room_call("takedecsion", {identify_number});
}

void MultiPlayer_Manager::takedecsion(int sender, int i) {
  if (!claimed_by_sender("takedecsion", sender, i)) return;
  countercaller = start_routine(rematch_countdown());
  if (i != identify_number) set_active(identify_number == winnernumber ? notifyreplay1 : notifyreplay, true);
  (i != 0 ? decision2 : decision1) = true;
  if (decision1 && decision2) reload();
}

void MultiPlayer_Manager::reload() {
  if (online::room_client().room().players.size() <= 1 || !online::room_client().in_room()) return;
  take_stake();
  raise_updatecash();
  load_scene(world(), BuildIndex::online_race);
}

void MultiPlayer_Manager::countercall() { countercaller = start_routine(rematch_countdown()); }

// The label counts from kRematchCount down to 2 and then goes blank, and the button dies a second
// after that. With a count of 10 the loop runs 8 times (10 to 2), one more second clears the label
// and one more disables the button: 10 seconds in all.
eng::Routine MultiPlayer_Manager::rematch_countdown() {
  countexit = kRematchCount;
  if (eng::Text* t = countext.get()) {
    t->game_object().set_active(true);
    t->set_text(std::to_string(countexit));
  }
  for (int i = 1; i < kRematchCount - 1; ++i) {
    co_await eng::wait_seconds(1);
    --countexit;
    say(countext, std::to_string(countexit));
  }
  co_await eng::wait_seconds(1);
  countexit = 0;
  if (eng::Text* t = countext.get()) {
    t->set_text("");
    t->game_object().set_active(false);
  }
  co_await eng::wait_seconds(1);
  rematch_button_dead();
}

void MultiPlayer_Manager::rematch_button_dead() {
  if (eng::Button* b = rematchbutton.get()) b->set_interactable(false);
}

// ----------------------------------------------------------------- decline

void MultiPlayer_Manager::exitallevent() {
  SessionState::setcaroff = true;
  // The delayed leave is queued before the checks, so it is due whether or not a connection is
  // left; in a room, the wait also gives the refusal sent below time to go out.
  invoke(&MultiPlayer_Manager::setnownowcode, kNotNowDelay);
  platform::Multiplayer& room = online::room_client();
  if (!room.connected()) return;
  if (room.in_room()) {
    online::send_room_call("setnotnow", {identify_number});
  } else {
    load_scene(world(), BuildIndex::online_lobby);
  }
}

void MultiPlayer_Manager::setnownowcode() { leave_for_lobby(); }

void MultiPlayer_Manager::setnotnow(int sender, int i) {
  if (!claimed_by_sender("setnotnow", sender, i)) return;
  if (i == identify_number) return;
  // Each side tests its own flag, and a refusal is dropped while that flag is down; set_up_result
  // raises both.
  if (!(identify_number == 0 ? player1ready : player2ready)) return;
  set_active(identify_number == winnernumber ? notnow1 : notnow2, true);
  stop_routine(countercaller);
  // A count stopped part-way would still stand under the refusal, counting nothing.
  if (eng::Text* t = countext.get()) t->game_object().set_active(false);
  rematch_button_dead();
}

}  // namespace game
