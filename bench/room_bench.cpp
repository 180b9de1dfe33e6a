// A call's round trip through kerbside-server (the game's client sends a call
// to its room and waits for the server to deliver it back) against a raw ENet
// reliable packet echoed by a bare ENet host, both on loopback in one run.
// Both sides wait for packets the same way (enet_host_service with a timeout
// on the listening side, polling on the sending side), and the two kinds of
// round trip alternate, so a busy machine slows both alike.
//   room_bench [ROUND_TRIPS]   (default 2000)
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/multiplayer.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// The game's client in a room of its own on kerbside-server.
class RoomCall {
 public:
  explicit RoomCall(std::uint16_t port) {
    mp_->connect("127.0.0.1", port, protocol::kApplicationVersion, "bench");
    pump([&](auto&) { return mp_->connected(); });
    mp_->create_room({"bench", {2, true, true}, {}});
    pump([&](auto&) { return mp_->in_room(); });
  }
  double round_trip(int i) {
    const auto start = Clock::now();
    mp_->call(0, "bench", {std::int32_t{i}});
    pump([](auto& e) {
      const auto* m = std::get_if<protocol::Message>(&e);
      return m && std::holds_alternative<protocol::CallDelivered>(*m);
    });
    return micros(start, Clock::now());
  }

 private:
  template <typename Done>
  void pump(Done&& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      mp_->service();
      for (auto& e : mp_->take_events())
        if (done(e)) return;
    }
    std::fprintf(stderr, "room_bench: the server did not answer\n");
    std::exit(1);
  }
  std::unique_ptr<platform::Multiplayer> mp_ = platform::make_room_client();
};

// A bare ENet host on a thread of its own, echoing every packet.
class RawEcho {
 public:
  RawEcho() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    echo_ = enet_host_create(&address, 4, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(echo_->socket, &bound);
    bound.host = address.host;
    echoer_ = std::thread([this] { serve(); });
    client_ = enet_host_create(nullptr, 1, 2, 0, 0);
    peer_ = enet_host_connect(client_, &bound, 2, 0);
    ENetEvent e;
    while (enet_host_service(client_, &e, 0) >= 0 && e.type != ENET_EVENT_TYPE_CONNECT) {
    }
  }
  ~RawEcho() {
    stop_ = true;
    echoer_.join();
    enet_host_destroy(client_);
    enet_host_destroy(echo_);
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
  void serve() {
    ENetEvent e;
    while (!stop_) {
      if (enet_host_service(echo_, &e, 5) <= 0) continue;
      do {
        if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
        enet_peer_send(e.peer, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(e.packet);
      } while (enet_host_check_events(echo_, &e) > 0);
      enet_host_flush(echo_);
    }
  }
  ENetHost* echo_ = nullptr;
  ENetHost* client_ = nullptr;
  ENetPeer* peer_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread echoer_;
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
  enet_initialize();
  server_test::ServerProcess server;
  std::vector<double> raw_us, call_us;
  {
    RawEcho raw_echo;
    RoomCall room_call(server.port());
    for (int i = 0; i < n; ++i) {  // alternately, so both see the same load on the machine
      raw_us.push_back(raw_echo.round_trip());
      call_us.push_back(room_call.round_trip(i));
    }
  }
  const Figures raw = figures(raw_us);
  const Figures call = figures(call_us);
  std::printf("%d round trips on loopback, microseconds\n", n);
  std::printf("  raw ENet echo        p50 %7.1f  p99 %7.1f  mean %7.1f\n", raw.p50, raw.p99, raw.mean);
  std::printf("  call via the server  p50 %7.1f  p99 %7.1f  mean %7.1f\n", call.p50, call.p99, call.mean);
  std::printf("  ratio (p50)          %.2f\n", call.p50 / raw.p50);
  enet_deinitialize();
  return 0;
}
