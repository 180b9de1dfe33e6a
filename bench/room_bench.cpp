// A call's round trip through kerbside-server (the game's client sends a call
// to its room and waits for the server to deliver it back) against a raw ENet
// reliable packet echoed by a bare ENet host, both on loopback in one run.
// Both sides wait for packets the same way (enet_host_service with a timeout
// on the listening side, polling on the sending side).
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

std::vector<double> call_round_trips(std::uint16_t port, int n) {
  auto mp = platform::make_room_client();
  mp->connect("127.0.0.1", port, protocol::kApplicationVersion, "bench");
  auto pump = [&](auto&& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      mp->service();
      for (auto& e : mp->take_events())
        if (done(e)) return true;
    }
    std::fprintf(stderr, "room_bench: the server did not answer\n");
    std::exit(1);
  };
  pump([&](auto&) { return mp->connected(); });
  mp->create_room({"bench", {2, true, true}, {}});
  pump([&](auto&) { return mp->in_room(); });
  std::vector<double> us;
  for (int i = 0; i < n; ++i) {
    const auto start = Clock::now();
    mp->call(0, "bench", {std::int32_t{i}});
    pump([](auto& e) {
      const auto* m = std::get_if<protocol::Message>(&e);
      return m && std::holds_alternative<protocol::CallDelivered>(*m);
    });
    us.push_back(micros(start, Clock::now()));
  }
  return us;
}

std::vector<double> raw_round_trips(int n) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* echo = enet_host_create(&address, 4, 2, 0, 0);
  ENetAddress bound{};
  enet_socket_get_address(echo->socket, &bound);
  std::atomic<bool> stop = false;
  std::thread echoer([&] {
    ENetEvent e;
    while (!stop) {
      if (enet_host_service(echo, &e, 5) <= 0) continue;
      do {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) {
          enet_peer_send(e.peer, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
          enet_packet_destroy(e.packet);
        }
      } while (enet_host_check_events(echo, &e) > 0);
      enet_host_flush(echo);
    }
  });
  ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
  bound.host = address.host;
  ENetPeer* peer = enet_host_connect(client, &bound, 2, 0);
  ENetEvent e;
  while (enet_host_service(client, &e, 0) >= 0 && e.type != ENET_EVENT_TYPE_CONNECT) {
  }
  std::vector<double> us;
  const std::uint8_t payload[12] = {};
  for (int i = 0; i < n; ++i) {
    const auto start = Clock::now();
    enet_peer_send(peer, 0, enet_packet_create(payload, sizeof payload, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    bool back = false;
    while (!back) {
      while (enet_host_service(client, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) {
          enet_packet_destroy(e.packet);
          back = true;
        }
      }
    }
    us.push_back(micros(start, Clock::now()));
  }
  stop = true;
  echoer.join();
  enet_host_destroy(client);
  enet_host_destroy(echo);
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
  enet_initialize();
  server_test::ServerProcess server;
  const Figures raw = figures(raw_round_trips(n));
  const Figures call = figures(call_round_trips(server.port(), n));
  std::printf("%d round trips on loopback, microseconds\n", n);
  std::printf("  raw ENet echo        p50 %7.1f  p99 %7.1f  mean %7.1f\n", raw.p50, raw.p99, raw.mean);
  std::printf("  call via the server  p50 %7.1f  p99 %7.1f  mean %7.1f\n", call.p50, call.p99, call.mean);
  std::printf("  ratio (p50)          %.2f\n", call.p50 / raw.p50);
  enet_deinitialize();
  return 0;
}
