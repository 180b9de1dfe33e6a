#include "game/online/online_script_commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/harness/script.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/player_data.h"
#include "game/online/race_spawner.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"
#include "game/session/session.h"
#include "protocol/route_lines.h"

namespace game {
namespace {

namespace keys = ::pref_keys;
constexpr const char* kUsage = "online pair [within S] | online race | online finish | online die";

// The network keeps real time: each frame of a wait leaves it a moment.
void breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(4)); }

using Clock = std::chrono::steady_clock;

// Two games that both find no open room both make one; whoever stays alone in
// its room for a while (a random 1 to 3 s, so two of them do not keep
// crossing) leaves it and looks again.
struct Pairing {
  bool asked = false;
  int cars_known = 0;
  std::mt19937 random{std::random_device{}()};
  Clock::time_point give_up_alone = Clock::time_point::max();
};

// One step of the pairing, on the events that arrived.
void pair_step(Pairing& p) {
  platform::Multiplayer& room = online::room_client();
  for (platform::MultiplayerEvent& e : online::take_room_events()) {
    const auto* m = std::get_if<protocol::Message>(&e);
    if (!m) continue;
    const auto* call = std::get_if<protocol::CallDelivered>(m);
    if (std::holds_alternative<protocol::JoinFailed>(*m)) {
      room.create_room({fmt::format("harness{}", p.random() % 10000000), {2, true, true}, {}});
    } else if (std::holds_alternative<protocol::RoomJoined>(*m)) {
      p.cars_known = 0;
      p.give_up_alone = Clock::now() + std::chrono::milliseconds(1000 + p.random() % 2000);
      const int me = room.is_master() ? 0 : 1;
      online::send_room_call("setcars", {driven_car(kDefaultGarageCar), me});
      // As the lobby's creator: the route, on which the server witnesses finishes.
      if (me == 0) online::send_room_call("setlevelpref", {eng::prefs().get_int(keys::path)});
    } else if (call && call->call.name == "setcars") {
      const auto& args = call->call.args;
      if (args.size() != 2 || !std::holds_alternative<std::int32_t>(args[0])) continue;
      const bool from_master = call->sender == room.room().master;
      eng::prefs().set_int(from_master ? keys::car1no : keys::car2no, std::get<std::int32_t>(args[0]));
      (from_master ? PlayerData::player1car : PlayerData::player2car) = std::get<std::int32_t>(args[0]);
      ++p.cars_known;
    } else if (call || std::holds_alternative<protocol::ObjectCreated>(*m) ||
               std::holds_alternative<protocol::StateDelivered>(*m)) {
      // The other player may be in the race already: what it sends is the race's.
      MultiPlayer_Manager::held_events().push_back(std::move(e));
    }
  }
  if (room.in_room() && room.room().players.size() < 2 && Clock::now() > p.give_up_alone) {
    room.leave_room();
    p.asked = false;
    p.give_up_alone = Clock::time_point::max();
  }
  if (!p.asked && room.connected() && !room.in_room()) {
    p.asked = true;
    room.join_random_room();
  }
}

// The cards as the lobby would leave them: names by seat, the XP of this
// player's own card.
void write_cards() {
  const platform::Multiplayer& room = online::room_client();
  for (const protocol::RoomPlayer& player : room.room().players) {
    const bool master = player.number == room.room().master;
    eng::prefs().set_string(master ? keys::name1 : keys::name2, player.nickname);
    const bool mine = player.number == room.room().your_number;
    const std::string xp = mine ? std::to_string(eng::prefs().get_int(keys::xp)) : std::string("0");
    eng::prefs().set_string(master ? keys::xp1 : keys::xp2, xp);
    (master ? PlayerData::player1name : PlayerData::player2name) = player.nickname;
    (master ? PlayerData::player1xp : PlayerData::player2xp) = xp;
  }
}

eng::ScriptResult pair(eng::ScriptContext& ctx) {
  double within = 30;
  if (ctx.arg_count() == 3 && ctx.arg(2) == "within") {
    auto s = eng::parse_number(ctx.arg(3));
    if (!s) return eng::script_fail(kUsage, ctx.arg(3));
    within = *s;
  } else if (ctx.arg_count() != 1) {
    return eng::script_fail(kUsage, ctx.arg(2));
  }
  if (!online::connected_and_ready()) online::connect_room_client(eng::prefs().get_string(keys::avatar_name));
  Pairing p;
  const auto deadline = Clock::now() + std::chrono::duration<double>(within);
  const bool paired = ctx.run_frames(within * 1000, [&] {
    pair_step(p);
    breathe();
    const platform::Multiplayer& room = online::room_client();
    return (room.in_room() && room.room().players.size() == 2 && p.cars_known >= 2) || Clock::now() > deadline;
  });
  const platform::Multiplayer& room = online::room_client();
  if (!paired || !room.in_room() || room.room().players.size() != 2 || p.cars_known < 2) {
    return eng::script_fail(
        fmt::format("a room of two within {} s", within),
        room.in_room() ? fmt::format("{} in the room", room.room().players.size()) : std::string("no room"));
  }
  write_cards();
  return {};
}

Clock::time_point& race_started = session_value<Clock::time_point>();

// As the lobby's race start: the online session flag, then build index 4.
eng::ScriptResult race(eng::ScriptContext& ctx) {
  if (ctx.arg_count() != 1) return eng::script_fail(kUsage, ctx.arg(2));
  race_started = Clock::now();
  SessionState::ismultiplayer = true;
  load_scene(*ctx.world, BuildIndex::online_race);
  ctx.run_frames(5, [&] { return !ctx.world->scene_load_pending(); });
  return {};
}

// Puts the car driven here `ahead` metres past a line (behind it when
// negative), facing the race's way, at rest.
void place_at(eng::Rigidbody& body, const protocol::GroundLine& line, float ahead) {
  const eng::Vec3 at{line.x + line.forward_x * ahead, line.y + 1, line.z + line.forward_z * ahead};
  const float yaw = std::atan2(line.forward_x, line.forward_z) * 57.29578f;
  body.teleport(at, eng::Quat::from_euler({0, yaw, 0}));
  body.set_velocity({});
}

// The car driven here finishes as the server must see it to take the finish:
// its states show it crossing the halfway line and then the finish line, no
// sooner than the fastest car could (it is carried there, so it never touches
// the finish trigger), then this player announces its finish.
eng::ScriptResult finish(eng::ScriptContext& ctx) {
  MultiPlayer_Manager* m = MultiPlayer_Manager::instance.get();
  if (!m || m->iswinscene) return eng::script_fail("an online race", "none running");
  RaceSpawner* spawner = m->spawner.get();
  eng::GameObject* car = spawner ? spawner->player_car() : nullptr;
  eng::Rigidbody* body = car ? car->get<eng::Rigidbody>() : nullptr;
  const protocol::RouteLines* lines = protocol::route_lines(eng::prefs().get_int(keys::path));
  if (!body || !lines) return eng::script_fail("this player's car on a route", "none");
  const auto hold = [&](double seconds) { ctx.run_frames(seconds, [] { return false; }); };
  const double since_start = std::chrono::duration<double>(Clock::now() - race_started).count();
  const double margin = 0.4;  // a few states more than the least time
  hold(std::max(0.0, lines->grid_to_halfway / protocol::kMaxCarSpeed + margin - since_start));
  place_at(*body, lines->halfway, -6);
  hold(0.25);
  place_at(*body, lines->halfway, 6);
  hold(lines->halfway_to_finish / protocol::kMaxCarSpeed + margin);
  place_at(*body, lines->finish, -8);
  hold(0.25);
  place_at(*body, lines->finish, 8);
  hold(0.25);
  m->won_rpc(m->identify_number);
  m->setofffinish();
  return {};
}

eng::ScriptResult online_command(eng::ScriptContext& ctx) {
  if (ctx.arg(1) == "pair") return pair(ctx);
  if (ctx.arg(1) == "race") return race(ctx);
  if (ctx.arg(1) == "finish" && ctx.arg_count() == 1) return finish(ctx);
  if (ctx.arg(1) == "die" && ctx.arg_count() == 1) {
    std::fflush(nullptr);
    std::_Exit(0);  // as a killed game: nothing said to the server, nothing saved
  }
  return eng::script_fail(kUsage, ctx.arg(1));
}

}  // namespace

void add_online_script_commands() { eng::ScriptCommands::add("online", kUsage, online_command); }

}  // namespace game
