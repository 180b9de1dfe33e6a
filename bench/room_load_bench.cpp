// One kerbside-server process (it serves on one thread, so on one core)
// holding many rooms of two players, each player streaming its car's state at
// the game's 20 Hz to the other, as in a race: a real car record (the server
// reads its position for the finish witness) with the send time after it. Says the server's CPU share of one core
// over the streaming window, how many states arrived, and the delay a state
// takes from one player to the other under that load against one room alone.
//   room_load_bench [ROOMS] [SECONDS]   (default 1000 rooms, 10 s)
// The players are peers of one ENet host in this process, so both ends of a
// delay are read on one clock.
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/car_state.h"
#include "protocol/messages.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace protocol;

constexpr double kStateHz = 20;  // the game's send rate

// A car's position, rotation and velocity with their type bytes, as the game
// writes them, then the time it was sent.
Bytes car_record(float x, float z, std::uint64_t stamp) {
  Writer w;
  write_car_state(w, {x, 0.5f, z}, {0, 0, 0, 1}, {20, 0, 0});
  w.u64(stamp);
  return w.take();
}
constexpr std::size_t kStampAt = 43;

std::uint64_t now_us() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

// The server process's CPU time (user and system), seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::size_t at = close + 2;
  while (at < text.size()) {
    const auto space = text.find(' ', at);
    fields.push_back(text.substr(at, space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // After the name: state is field 3, utime 14 and stime 15 (1-based).
  const double ticks = std::stod(fields.at(11)) + std::stod(fields.at(12));
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Player {
  ENetPeer* peer = nullptr;
  bool welcomed = false, in_room = false;
  std::uint8_t number = 0;
  std::uint32_t object = 0;
  bool has_object = false;
  std::uint64_t next_send = 0;
};

class Players {
 public:
  // The players arrive kWave at a time, each wave once the last is welcomed:
  // thousands in one instant would wait on ENet's connect resends longer than
  // the server gives a stranger to greet.
  static constexpr std::size_t kWave = 256;

  Players(std::uint16_t port, std::size_t count) : players_(count) {
    host_ = enet_host_create(nullptr, count, kChannels, 0, 0);
    if (!host_) fail("cannot make a host for the players");
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    for (std::size_t first = 0; first < count; first += kWave) {
      const std::size_t last = std::min(count, first + kWave);
      for (std::size_t i = first; i < last; ++i) {
        players_[i].peer = enet_host_connect(host_, &address, kChannels, 0);
        players_[i].peer->data = reinterpret_cast<void*>(i);
      }
      until("a wave of welcomes", 30, [&] {
        return std::all_of(players_.begin() + static_cast<std::ptrdiff_t>(first),
                           players_.begin() + static_cast<std::ptrdiff_t>(last),
                           [](const Player& p) { return p.welcomed; });
      });
    }
  }
  ~Players() { enet_host_destroy(host_); }

  std::vector<Player>& all() { return players_; }
  std::vector<double>& delays_us() { return delays_; }
  std::size_t received() const { return received_; }

  void send(Player& p, const Message& m, bool reliable = true) {
    const Bytes data = encode(m);
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(p.peer, reliable ? kReliableChannel : kStateChannel, packet) != 0) enet_packet_destroy(packet);
  }

  // Services the host until `done` holds; fails after `seconds`.
  void until(const char* what, double seconds, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (Clock::now() > deadline) fail(std::string("timed out waiting for ") + what);
      service();
    }
  }

  void service() {
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) on_event(e);
    enet_host_flush(host_);
  }

 private:
  // Thrown, so the server is stopped on the way out.
  [[noreturn]] static void fail(const std::string& why) { throw std::runtime_error(why); }

  void on_event(const ENetEvent& e) {
    Player& p = players_[reinterpret_cast<std::size_t>(e.peer->data)];
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      send(p, Hello{std::string(kApplicationVersion), "load"});
    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      if (auto m = decode({e.packet->data, e.packet->dataLength})) on_message(p, *m);
      enet_packet_destroy(e.packet);
    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      fail("the server dropped a player");
    }
  }

  void on_message(Player& p, const Message& m) {
    if (std::holds_alternative<Welcome>(m)) p.welcomed = true;
    if (const auto* j = std::get_if<RoomJoined>(&m)) {
      p.in_room = true;
      p.number = j->your_number;
    }
    if (const auto* made = std::get_if<ObjectCreated>(&m); made && made->owner == p.number) {
      p.object = made->object_id;
      p.has_object = true;
    }
    if (const auto* s = std::get_if<StateDelivered>(&m); s && s->state.data.size() >= kStampAt + 8) {
      Reader r(std::span(s->state.data).subspan(kStampAt));
      const std::uint64_t sent = r.u64();
      delays_.push_back(static_cast<double>(now_us() - sent));
      ++received_;
    }
  }

  ENetHost* host_ = nullptr;
  std::vector<Player> players_;
  std::vector<double> delays_;
  std::size_t received_ = 0;
};

// Pairs players 2i and 2i+1 in room i, each with a car of its own.
void fill_rooms(Players& players) {
  auto& all = players.all();
  players.until("every player's welcome", 60,
                [&] { return std::all_of(all.begin(), all.end(), [](const Player& p) { return p.welcomed; }); });
  for (std::size_t i = 0; i < all.size(); i += 2)
    players.send(all[i], CreateRoom{"load" + std::to_string(i / 2), {2, true, true}, {}});
  players.until("every room", 60, [&] {
    for (std::size_t i = 0; i < all.size(); i += 2)
      if (!all[i].in_room) return false;
    return true;
  });
  for (std::size_t i = 1; i < all.size(); i += 2) players.send(all[i], JoinRandomRoom{});
  players.until("every second player in a room", 60,
                [&] { return std::all_of(all.begin(), all.end(), [](const Player& p) { return p.in_room; }); });
  for (Player& p : all) players.send(p, CreateObject{"car", {}});
  players.until("every car", 60,
                [&] { return std::all_of(all.begin(), all.end(), [](const Player& p) { return p.has_object; }); });
}

// Streams the state of the first `streaming` players' cars for `seconds`.
void stream(Players& players, std::size_t streaming, double seconds) {
  auto& all = players.all();
  const std::uint64_t interval = static_cast<std::uint64_t>(1e6 / kStateHz);
  const std::uint64_t start = now_us();
  for (std::size_t i = 0; i < streaming; ++i) all[i].next_send = start + interval * i / streaming;  // spread out
  const std::uint64_t end = start + static_cast<std::uint64_t>(seconds * 1e6);
  for (std::uint64_t now = start; now < end; now = now_us()) {
    for (std::size_t i = 0; i < streaming; ++i) {
      Player& p = all[i];
      if (now < p.next_send) continue;
      p.next_send += interval;
      const float along = static_cast<float>(now - start) / 1e6f * 20;  // on the road at 20 m/s
      players.send(p, State{p.object, 0, car_record(along, static_cast<float>(i % 50), now_us())}, false);
    }
    players.service();
  }
}

struct Figures {
  double p50 = 0, p99 = 0, mean = 0;
};

Figures figures(std::vector<double> us) {
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], std::accumulate(us.begin(), us.end(), 0.0) / us.size()};
}

}  // namespace

// Fills the rooms, streams, and says what it measured; throws when the server fails it.
void run(server_test::ServerProcess& server, std::size_t rooms, double seconds) {
  Players players(server.port(), rooms * 2);
  fill_rooms(players);

  stream(players, 2, 2);  // one room alone: the delay without load
  const Figures alone = figures(players.delays_us());
  players.delays_us().clear();
  const std::size_t received_before = players.received();

  const double cpu_before = cpu_seconds(server.pid());
  const auto wall_before = Clock::now();
  stream(players, rooms * 2, seconds);
  const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
  const double cpu = cpu_seconds(server.pid()) - cpu_before;
  // The last states still on the way.
  const auto drain = Clock::now() + std::chrono::milliseconds(200);
  while (Clock::now() < drain) players.service();
  const Figures loaded = figures(players.delays_us());

  const double sent = rooms * 2 * kStateHz * seconds;
  const double got = static_cast<double>(players.received() - received_before);
  std::printf("%zu rooms of two, every player streaming %g states a second for %g s\n", rooms, kStateHz, seconds);
  std::printf("  server CPU             %.1f %% of one core (%.2f s in %.2f s)\n", 100 * cpu / wall, cpu, wall);
  std::printf("  states delivered       %.0f of about %.0f (%.1f %%), %.0f a second through the server\n", got, sent,
              100 * got / sent, got / wall);
  std::printf("  delay, one room alone  p50 %7.1f  p99 %7.1f  mean %7.1f us\n", alone.p50, alone.p99, alone.mean);
  std::printf("  delay under the load   p50 %7.1f  p99 %7.1f  mean %7.1f us\n", loaded.p50, loaded.p99, loaded.mean);
  std::printf("  added delay            p50 %7.1f  p99 %7.1f us\n", loaded.p50 - alone.p50, loaded.p99 - alone.p99);
}

int main(int argc, char** argv) {
  const std::size_t rooms = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10;
  enet_initialize();
  server_test::ServerProcess server({"--per-address", "100000", "--max-peers", "4095"});
  try {
    run(server, rooms, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "room_load_bench: %s\n", e.what());
    enet_deinitialize();
    return 1;  // the server stops as `server` goes
  }
  enet_deinitialize();
  return 0;
}
