/*
 * Creates the local car, announces it to the room and sends its state, while room events build,
 * number, update and remove the opponent's copy. A copy can begin with an announcement or with a
 * state, and both paths meet in make_opponent. opponent_object_ ties them together: it holds the
 * newest object number accepted for the opponent and decides which events are out of date. The
 * smaller components prepare the spawn points, wait for two cars to exist, and give up the race
 * when the connection notice stays up too long.
 */
#include "game/online/race_spawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/online/eased_model.h"
#include "game/online/lobby_widgets.h"
#include "game/online/net_lag.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {

constexpr float kSpawnLift = 1;

protocol::Pose pose_of(const eng::Transform& t, float lift) {
  const eng::Vec3 p = t.position();
  const eng::Quat q = t.rotation();
  return {{p.x, p.y + lift, p.z}, {q.x, q.y, q.z, q.w}};
}

std::string car_tag(int player_number) { return "Player" + std::to_string(player_number); }

int route() { return eng::prefs().get_int(pref_keys::path); }

}  // namespace

// ------------------------------------------------------------ RaceSpawner

int RaceSpawner::local_number() const {
  platform::Multiplayer& room = online::room_client();
  // Outside a room this player counts as number 0 and so takes the first grid slot.
  return room.in_room() && !room.is_master() ? 1 : 0;
}

void RaceSpawner::start() { spawn(local_number()); }

void RaceSpawner::spawn(int index) {
  const int r = route();
  for (std::size_t i = 0; i < Paths.size(); ++i) {
    // This has to come before spawnPoints is read below: activating a route lets its setspawn
    // point the spawner at that route's own slots.
    if (eng::GameObject* p = Paths[i].get()) p->set_active(static_cast<int>(i) == r);
  }
  if (selectableVehicles.empty()) return;
  // The empty list must be turned away first, since clamp needs an upper bound no lower than 0.
  // With 9 cars, an index of 12 becomes 8 and -1 becomes 0.
  selectedCarIndex = std::clamp(selectedCarIndex, 0, static_cast<int>(selectableVehicles.size()) - 1);
  const eng::GameObject* point =
      index >= 0 && static_cast<std::size_t>(index) < spawnPoints.size() ? spawnPoints[index].get() : nullptr;
  // A missing or out-of-range slot falls back to a default-built pose, without the lift.
  protocol::Pose pose = point ? pose_of(point->transform(), kSpawnLift) : protocol::Pose{};
  if (eng::GameObject* old = player_car_.get()) {
    const eng::Vec3 p = old->transform().position();
    // A replacement car appears where the old one stood: (3, 0, 5) gives (3, 1, 5). An old car
    // exactly at the origin is not used as a place, and the slot's pose stands.
    if (p.x != 0 || p.y != 0 || p.z != 0) pose = pose_of(old->transform(), kSpawnLift);
    world().destroy(*old);
  }
  const std::string& name = selectableVehicles[static_cast<std::size_t>(selectedCarIndex)];
  eng::GameObject* car =
      world().instantiate(name, {pose.position[0], pose.position[1], pose.position[2]},
                          eng::Quat{pose.rotation[0], pose.rotation[1], pose.rotation[2], pose.rotation[3]});
  if (!car) return;
  player_car_ = eng::Ref<eng::GameObject>(*car);
  car->set_tag(car_tag(index));
  auto& lag = car->add<Net_Lag>();
  lag.is_mine = true;
  if (auto* controller = car->get<eng::CarController>()) eng::PlayerCarRegistry::register_player_car(*controller, true);
  eng::PlayerCarRegistry::point_camera_at_current();
  if (dress_car) dress_car(*car, true);
  platform::Multiplayer& room = online::room_client();
  if (room.in_room()) {
    // Kept before the request goes out, because on_object_created compares the room's answer with
    // this name.
    requested_template_ = name;
    room.create_object(name, pose);
  }
}

void RaceSpawner::fixed_update() {
  eng::GameObject* car = player_car_.get();
  if (!car) return;
  auto* lag = car->get<Net_Lag>();
  if (!lag || !lag->send_due(world().time().fixed_delta_time)) return;
  platform::Multiplayer& room = online::room_client();
  if (room.in_room()) room.send_state(lag->object_id, lag->state_record());
}

void RaceSpawner::on_object_created(const protocol::ObjectCreated& created) {
  platform::Multiplayer& room = online::room_client();
  if (created.owner == room.room().your_number) {
    // The service's number for the car this scene asked for.
    eng::GameObject* car = player_car_.get();
    // The template name must match what spawn() asked for. The number stored here is the one
    // fixed_update later passes to send_state.
    if (car && !announced_ && created.template_name == requested_template_) {
      announced_ = true;
      if (auto* lag = car->get<Net_Lag>()) lag->object_id = created.object_id;
    }
    return;
  }
  if (created.owner != opponent_seat()) return;  // nobody else's car races here
  // Tested before the number is stored, so a refused announcement leaves opponent_object_
  // unchanged and the car can still be made from a state.
  if (!Net_Lag::plausible(created.pose)) {
    peer_values_.refuse("car's place", "it is off the world");
    return;
  }
  // Numbers must grow: with 7 held, an announcement of 5 or 7 is dropped and 8 goes on.
  if (created.object_id <= opponent_object_) return;
  const bool is_car = std::find(selectableVehicles.begin(), selectableVehicles.end(), created.template_name) !=
                      selectableVehicles.end();
  if (!is_car) return;
  if (eng::GameObject* copy = opponent_car_.get()) {
    // Known already from its state: it only gets its number.
    if (auto* lag = copy->get<Net_Lag>()) lag->object_id = created.object_id;
    opponent_object_ = created.object_id;
    return;
  }
  // Set before the call, since make_opponent copies this number into the new car's Net_Lag.
  opponent_object_ = created.object_id;
  make_opponent(created.template_name, created.pose);
}

void RaceSpawner::on_object_removed(const protocol::ObjectRemoved& removed) {
  // The number is kept after the removal, so a repeated announcement of this object, or of a lower
  // one, is still dropped.
  if (removed.object_id != opponent_object_) return;
  if (eng::GameObject* copy = opponent_car_.get()) world().destroy(*copy);
  opponent_car_.reset();
}

void RaceSpawner::on_state(const protocol::StateDelivered& delivered) {
  const protocol::State& s = delivered.state;
  if (delivered.sender != opponent_seat()) return;
  if (s.object_id < opponent_object_) return;  // an earlier race's car, still on its way
  eng::GameObject* copy = opponent_car_.get();
  // With a copy for object 7, a state of 7 feeds that copy, while a state of 9 destroys it and
  // builds a new one.
  if (!copy || s.object_id > opponent_object_) {
    if (copy) world().destroy(*copy);
    // Without the callback the first car of the roster is used; an index outside the roster makes
    // no car.
    const int index = opponent_car_index ? opponent_car_index() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= selectableVehicles.size()) return;
    opponent_object_ = s.object_id;
    // The state itself names no template, hence the index from the card. The car starts at a
    // default-built pose, and this same state is then read into its Net_Lag.
    copy = make_opponent(selectableVehicles[static_cast<std::size_t>(index)], {});
    if (!copy) return;
  }
  auto* lag = copy->get<Net_Lag>();
  if (!lag) return;
  // Both times are scaled alike so that they can be compared: 2500000 becomes 2.5.
  const double now = online::room_client().server_time() / 1e6;
  if (auto error = lag->read_state(s.data, static_cast<double>(s.send_time) / 1e6, now)) {
    peer_values_.refuse("car state", *error);
  }
}

int RaceSpawner::opponent_seat() const {
  const std::uint8_t own = online::room_client().room().your_number;
  // Seat 0 gives 1 and seat 1 gives 0. Any other own number gives -1, meaning there is no opponent
  // to listen to.
  return own <= 1 ? 1 - own : -1;
}

eng::GameObject* RaceSpawner::make_opponent(const std::string& template_name, const protocol::Pose& pose) {
  eng::GameObject* car =
      world().instantiate(template_name, {pose.position[0], pose.position[1], pose.position[2]},
                          eng::Quat{pose.rotation[0], pose.rotation[1], pose.rotation[2], pose.rotation[3]});
  if (!car) return nullptr;
  car->set_tag(car_tag(1 - local_number()));
  // Input and control are both turned off, so this player's controls do not drive the opponent's
  // copy.
  if (auto* input = car->get<eng::PlayerCarInput>()) input->set_enabled(false);
  if (auto* controller = car->get<eng::CarController>()) controller->can_control = false;
  auto& lag = car->add<Net_Lag>();
  lag.object_id = opponent_object_;
  car->add<EasedModel>();  // after the car controller, which places the wheels it eases
  opponent_car_ = eng::Ref<eng::GameObject>(*car);
  if (dress_car) dress_car(*car, false);
  return car;
}

// ---------------------------------------------------------------- setspawn

void setspawn::on_enable() {
  RaceSpawner* s = spawner.get();
  if (!s) return;
  // Replaces the whole list, so slot 0 is pos1 and slot 1 is pos2 of the route enabled last.
  s->spawnPoints = {pos1, pos2};
}

void setspawn::start() {
  if (eng::Text* t = leveltext.get()) t->set_text("Path " + std::to_string(pathnumber));
}

// -------------------------------------------------------------- Loadingoff

void Loadingoff::register_operations(eng::OperationTable& ops) { ops.add("setfalse", &Loadingoff::setfalse); }

void Loadingoff::update() {
  if (alreadydone) return;
  if (world().find_all<eng::CarController>().size() < 2) return;
  // isloading decides only whether readypanel appears; this object is hidden either way.
  if (isloading) {
    if (eng::GameObject* p = readypanel.get()) p->set_active(true);
  }
  alreadydone = true;
  game_object().set_active(false);
}

void Loadingoff::setfalse() { online::send_room_call("rpcsoff"); }

// ------------------------------------------------------------ SlowInternet

void SlowInternet::register_operations(eng::OperationTable& ops) { ops.add("endgame", &SlowInternet::endgame); }

void SlowInternet::on_enable() {
  canset = true;
  invoke(&SlowInternet::endgame, kWatchdogSeconds);
}

void SlowInternet::on_disable() {
  cancel_invoke(&SlowInternet::endgame);
  canset = false;
  // After giving up, the panel must outlast the notice, so hiding the notice no longer hides gm.
  if (!gave_up_) show_lost_panel(false);
}

void SlowInternet::update() {
  if (gave_up_ || Internet::checkinternet()) return;
  show_lost_panel(false);
}

void SlowInternet::endgame() {
  // endgame is also a registered operation; this keeps a call from ending the race while the
  // notice is hidden.
  if (!canset) return;
  // Nothing here clears this flag again, which stops both update() and on_disable() from hiding
  // gm.
  gave_up_ = true;
  show_lost_panel(true);
  online::room_client().disconnect();
}

void SlowInternet::show_lost_panel(bool on) { eng::set_active(gm, on); }

}  // namespace game
