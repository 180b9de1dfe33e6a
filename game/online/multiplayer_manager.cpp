/*
 * Runs an online race between two players from scene creation to the handover to the result or the
 * lobby. Each frame update() drains the room's events: remote calls go through calls_ to their
 * handlers, car events go to the spawner, and then the frame logic of the current scene runs. A
 * player's own announcements take the same path, because shared decisions are made when a call is
 * delivered, not when it is sent. Events that arrive around a scene change wait in a queue kept
 * for the session, so the next scene's manager handles them in order.
 */
#include "game/online/multiplayer_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/ads/ads_manager.h"
#include "game/online/lobby_widgets.h"
#include "game/online/online_seat.h"
#include "game/online/race_cards.h"
#include "game/online/race_spawner.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"
#include "game/session/session.h"

namespace game {

namespace keys = ::pref_keys;

namespace {

// The label of a panel: on the panel itself or on its child "label".
eng::Text* label_of(eng::GameObject* panel) {
  if (!panel) return nullptr;
  // A Text on the panel itself wins. Otherwise the first direct child named "label" settles it,
  // and the result is null if that child has no Text.
  if (auto* t = panel->get<eng::Text>()) return t;
  for (eng::GameObject* child : panel->children()) {
    if (child->name() == "label") return child->get<eng::Text>();
  }
  return nullptr;
}

}  // namespace

std::deque<platform::MultiplayerEvent>& MultiPlayer_Manager::held_events() {
  // The queue belongs to the session, not to this component, so it outlives the manager that
  // filled it.
  static std::deque<platform::MultiplayerEvent>& held = session_value<std::deque<platform::MultiplayerEvent>>();
  return held;
}

void MultiPlayer_Manager::register_operations(eng::OperationTable& ops) {
  ops.add("readyplayers", &MultiPlayer_Manager::readyplayers);
  ops.add("ready_again", &MultiPlayer_Manager::ready_again);
  ops.add("won_rpc", &MultiPlayer_Manager::won_rpc);
  ops.add("setofffinish", &MultiPlayer_Manager::setofffinish);
  ops.add("setdecision", &MultiPlayer_Manager::setdecision);
  ops.add("exitallevent", &MultiPlayer_Manager::exitallevent);
  ops.add("exit_multiplayer", &MultiPlayer_Manager::exit_multiplayer);
  ops.add("endgame", &MultiPlayer_Manager::endgame);
  ops.add("countercall", &MultiPlayer_Manager::countercall);
  ops.add("free_cash_ad_click", &MultiPlayer_Manager::free_cash_ad_click);
  ops.add("userleftscene", &MultiPlayer_Manager::userleftscene);
  ops.add("exitgame", &MultiPlayer_Manager::exitgame);
  ops.add("setnownowcode", &MultiPlayer_Manager::setnownowcode);
  ops.add("endonnonet", &MultiPlayer_Manager::endonnonet);
  ops.add("reload", &MultiPlayer_Manager::reload);
  ops.add("hide_girl", &MultiPlayer_Manager::hide_girl);
  ops.add("_topbar_details_player_ai", &MultiPlayer_Manager::_topbar_details_player_ai);
}

// ------------------------------------------------------------------ creation

void MultiPlayer_Manager::awake() {
  instance = eng::Ref<MultiPlayer_Manager>(*this);
  gamefinish = false;
  // Both flags are cleared because the finish line picks its computer or career branch when either
  // is set.
  SessionState::isaimode = false;
  SessionState::isofflinemode = false;
  // Not being in a room gives 0, the same as being its master.
  identify_number = online::room_client().in_room() && !online::room_client().is_master() ? 1 : 0;
  OnlineSeat::identify_number = identify_number;  // the race props read it from there
  // The handlers are registered here so that they are in place before the first update()
  // dispatches a delivered call.
  set_up_calls();
  if (iswinscene) {
    set_up_result();
  } else {
    set_up_race();
  }
}

void MultiPlayer_Manager::set_up_race() {
  const int route = eng::prefs().get_int(keys::path);
  // The saved route is used as an index, so the sign is tested before the cast to size_t, which
  // would turn -1 into a huge number. A route without a spot leaves the figure where the scene put
  // it.
  if (eng::GameObject* g = girl.get(); g && route >= 0 && static_cast<std::size_t>(route) < girl_pos.size()) {
    if (const eng::GameObject* spot = girl_pos[static_cast<std::size_t>(route)].get()) {
      g->transform().set_position_and_rotation(spot->transform().position(), spot->transform().rotation());
    }
  }
  eng::VehicleSettings::max_brake_sound_volume = 0.5f;
  eng::VehicleSettings::max_crash_sound_volume = 0.5f;
  eng::VehicleSettings::max_gear_shift_sound_volume = 0.5f;
  eng::VehicleSettings::max_wind_sound_volume = 1;
  SessionState::setcaroff = false;
  world().time().time_scale = 1;
  record_race_started();
}

void MultiPlayer_Manager::start() { _topbar_details_player_ai(); }

void MultiPlayer_Manager::on_destroy() {
  // Cleared only while it still points here: a manager created for the next scene may already have
  // taken the slot, and it must keep it.
  if (instance.get() == this) instance.reset();
}

void MultiPlayer_Manager::_topbar_details_player_ai() {
  if (eng::Image* icon = top_bar_player_icon.get()) {
    // The chosen avatar picture comes first; without one the photo on this player's card is used.
    icon->sprite = SessionState::avtar_sprite ? SessionState::avtar_sprite : card_of_player(identify_number).photo;
  }
  if (eng::Text* t = top_bar_player_name.get()) t->set_text(eng::prefs().get_string(keys::avatar_name));
  if (eng::Text* t = cash_value.get()) t->set_text(std::to_string(eng::prefs().get_int(keys::cash)));
  if (eng::Text* t = gold_value.get()) t->set_text(std::to_string(eng::prefs().get_int(keys::gold)));
}

// ------------------------------------------------------------- remote calls

void MultiPlayer_Manager::set_up_calls() {
  using I = std::int32_t;
  // A race is between seats 0 and 1: a call is taken only from this player's
  // own seat (its echoed calls) and the opponent's, exactly as the server
  // stamped them; a third player's seat is nobody in this race.
  calls_.only_from([](std::uint8_t sender) {
    // With own seat 0 or 1, senders 0 and 1 pass. An own seat of 2 or more refuses every call,
    // because that player has no opponent here.
    const std::uint8_t own = online::room_client().room().your_number;
    return own <= 1 && (sender == own || sender == 1 - own);
  });
  // The stamped sender's race number: this player for its own echoed calls.
  auto number = [this](std::uint8_t sender) {
    // Turns a seat into a race number. With identify_number 1, this player's echoed call gives 1
    // and the opponent's gives 0. identify_number is read through `this` when the call runs, not
    // when it is registered.
    return sender == online::room_client().room().your_number ? identify_number : 1 - identify_number;
  };
  calls_.add<I>("nowready", [this, number](std::uint8_t s, const I& k) { nowready(number(s), k); });
  calls_.add<I>("loadwinscene", [this, number](std::uint8_t s, const I& i) { loadwinscene(number(s), i); });
  calls_.add<>("setfinishoff", [this](std::uint8_t) { setfinishoff(); });
  calls_.add<I>("exitevent", [this, number](std::uint8_t s, const I& i) { exitevent(number(s), i); });
  calls_.add<I>("takedecsion", [this, number](std::uint8_t s, const I& i) { takedecsion(number(s), i); });
  calls_.add<I>("setnotnow", [this, number](std::uint8_t s, const I& i) { setnotnow(number(s), i); });
  calls_.add<>("exitall", [this](std::uint8_t) { exitall(); });
  // Known to the table but without effect.
  calls_.add<>("rpcsoff", [](std::uint8_t) {});
}

// Compares the number a call carries with the race number of its stamped sender. For example,
// nowready(1) from player 0 is counted, logged and refused. Handlers must return on false before
// they touch any state.
bool MultiPlayer_Manager::claimed_by_sender(const char* call, int sender, int claimed) {
  if (claimed == sender) return true;
  ++refused_calls_;
  eng::log::warning("{}({}) from player {} ignored: a player speaks only for itself", call, claimed, sender);
  return false;
}

void MultiPlayer_Manager::take_room_events() {
  std::deque<platform::MultiplayerEvent>& held = held_events();
  // New events go behind those already held, so the order of delivery survives a scene change.
  for (platform::MultiplayerEvent& e : online::take_room_events()) held.push_back(std::move(e));
  // The pending load is checked again before each event, because handling one may ask for a new
  // scene. What is left then stays queued for that scene's manager.
  while (!held.empty() && !world().scene_load_pending()) {
    platform::MultiplayerEvent e = std::move(held.front());
    held.pop_front();
    handle(e);
  }
}

void MultiPlayer_Manager::handle(platform::MultiplayerEvent& e) {
  const auto* m = std::get_if<protocol::Message>(&e);
  if (!m) return;
  // Calls are dispatched before the spawner is looked up, so they work in a scene that has none;
  // car events are dropped there.
  if (const auto* call = std::get_if<protocol::CallDelivered>(m)) {
    calls_.dispatch(*call);
    return;
  }
  RaceSpawner* s = spawner.get();
  if (!s) return;
  if (const auto* created = std::get_if<protocol::ObjectCreated>(m)) s->on_object_created(*created);
  if (const auto* removed = std::get_if<protocol::ObjectRemoved>(m)) s->on_object_removed(*removed);
  if (const auto* state = std::get_if<protocol::StateDelivered>(m)) s->on_state(*state);
}

// ---------------------------------------------------------------- per frame

void MultiPlayer_Manager::update() {
  // A result a call asked for loads on the frame after the call.
  if (Loadnew && !iswinscene) {
    // Cleared first so that the load is requested once. Returning keeps this frame from handling
    // further events for a scene that is being left.
    Loadnew = false;
    load_scene(world(), BuildIndex::online_result);
    return;
  }
  take_room_events();
  // An event just handled may have requested a scene, and the frame logic must not act on the old
  // one, for instance by reporting the opponent as gone.
  if (world().scene_load_pending()) return;
  if (iswinscene) {
    result_frame();
  } else {
    race_frame();
  }
}

void MultiPlayer_Manager::race_frame() {
  eng::set_active(internetpanel, !Internet::checkinternet());
  // Only ever switched on here, so a service that comes back does not hide the panel again.
  if (!online::room_client().connected() && !gamefinish && !winner_fixed_) eng::set_active(connectionlost, true);
  // Leaving is a request made elsewhere. The lobby is loaded only once the room service reports
  // that this player is out of the room.
  if (checkleave && !online::room_client().in_room()) {
    checkleave = false;
    load_scene(world(), BuildIndex::online_lobby);
    return;
  }
  check_opponent_left();
}

void MultiPlayer_Manager::check_opponent_left() {
  const platform::Multiplayer& room = online::room_client();
  // Not in a room at all is this player's own lost connection, not the
  // opponent running away; once the winner is fixed the result is on its way.
  if (gamefinish || winner_fixed_ || !room.in_room() || room.room().players.size() >= 2) return;
  if (eng::GameObject* panel = userLeft.get()) {
    if (eng::Text* t = label_of(panel)) t->set_text(card_of_player(1 - identify_number).name + " Ran Away");
    panel->set_active(true);
  }
  userleft = true;
  // This check runs every frame while the opponent is missing. Without the is_invoking test each
  // frame would schedule another load of the result.
  if (!is_invoking(&MultiPlayer_Manager::userleftscene)) invoke(&MultiPlayer_Manager::userleftscene, kUserLeftDelay);
}

void MultiPlayer_Manager::userleftscene() { load_scene(world(), BuildIndex::online_result); }

// -------------------------------------------------------------------- ready

void MultiPlayer_Manager::readyplayers(int number) {
  // The local ready flag is not set here; it changes when the server delivers this call back, the
  // same way as the opponent's.
  online::send_room_call("nowready", {number});
  // Said again each second until both are ready: an announcement the other
  // instance read before its race scene was there is not lost for good.
  if (!iswinscene) invoke(&MultiPlayer_Manager::ready_again, kReadyRepeat);
}

void MultiPlayer_Manager::ready_again() {
  // Ends the chain in which readyplayers() schedules this method and this method calls
  // readyplayers() again.
  if (player1ready && player2ready) return;
  readyplayers(identify_number);
}

void MultiPlayer_Manager::nowready(int sender, int k) {
  if (!claimed_by_sender("nowready", sender, k)) return;
  // Taken before the flag below changes, to tell the call that completes the pair from a repeat.
  // Player 0's call sets one flag, player 1's starts the countdown, and a later repeat from either
  // finds both set and returns, so the countdown is not restarted.
  const bool countdown_shown = player1ready && player2ready;
  (k != 0 ? player2ready : player1ready) = true;
  if (!player1ready || !player2ready || iswinscene || countdown_shown) return;
  eng::set_active(readypanel, false);
  eng::set_active(panel321, true);
  invoke(&MultiPlayer_Manager::hide_girl, kGirlHideDelay);
}

void MultiPlayer_Manager::hide_girl() { eng::set_active(girl, false); }

// ------------------------------------------------------------------- finish

void MultiPlayer_Manager::won_rpc(int number) {
  eng::set_active(animcanvas, false);
  eng::set_active(rsscamera, false);
  eng::set_active(canvas, false);
  eng::set_active(cinematic, true);
  if (eng::AudioSource* a = bases_finish.get(); a && !finishsound.empty()) {
    a->clip = finishsound[0];
    a->play();
  }
  online::send_room_call("loadwinscene", {number});
}

void MultiPlayer_Manager::loadwinscene(int sender, int i) {
  if (!claimed_by_sender("loadwinscene", sender, i)) return;
  // The server's order is the same on both instances: the first announcement
  // it delivered names the winner everywhere, and nothing after it counts.
  if (iswinscene || winner_fixed_) return;
  winner_fixed_ = true;
  referencecall = i;
  // With identify_number 1 and a delivered 0, winner is false and looser true; the other instance
  // gets the opposite from the same call. Loadnew then leaves the scene load to the next update(),
  // outside the dispatch of this call.
  winner = i == identify_number;
  looser = !winner;
  Loadnew = true;
}

void MultiPlayer_Manager::setofffinish() {
  if (!iswinscene) online::send_room_call("setfinishoff");
}

void MultiPlayer_Manager::setfinishoff() {
  if (iswinscene) return;
  // The finish line is chosen by the saved route, as the flag figure's spot is. A route without an
  // entry disables nothing.
  const int route = eng::prefs().get_int(keys::path);
  if (route < 0 || static_cast<std::size_t>(route) >= finishpoint.size()) return;
  eng::GameObject* line = finishpoint[static_cast<std::size_t>(route)].get();
  if (!line) return;
  for (const auto& c : line->components()) {
    // Only components that react to contacts are switched off; the line's other components stay as
    // they are.
    if (c->has_contact_callbacks()) c->set_enabled(false);  // what reports an arrival there
  }
}

// ------------------------------------------------------------ leaving early

void MultiPlayer_Manager::exit_multiplayer() {
  // The number sent is the player who stays: player 0 sends 1. The room is left only after the
  // delay, so the call goes out while this player is still a member.
  online::send_room_call("exitevent", {1 - identify_number});
  invoke(&MultiPlayer_Manager::exitgame, kExitDelay);
}

void MultiPlayer_Manager::exitgame() {
  SessionState::setcaroff = true;
  platform::Multiplayer& room = online::room_client();
  // When the room is already gone there is nothing to leave, and checkleave alone brings the lobby
  // on the next race frame.
  if (room.in_room()) room.leave_room();
  checkleave = true;
}

void MultiPlayer_Manager::exitevent(int sender, int i) {
  // The rule is the reverse of claimed_by_sender(): player 0 may only send 1, and player 1 only 0,
  // so nobody can name himself the one who stays.
  if (i != 1 - sender) {
    ++refused_calls_;
    eng::log::warning("exitevent({}) from player {} ignored: it names the player who stays", i, sender);
    return;
  }
  SessionState::setcaroff = true;
  // The leaver receives his own call too. The number is not his, so he stops here with only
  // setcaroff changed.
  if (i != identify_number || gamefinish) return;
  // Set before the leaver's seat empties, so check_opponent_left() does not also show "Ran Away"
  // and load the result.
  gamefinish = true;
  if (eng::Text* t = ResultText.get()) t->set_text("You Won ");
  result_cards(i, true);
  eng::set_active(leftpanel, true);
  if (AdsManager* ads = AdsManager::Instance()) ads->updatecash = true;
}

void MultiPlayer_Manager::endgame() {
  SessionState::setcaroff = true;
  platform::Multiplayer& room = online::room_client();
  if (room.connected() && room.in_room()) {
    // Does not leave here: the delivered exitall makes both players leave, this one included.
    // Without a room no call would come back, so the lobby is loaded directly.
    online::send_room_call("exitall");
  } else {
    load_scene(world(), BuildIndex::online_lobby);
  }
}

void MultiPlayer_Manager::exitall() {
  SessionState::setcaroff = true;
  platform::Multiplayer& room = online::room_client();
  // A second exitall, as when both players end the game, finds the room already left and changes
  // nothing more.
  if (!room.in_room()) return;
  room.leave_room();
  checkleave = true;
}

void MultiPlayer_Manager::endonnonet() { leave_for_lobby(); }

void MultiPlayer_Manager::leave_for_lobby() {
  SessionState::setcaroff = true;
  load_scene(world(), BuildIndex::online_lobby);
}

void MultiPlayer_Manager::free_cash_ad_click() {
  // The kind of reward is recorded before the video is requested, and also when there is no ads
  // manager to show one.
  AdsManager::last_reward = rewarde_type::freecredit;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
}

}  // namespace game
