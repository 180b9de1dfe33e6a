/*
 * Runs the online lobby from connection to the start of a race. update hands the service's events
 * to on_event, and the answers move the flow along: welcome, lobby, a random join or an own room,
 * then as_creator or as_joiner. From there the two games swap cars, route and cards through the
 * remote calls in calls_ until loadlevel opens the race. A lone wait or a slow connection ends in
 * a computer race instead, through fallback. The flags highpingflag, pingcall and afterconnect
 * tell which path is under way, and delayed calls and routines read them later.
 */
#include "game/online/net_master.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_network_sync.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/analytics_events.h"
#include "game/analytics/custom_events.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/online/country_lookup.h"
#include "game/online/lobby_widgets.h"
#include "game/online/net_lag.h"
#include "game/online/player_data.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {
namespace {

namespace keys = pref_keys;
using online::room_client;

void raise_updatecash() {
  if (AdsManager* ads = AdsManager::Instance()) ads->updatecash = true;
}

void show_rewarded(rewarde_type reward) {
  AdsManager::last_reward = reward;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
}

protocol::Pose pose_of(const eng::Ref<eng::GameObject>& stand) {
  protocol::Pose pose;
  if (!stand) return pose;
  const eng::Vec3 p = stand->transform().position();
  const eng::Quat q = stand->transform().rotation();
  pose.position = {p.x, p.y, p.z};
  pose.rotation = {q.x, q.y, q.z, q.w};
  return pose;
}

// Stand 0 is the creator's and 1 the joiner's. Missing data or too short a list gives an empty
// reference, which pose_of turns into a default pose.
eng::Ref<eng::GameObject> stand_of(const PlayerData* data, std::size_t i) {
  return data && i < data->positioncar.size() ? data->positioncar[i] : eng::Ref<eng::GameObject>{};
}

}  // namespace

void Net_Master::register_operations(eng::OperationTable& ops) {
  ops.add("SetRoomBet", &Net_Master::SetRoomBet);
  ops.add("setprize", &Net_Master::setprize);
  ops.add("setarena", &Net_Master::setarena);
  ops.add("connecting", &Net_Master::connecting);
  ops.add("exitroom", &Net_Master::exitroom);
  ops.add("exitlobby", &Net_Master::exitlobby);
  ops.add("gohhome", &Net_Master::gohhome);
  ops.add("betbackcode", &Net_Master::betbackcode);
  ops.add("watchadbet", &Net_Master::watchadbet);
  ops.add("watchaddouble", &Net_Master::watchaddouble);
  ops.add("free_cash_ad_click", &Net_Master::free_cash_ad_click);
  ops.add("setcar", &Net_Master::setcar);
  ops.add("setarenafalse", &Net_Master::setarenafalse);
  ops.add("infopanelshow", &Net_Master::infopanelshow);
  ops.add("setroomwaitfalse", &Net_Master::setroomwaitfalse);
  ops.add("startscene", &Net_Master::startscene);
  ops.add("highping", &Net_Master::highping);
  ops.add("event_call_name", &Net_Master::event_call_name);
}

std::string Net_Master::room_name(const std::string& nickname) {
  std::string name = nickname;
  // The upper bound is exclusive, so each draw runs from 0 to kRoomNameDraw. The four numbers are
  // appended without separators: "racer" with draws 7, 1, 0 and 3 becomes "racer7103".
  for (int i = 0; i < 4; ++i) name += std::to_string(eng::default_random().range_int(0, kRoomNameDraw + 1));
  return name;
}

// --- creation and start ---

void Net_Master::awake() {
  instance = eng::Ref<Net_Master>(*this);
  if (pingtext) pingtext->set_text("");
  inroom = highpingflag = afterconnect = false;
  // Both modes start cleared; loadlevel sets ismultiplayer and the computer-race paths set
  // isaimode before they load their scene.
  SessionState::isaimode = false;
  SessionState::ismultiplayer = false;
  add_calls();
}

void Net_Master::on_destroy() {
  // Another instance may have taken over the pointer by now, and clearing it then would cut that
  // one off.
  if (instance.get() == this) instance.reset();
}

void Net_Master::add_calls() {
  // setdataonjoin indexes cards_from_ with the sender, and on_room_joined sets up entries 0 and 1,
  // so a higher number must not reach the handlers.
  calls_.only_from([](std::uint8_t sender) { return sender <= 1; });
  calls_.add<std::int32_t, std::int32_t>(
      "setcars", [this](std::uint8_t sender, int car, int player) { setcars(sender, car, player); });
  calls_.add<std::int32_t>("setlevelpref", [this](std::uint8_t sender, int route) { setlevelpref(sender, route); });
  calls_.add<>("loadlevel", [this](std::uint8_t) { loadlevel(); });
  calls_.add<bool>("setdata", [this](std::uint8_t, bool shouldon) { setdata(shouldon); });
  calls_.add<>("setcar1", [this](std::uint8_t) { setcar1(); });
  using S = std::string;
  using I = std::int32_t;
  // These types and their order must match what PlayerCard's to_args sends in card_sender; both
  // ends of the room depend on it.
  calls_.add<I, S, S, S, S, S, protocol::Bytes, I, I, I, S, S>(
      "setdataonjoin",
      [this](std::uint8_t sender, I i, const S& name, const S& xp, const S& country, const S& code, const S& streak,
             const protocol::Bytes& photos, I car, I played, I level, const S& rank, const S& lisc) {
        setdataonjoin(sender, {i, name, xp, country, code, streak, photos, car, played, level, rank, lisc});
      });
}

void Net_Master::start() {
  platform::Multiplayer& client = room_client();
  if (client.in_room()) {
    client.leave_room();
    online::take_room_events();  // what the old room still had to say is not this lobby's
  }
  if (eng::prefs().get_int(keys::islooser) == 1) {
    set_active(arenawait, false);
    set_active(betreward, true);
  }
  if (client.connected()) {
    client.join_lobby();
  } else {
    connecting();
  }
}

void Net_Master::connecting() {
  if (online::connected_and_ready()) return;
  if (connection_status) connection_status->set_text("Connecting to the room server...");
  if (!online::connect_room_client(playername) && connection_status)
    connection_status->set_text("The room server's address is not valid");
}

void Net_Master::setarena() {
  if (online::connected_and_ready()) return;
  set_active(arenawait, true);
  connecting();
}

// --- every frame ---

void Net_Master::update() {
  for (const platform::MultiplayerEvent& e : online::take_room_events()) on_event(e);
  // Leaving a room does not clear inroom; after a slow exit it is pingcall that keeps watch_room
  // from acting again.
  if (inroom)
    watch_room();
  else if (!Internet::checkinternet())
    set_active(offroompanel, true);
  show_ping();
}

int Net_Master::ping() const {
  const double ms = room_client().ping_ms();
  // A negative value counts as 0, so joinroom and watch_room treat such a connection as fast
  // enough.
  return ms < 0 ? 0 : static_cast<int>(std::lround(ms));
}

int Net_Master::room_players() const {
  const platform::Multiplayer& client = room_client();
  // Outside a room the count is 0, so with afterconnect set, losing the room looks to watch_room
  // just like losing the opponent.
  return client.in_room() ? static_cast<int>(client.room().players.size()) : 0;
}

void Net_Master::watch_room() {
  set_active(inroompanel, !Internet::checkinternet());
  if (pingcall) return;
  // Once an opponent has been met, a missing player or a ping over the limit ends the room; before
  // that the ping alone does, since a creator is expected to wait by itself. A ping equal to
  // kPingLimit still passes, as in joinroom.
  if (afterconnect && (room_players() < kRoomSize || ping() > kPingLimit)) {
    set_active(playerinfopanel, false);
    set_active(secondplayerpanel, false);
    slow_connection_exit();
  } else if (!afterconnect && ping() > kPingLimit) {
    set_active(playerinfopanel, false);
    set_active(secondplayerpanel, false);
    set_active(map, true);
    set_active(connect, true);
    slow_connection_exit();
  }
}

void Net_Master::show_ping() {
  if (!pingtext) return;
  const int ms = ping();
  pingtext->set_text(fmt::format("Server Version  {}     Ping    {}", online::application_version(), ms));
  pingtext->color = ms <= kPingLimit ? eng::Color::white() : eng::Color{0.9f, 0.15f, 0.15f, 1};
}

// Gives up the room for a computer race. pingcall keeps watch_room from coming here on every
// frame, and highping takes over after kSlowExitDelay. The two cancelled calls may be pending from
// joining: left alone, they would raise the card panel and send loadlevel for a room already left.
void Net_Master::slow_connection_exit() {
  set_active(found, false);
  pingcall = true;
  room_client().leave_room();
  invoke(&Net_Master::highping, kSlowExitDelay);
  cancel_invoke(&Net_Master::infopanelshow);
  cancel_invoke(&Net_Master::startscene);
}

// --- service events ---

void Net_Master::on_event(const platform::MultiplayerEvent& event) {
  if (const auto* m = std::get_if<protocol::Message>(&event)) {
    on_message(*m);
    return;
  }
  // With this cleared, the next LobbyInfo counts as a fresh arrival and opens the room panels
  // again.
  in_lobby_ = false;
  // std::get throws if the event is not a ServiceLost, so a new kind of event needs its own branch
  // before this.
  const std::string& why = std::get<platform::ServiceLost>(event).reason;
  eng::log::info("room server: {}", why);
  if (connection_status) connection_status->set_text("No connection: " + why);
}

void Net_Master::on_message(const protocol::Message& m) {
  if (std::holds_alternative<protocol::Welcome>(m)) {
    room_client().set_nickname(playername);
    eng::log::info("Connected to master server");
    room_client().join_lobby();
  } else if (const auto* refused = std::get_if<protocol::Refused>(&m)) {
    if (connection_status) connection_status->set_text(refused->reason);
  } else if (const auto* info = std::get_if<protocol::LobbyInfo>(&m)) {
    on_lobby_info(*info);
  } else if (std::holds_alternative<protocol::JoinFailed>(m)) {
    create_room();
  } else if (std::holds_alternative<protocol::RoomJoined>(m)) {
    on_room_joined();
  } else if (std::holds_alternative<protocol::PlayerEntered>(m)) {
    // The creator closes its room to anyone else once its opponent is in:
    // only a room's creator may set its options.
    if (room_client().is_master()) room_client().set_room_options({kRoomSize, false, false});
    set_active(secondplayerpanel, true);
  } else if (const auto* created = std::get_if<protocol::ObjectCreated>(&m)) {
    show_car(*created);
  } else if (const auto* removed = std::get_if<protocol::ObjectRemoved>(&m)) {
    if (const auto it = shown_cars_.find(removed->object_id); it != shown_cars_.end()) {
      if (it->second) world().destroy(*it->second);
      shown_cars_.erase(it);
    }
  } else if (const auto* delivered = std::get_if<protocol::CallDelivered>(&m)) {
    calls_.dispatch(*delivered);
  }
}

void Net_Master::on_lobby_info(const protocol::LobbyInfo& info) {
  // The number shown is the service's count plus a fixed base, and it follows every lobby info;
  // the steps after it run on the first one after arrival.
  if (totalPlayers) totalPlayers->set_text(std::to_string(info.players_online + kOnlineCounterBase));
  if (in_lobby_) return;
  in_lobby_ = true;
  if (pingcall) return;
  if (arenascript) arenascript->endanim();
  invoke(&Net_Master::setarenafalse, kPanelDelay);
}

void Net_Master::setarenafalse() {
  set_active(arenawait, false);
  set_active(typeroom, true);
  set_active(roomback, true);
}

// --- the stake and the search ---

void Net_Master::SetRoomBet(int a) {
  auto& store = eng::prefs();
  if (store.get_int(keys::cash) < a) {
    set_active(NoCash, true);
    return;
  }
  roombet = a;
  // mybet is stored before the charge because the charge reads it back: with 1200 cash and a bet
  // of 500, 700 is left. The result scene shows the same key as the stake.
  store.set_int(keys::mybet, a);
  events::bet_accepted(a);
  store.set_int(keys::cash, store.get_int(keys::cash) - store.get_int(keys::mybet));
  raise_updatecash();
  joinroom();
}

void Net_Master::setprize(int k) {
  prize = k;
  // The result scene pays out from this key, so it has to be set before the race starts.
  eng::prefs().set_int(keys::myprize, k);
}

void Net_Master::joinroom() {
  set_active(Roomwait, true);
  if (!highpingflag) {
    set_active(connect, true);
    set_active(map, true);
  }
  set_active(betback, false);
  if (ping() <= kPingLimit)
    room_client().join_random_room();
  else
    highping();
  set_active(betpanel, false);
}

void Net_Master::create_room() {
  protocol::CreateRoom room;
  room.name = room_name(playername);
  room.options = {kRoomSize, true, true};
  room.properties = {{"path", "0"}};
  room_client().create_room(room);
  playernumber = 0;
}

// --- in a room ---

int Net_Master::car_index() const { return driven_car(kDefaultGarageCar); }

void Net_Master::on_room_joined() {
  cards_from_[0] = cards_from_[1] = 0;
  invoke(&Net_Master::infopanelshow, kCardPanelDelay);
  if (room_client().is_master())
    as_creator();
  else
    as_joiner();
  inroom = true;
}

void Net_Master::as_creator() {
  PlayerData* data = PlayerData::instance.get();
  if (data && Example::instance) {
    data->country1player = Example::instance->countryname;
    data->country1code = Example::instance->countrycode;
  }
  // The creator alone draws the route, from 0 to kRoutes - 1; setlevelpref refuses one from the
  // other player.
  const int route = eng::default_random().range_int(0, kRoutes);
  online::send_room_call("setcars", {car_index(), 0});
  online::send_room_call("setlevelpref", {route});
  setd = start_routine(card_sender(0));
  if (data && static_cast<std::size_t>(car_index()) < data->cars.size())
    room_client().create_object(data->cars[static_cast<std::size_t>(car_index())], pose_of(stand_of(data, 0)));
  // The room was entered while the slow path was already running: it is cut to one place and
  // closed, and setaidata fills in the other side at once. With highpingflag cleared, the fallback
  // started below takes its ordinary branch.
  if (highpingflag) {
    room_client().set_room_options({1, false, false});
    set_active(map, false);
    set_active(connect, false);
    highpingflag = false;
    if (data) data->setaidata();
    set_active(aispawn, true);
  }
  aicallco = start_routine(fallback());
}

void Net_Master::as_joiner() {
  PlayerData* data = PlayerData::instance.get();
  playernumber = 1;
  // A joiner enters a room that already has its creator, so the opponent counts as met at once;
  // the creator learns this from the joiner's setcars.
  afterconnect = true;
  online::send_room_call("setcars", {car_index(), 1});
  setd = start_routine(card_sender(1));
  if (data && static_cast<std::size_t>(car_index()) < data->cars.size())
    room_client().create_object(data->cars[static_cast<std::size_t>(car_index())], pose_of(stand_of(data, 1)));
  // The joiner times the start for both games: the delay leaves time for cars, route and cards to
  // cross before loadlevel is sent.
  invoke(&Net_Master::startscene, kJoinerStart);
}

void Net_Master::infopanelshow() {
  set_active(found, false);
  set_active(playerinfopanel, true);
  invoke(&Net_Master::setroomwaitfalse, kRoomWaitOff);
}

void Net_Master::setroomwaitfalse() { set_active(Roomwait, false); }

void Net_Master::opponent_found() {
  set_active(map, false);
  set_active(connect, false);
  // Repeated cards and confirmations can bring control here more than once; the banner must not
  // come back over an open card panel or after a slow exit.
  if (!pingcall && !(playerinfopanel && playerinfopanel->active_self())) set_active(found, true);
}

void Net_Master::make_display_car(eng::GameObject& car) {
  // Kinematic and unsynced, the car stays on its stand; zeroing the three volumes keeps its engine
  // silent.
  if (auto* body = car.get<eng::Rigidbody>()) body->set_kinematic(true);
  if (auto* sync = car.get<eng::CarNetworkSync>()) sync->set_enabled(false);
  if (auto* c = car.get<eng::CarController>())
    c->idle_engine_sound_volume = c->min_engine_sound_volume = c->max_engine_sound_volume = 0;
}

// Only the roster's own templates are made from a name the network sent.
void Net_Master::show_car(const protocol::ObjectCreated& created) {
  PlayerData* data = PlayerData::instance.get();
  if (!data || std::find(data->cars.begin(), data->cars.end(), created.template_name) == data->cars.end()) return;
  if (!Net_Lag::plausible(created.pose)) {
    peer_values_.refuse("car's place", "it is off the world");
    return;
  }
  const auto& p = created.pose;
  eng::GameObject* car = world().instantiate(created.template_name, {p.position[0], p.position[1], p.position[2]},
                                             {p.rotation[0], p.rotation[1], p.rotation[2], p.rotation[3]});
  if (!car) return;
  make_display_car(*car);
  shown_cars_[created.object_id] = eng::Ref<eng::GameObject>(*car);
}

void Net_Master::startscene() {
  // The fallback goes first, or it could still open a computer race over the start that is now on
  // its way.
  if (aicallco) stop_routine(aicallco);
  online::send_room_call("loadlevel");
}

// --- remote calls ---

void Net_Master::setcars(std::uint8_t sender, int car, int player) {
  if (player != sender) {
    eng::log::info("setcars for player {} from player {} ignored", player, sender);
    return;
  }
  if (car < 0 || car >= static_cast<int>(kRosterSize)) {
    peer_values_.refuse("car", fmt::format("car {} is not in the roster", car));
    return;
  }
  // Player 1's car is how the creator learns it has an opponent; from then on watch_room also
  // reacts to a missing player.
  if (player != 0) {
    afterconnect = true;
    PlayerData::player2car = car;
  } else {
    PlayerData::player1car = car;
  }
}

void Net_Master::setlevelpref(std::uint8_t sender, int route) {
  if (sender != 0) {
    peer_values_.refuse("route", "only the room's creator chooses it");
    return;
  }
  if (route < 0 || route >= kRoutes) {
    peer_values_.refuse("route", fmt::format("route {} is not one of the {} routes", route, kRoutes));
    return;
  }
  eng::prefs().set_int(keys::path, route);
}

void Net_Master::loadlevel() {
  // A start still on its way when this game left the room (a slow connection's
  // exit) would open a race nobody else is in: the slow path to the computer
  // race takes this game on instead.
  if (!room_client().in_room()) {
    eng::log::info("the race start came after leaving the room: the computer race follows");
    // With pingcall set the slow exit has already been started, and a second one would queue
    // highping twice.
    if (!pingcall) slow_connection_exit();
    return;
  }
  // The card and confirmation routines could otherwise go on sending every second, so they end
  // before the scene changes.
  if (setd) stop_routine(setd);
  if (getd) stop_routine(getd);
  set_active(main, false);
  set_active(Loading, true);
  SessionState::ismultiplayer = true;
  event_call_name("multiplayertsart");
  load_scene(world(), BuildIndex::online_race);
}

void Net_Master::setdataonjoin(std::uint8_t sender, const online::PlayerCard& card) {
  if (card.i != sender) {
    eng::log::info("card for player {} from player {} ignored", card.i, sender);
    return;
  }
  // The count rises before the test, so exactly kMaxCardsPerPlayer cards get through and the next
  // is refused. card_sender repeats its card each second, so the limit has to leave room for those
  // repeats.
  if (++cards_from_[sender] > kMaxCardsPerPlayer) {
    peer_values_.refuse("cards", fmt::format("player {} sent more than {}", sender, kMaxCardsPerPlayer));
    return;
  }
  if (PlayerData* data = PlayerData::instance.get())
    data->receive_card(online::checked_card(card, static_cast<int>(kRosterSize), peer_values_));
  if (card.i == 1) opponent_found();
  getd = start_routine(confirmation());
}

void Net_Master::setdataonjoinoffline(const online::PlayerCard& card) {
  // This is the player's own card, built in offline_card_setter, so it skips the sender, count and
  // content checks.
  if (PlayerData* data = PlayerData::instance.get()) data->receive_card(card, true);
  getd = start_routine(confirmation());
}

// Takes a confirmation from one side: true comes from the joiner and sets setdata1, false from the
// creator and sets setdata2. Once both are set, the confirmation routine on this side ends. The
// opponent's panel is also shown on true.
void Net_Master::setdata(bool shouldon) {
  PlayerData* data = PlayerData::instance.get();
  if (!data) return;
  if (playernumber != 0) data->setdata2 = true;
  data->setdata_from_slot(playernumber != 0);
  if (shouldon) {
    data->setdata1 = true;
    set_active(secondplayerpanel, true);
    opponent_found();
  } else {
    data->setdata2 = true;
  }
}

void Net_Master::setcar() {
  PlayerData* data = PlayerData::instance.get();
  if (!data) return;
  data->carinstaniate(0, playernumber);
  // The joiner builds its car and asks the creator to follow; setcar1 acts where playernumber is 0
  // and does nothing on the joiner's side.
  if (playernumber != 0) online::send_room_call("setcar1");
}

void Net_Master::setcar1() {
  if (PlayerData* data = PlayerData::instance.get(); data && playernumber == 0) data->carinstatantiate2(0);
}

// --- routines ---

online::PlayerCard Net_Master::card(int player_number) const {
  const Example* country = Example::instance.get();
  return online::own_card(player_number, country ? country->countryname : std::string(),
                          country ? country->countrycode : std::string(), {}, car_index());
}

eng::Routine Net_Master::card_sender(int player_number) {
  const std::shared_ptr<eng::Sprite> picture = SessionState::avtar_sprite ? SessionState::avtar_sprite : sp;
  const protocol::Bytes photo = online::encode_card_picture(picture.get());
  while (true) {
    // The data object is looked up again after each wait because it may be gone by then. Sending
    // repeats until both got flags are set, since the opponent may enter the room after the first
    // card was sent.
    const PlayerData* data = PlayerData::instance.get();
    if (!data || (data->gotdata1 && data->gotdata2)) co_return;
    online::PlayerCard c = card(player_number);
    c.photos = photo;
    online::send_room_call("setdataonjoin", c.to_args());
    co_await eng::wait_seconds(1);
  }
}

eng::Routine Net_Master::offline_card_setter() {
  online::PlayerCard c = card(0);
  c.photos = online::encode_card_picture(SessionState::avtar_sprite.get());
  setdataonjoinoffline(c);
  co_await eng::wait_seconds(1);
}

eng::Routine Net_Master::confirmation() {
  // Fixed before the loop, so leaving the room later cannot change which side this speaks for.
  const bool from_joiner = !room_client().is_master();
  while (true) {
    const PlayerData* data = PlayerData::instance.get();
    if (!data || (data->setdata1 && data->setdata2)) co_return;
    online::send_room_call("setdata", {from_joiner});
    co_await eng::wait_seconds(1);
  }
}

// Sets up the computer race for a slow connection: the player's own card and car are put in place
// locally, without asking the room service to create anything. fallback waits before it reads
// highpingflag, so raising the flag after starting it is soon enough.
void Net_Master::highping() {
  PlayerData* data = PlayerData::instance.get();
  start_routine(offline_card_setter());
  if (data) {
    if (static_cast<std::size_t>(car_index()) < data->cars.size()) {
      const auto stand = stand_of(data, 0);
      eng::GameObject* car = world().instantiate(data->cars[static_cast<std::size_t>(car_index())],
                                                 stand ? stand->transform().position() : eng::Vec3{},
                                                 stand ? stand->transform().rotation() : eng::Quat{});
      if (car) make_display_car(*car);
    }
    data->setplayerdata();
  }
  set_active(playerinfopanel, true);
  set_active(map, true);
  set_active(connect, true);
  aicallco = start_routine(fallback());
  highpingflag = true;
  playernumber = 0;
}

// Decides after kFallbackCheck seconds how the search ends. On the slow path it fills in the
// computer's side, steps through the panels and opens the computer race. Otherwise a second player
// in the room ends it without effect, and a lone creator goes to the computer race after a further
// kFallbackRace seconds.
eng::Routine Net_Master::fallback() {
  co_await eng::wait_seconds(kFallbackCheck);
  PlayerData* data = PlayerData::instance.get();
  if (highpingflag) {
    start_routine(offline_card_setter());
    set_active(secondplayerpanel, true);
    if (data) data->setaidata();
    set_active(aispawn, true);
    co_await eng::wait_seconds(kSlowStep);
    set_active(map, false);
    set_active(connect, false);
    highpingflag = false;
    co_await eng::wait_seconds(kSlowStep);
    SessionState::isaimode = true;
    set_active(Loading, true);
    if (room_client().connected()) room_client().disconnect();
    load_scene(world(), BuildIndex::ai_race);
    co_return;
  }
  if (room_players() > 1) co_return;
  if (data) data->setaidata();
  set_active(aispawn, true);
  set_active(map, false);
  set_active(connect, false);
  co_await eng::wait_seconds(kFallbackRace);
  go_to_computer_race();
}

void Net_Master::go_to_computer_race() {
  SessionState::isaimode = true;
  SessionState::isofflinemode = false;
  set_active(Loading, true);
  room_client().disconnect();
  event_call_name("aistart");
  load_scene(world(), BuildIndex::ai_race);
}

// --- leaving and the offers ---

void Net_Master::exitroom() {
  if (room_client().in_room()) room_client().leave_room();
}

// The lobby is left before the connection is closed, while the service can still be told.
// frommultiplayer is true here and false in gohhome, which keeps the two ways back to the main
// menu apart.
void Net_Master::exitlobby() {
  platform::Multiplayer& client = room_client();
  if (in_lobby_) client.leave_lobby();
  if (client.connected()) client.disconnect();
  SessionState::frommultiplayer = true;
  if (CustomEvents* reporter = CustomEvents::Instance()) reporter->event_call_name();
  load_scene(world(), BuildIndex::main_menu);
}

void Net_Master::gohhome() {
  if (room_client().connected()) room_client().disconnect();
  SessionState::frommultiplayer = false;
  load_scene(world(), BuildIndex::main_menu);
}

void Net_Master::betbackcode() { set_active(betback, true); }
void Net_Master::watchadbet() { show_rewarded(rewarde_type::betreturn); }
void Net_Master::watchaddouble() { show_rewarded(rewarde_type::doublecashwin); }
void Net_Master::free_cash_ad_click() { show_rewarded(rewarde_type::freecredit); }

void Net_Master::event_call_name(const std::string& key) { events::send_call_key(key); }

}  // namespace game
