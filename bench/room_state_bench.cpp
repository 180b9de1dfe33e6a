// What the server's finish witness adds to each car state it relays: reading
// the car's position from the record and testing its move against one of the
// route's lines (protocol/route_lines.h), over many cars driving at once.
//   room_state_bench [CARS] [STATES]   (default 2000 cars, 4 000 000 states)
// The whole of a relayed state's cost in the server is room_load_bench's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "protocol/car_state.h"
#include "protocol/route_lines.h"

int main(int argc, char** argv) {
  using namespace protocol;
  using Clock = std::chrono::steady_clock;
  const std::size_t cars = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const long states = argc > 2 ? std::max(1L, std::atol(argv[2])) : 4'000'000;
  const RouteLines& lines = *route_lines(0);
  // Records of a car driving on through the halfway line, 1 m a state.
  std::vector<Bytes> records;
  for (int i = 0; i < 256; ++i) {
    const float ahead = static_cast<float>(i % 64) - 32;
    records.push_back(car_state_record(
        {lines.halfway.x + lines.halfway.forward_x * ahead, 1, lines.halfway.z + lines.halfway.forward_z * ahead}));
  }
  std::vector<FinishTrail> trails(cars);
  std::uint64_t now = 0;
  const auto start = Clock::now();
  for (long i = 0; i < states; ++i) {
    now += 25;  // 2000 cars at 20 states a second
    trails[static_cast<std::size_t>(i) % cars].see(
        lines, records[static_cast<std::size_t>(i / static_cast<long>(cars)) % 256], now);
  }
  const double ns =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(states);
  std::size_t finished = 0;  // read, so the work is not optimised away; none finish on this path
  for (const FinishTrail& t : trails) finished += t.finished();
  std::printf("%zu cars, %ld states: the finish witness costs %.1f ns a state\n", cars + finished, states, ns);
  return 0;
}
