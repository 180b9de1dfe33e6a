// What a relayed car state costs the room service itself, without its
// transport, and how much of that is the finish witness (reading the car's
// position and testing its move against one of the route's lines):
//   room_state_bench [ROOMS] [STATES]   (default 1000 rooms, 2 000 000 states)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "protocol/car_state.h"
#include "protocol/messages.h"
#include "protocol/route_lines.h"
#include "server/room_server.h"

namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

Bytes car_record(float x, float z) {
  Writer w;
  w.u8(kCarStateVectorTag);
  for (float f : {x, 0.5f, z}) w.f32(f);
  w.u8(kCarStateQuaternionTag);
  for (float f : {0.f, 0.f, 0.f, 1.f}) w.f32(f);
  w.u8(kCarStateVectorTag);
  for (float f : {20.f, 0.f, 0.f}) w.f32(f);
  return w.take();
}

double ns_per(Clock::duration d, double n) { return std::chrono::duration<double, std::nano>(d).count() / n; }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rooms = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const long states = argc > 2 ? std::max(1L, std::atol(argv[2])) : 2'000'000;
  std::uint64_t now = 0;
  server::RoomServer service(std::string(kApplicationVersion), [&] { return now; });
  const auto send = [&](server::PeerId p, const Message& m) {
    const Bytes b = encode(m);
    service.received(p, b);
  };
  for (std::size_t r = 0; r < rooms; ++r) {
    const auto a = static_cast<server::PeerId>(2 * r + 1), b = a + 1;
    for (server::PeerId p : {a, b}) {
      service.connected(p, p);
      send(p, Hello{std::string(kApplicationVersion), "p"});
    }
    send(a, CreateRoom{"r" + std::to_string(r), {2, true, true}, {}});
    send(b, JoinRandomRoom{});
    send(a, CreateObject{"car", {}});
  }
  service.take_outgoing();

  // The creators' cars drive on, each state a packet as it comes off the wire.
  std::vector<Bytes> packets;
  for (int i = 0; i < 64; ++i) packets.push_back(encode(State{1, 0, car_record(static_cast<float>(i), 10)}));
  const auto start = Clock::now();
  for (long i = 0; i < states; ++i) {
    now += 50;
    service.received(static_cast<server::PeerId>(2 * (i % rooms) + 1), packets[static_cast<std::size_t>(i) % 64]);
    if (i % 1024 == 0) service.take_outgoing();
  }
  const auto relayed = Clock::now() - start;

  // The witness's own part of each of those states.
  const RouteLines& lines = *route_lines(0);
  int crossed = 0;
  const auto witness_start = Clock::now();
  for (long i = 0; i < states; ++i) {
    const Bytes& p = packets[static_cast<std::size_t>(i) % 64];
    const auto at = car_state_position(std::span(p).subspan(1 + 4 + 8 + 2));
    crossed += at && crosses_forward(lines.halfway, (*at)[0] - 1, (*at)[2], (*at)[0], (*at)[2]);
  }
  const auto witnessed = Clock::now() - witness_start;

  std::printf("%zu rooms, %ld states through the room service (%llu relayed)\n", rooms, states,
              static_cast<unsigned long long>(service.stats().states));
  std::printf("  a relayed state       %7.1f ns (decode, checks, trail, encode, queue)\n", ns_per(relayed, states));
  std::printf("  of which the witness  %7.1f ns (position read and one segment test; %d crossings)\n",
              ns_per(witnessed, states), crossed);
  return 0;
}
