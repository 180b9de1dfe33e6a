// A call's round trip through kerbside-server (the game's client sends a call
// to its room and waits for the server to deliver it back) against a raw ENet
// reliable packet echoed by a bare ENet host in another process, both on
// loopback in one run; and a car's state from one client to the other in the
// room, one way, against half the call's round trip plus a frame.
// Both sides wait for packets the same way (enet_host_service with a timeout
// on the listening side, polling on the sending side), and the kinds of
// measurement take turns, so a busy machine slows them alike.
//   room_bench [ROUND_TRIPS]   (default 2000)
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/multiplayer.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMicros = 1e6 / 60;

struct Figures {
  double p50, p99, mean;
};

Figures figures(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], std::accumulate(us.begin(), us.end(), 0.0) / us.size()};
}

double micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

// Two game clients in a room of two on kerbside-server: the creator's call
// comes back to it through the server, its car's state goes to the joiner.
class RoomPair {
 public:
  explicit RoomPair(std::uint16_t port) {
    connect(*a_, port, "creator");
    connect(*b_, port, "joiner");
    a_->create_room({"bench", {2, true, true}, {}});
    pump(*a_, [&](auto&) { return a_->in_room(); });
    b_->join_random_room();
    pump(*b_, [&](auto&) { return b_->in_room(); });
    a_->create_object("car", {});
    pump(*a_, [&](auto& e) {
      const auto* m = std::get_if<protocol::Message>(&e);
      const auto* made = m ? std::get_if<protocol::ObjectCreated>(m) : nullptr;
      if (made) object_ = made->object_id;
      return made != nullptr;
    });
  }
  double call_round_trip(int i) {
    const auto start = Clock::now();
    a_->call(0, "bench", {std::int32_t{i}});
    pump(*a_, [](auto& e) {
      const auto* m = std::get_if<protocol::Message>(&e);
      return m && std::holds_alternative<protocol::CallDelivered>(*m);
    });
    return micros(start, Clock::now());
  }
  // From the creator's send to the joiner's receipt: one way, on one clock.
  double state_one_way(int i) {
    b_->take_events();
    const auto start = Clock::now();
    a_->send_state(object_, protocol::Bytes(41, static_cast<std::uint8_t>(i)));  // a car's record is 41 bytes
    a_->service();
    pump(*b_, [](auto& e) {
      const auto* m = std::get_if<protocol::Message>(&e);
      return m && std::holds_alternative<protocol::StateDelivered>(*m);
    });
    return micros(start, Clock::now());
  }

 private:
  void connect(platform::Multiplayer& mp, std::uint16_t port, const char* name) {
    mp.connect("127.0.0.1", port, protocol::kApplicationVersion, name);
    pump(mp, [&](auto&) { return mp.connected(); });
  }
  template <typename Done>
  void pump(platform::Multiplayer& mp, Done&& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      mp.service();
      for (auto& e : mp.take_events())
        if (done(e)) return;
    }
    std::fprintf(stderr, "room_bench: the server did not answer\n");
    std::exit(1);
  }
  std::unique_ptr<platform::Multiplayer> a_ = platform::make_room_client();
  std::unique_ptr<platform::Multiplayer> b_ = platform::make_room_client();
  std::uint32_t object_ = 0;
};

// A bare ENet host in a process of its own (as the server is), echoing every
// packet.
class RawEcho {
 public:
  RawEcho() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    ENetHost* echo = enet_host_create(&address, 4, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(echo->socket, &bound);
    bound.host = address.host;
    const pid_t parent = getpid();
    echoer_ = fork();
    if (echoer_ == 0) serve(echo, parent);
    enet_host_destroy(echo);  // the echoing process has its own copy of the socket
    client_ = enet_host_create(nullptr, 1, 2, 0, 0);
    peer_ = enet_host_connect(client_, &bound, 2, 0);
    ENetEvent e;
    while (enet_host_service(client_, &e, 0) >= 0 && e.type != ENET_EVENT_TYPE_CONNECT) {
    }
  }
  ~RawEcho() {
    enet_host_destroy(client_);
    kill(echoer_, SIGTERM);
    waitpid(echoer_, nullptr, 0);
  }
  double round_trip() {
    const auto start = Clock::now();
    const std::uint8_t payload[12] = {};
    enet_peer_send(peer_, 0, enet_packet_create(payload, sizeof payload, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client_);
    ENetEvent e;
    for (bool back = false; !back;) {
      while (enet_host_service(client_, &e, 0) > 0) {
        if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
        enet_packet_destroy(e.packet);
        back = true;
      }
    }
    return micros(start, Clock::now());
  }

 private:
  // The echoing process: waits for packets as the server does and sends each
  // back, until the bench ends it (or is gone).
  [[noreturn]] static void serve(ENetHost* echo, pid_t parent) {
    ENetEvent e;
    while (getppid() == parent) {
      if (enet_host_service(echo, &e, 5) <= 0) continue;
      do {
        if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
        enet_peer_send(e.peer, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(e.packet);
      } while (enet_host_check_events(echo, &e) > 0);
      enet_host_flush(echo);
    }
    _exit(0);
  }
  ENetHost* client_ = nullptr;
  ENetPeer* peer_ = nullptr;
  pid_t echoer_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
  enet_initialize();
  server_test::ServerProcess server;
  std::vector<double> raw_us, call_us, state_us;
  {
    RawEcho raw_echo;
    RoomPair room(server.port());
    for (int i = 0; i < n; ++i) {  // in turn, so all three see the same load on the machine
      raw_us.push_back(raw_echo.round_trip());
      call_us.push_back(room.call_round_trip(i));
      state_us.push_back(room.state_one_way(i));
    }
  }
  const Figures raw = figures(raw_us);
  const Figures call = figures(call_us);
  const Figures state = figures(state_us);
  std::printf("%d round trips on loopback, microseconds\n", n);
  std::printf("  raw ENet echo        p50 %7.1f  p99 %7.1f  mean %7.1f\n", raw.p50, raw.p99, raw.mean);
  std::printf("  call via the server  p50 %7.1f  p99 %7.1f  mean %7.1f\n", call.p50, call.p99, call.mean);
  std::printf("  ratio (p50)          %.2f  (target 1.3 at most)\n", call.p50 / raw.p50);
  // The game reads its connection once a frame, so a state that arrives just
  // after a read waits up to a frame more.
  const double limit = call.p50 / 2 + kFrameMicros;
  std::printf("state to the other client, one way, microseconds\n");
  std::printf("  state via the server p50 %7.1f  p99 %7.1f  mean %7.1f\n", state.p50, state.p99, state.mean);
  std::printf("  half the call's round trip %.1f + one frame %.1f = %.1f: p99 %s\n", call.p50 / 2, kFrameMicros, limit,
              state.p99 <= limit ? "within" : "OVER");
  enet_deinitialize();
  return 0;
}
