/*
 * Puts one input through the packet decoder and then through a running room server. A packet that
 * decodes must encode back to the same bytes, or the process aborts. Bytes that do not decode
 * still reach the server, as if player 1 had sent them. The server is kept between calls, so a
 * result can depend on earlier inputs.
 */
#include "tests/fuzz/readers_fuzz.h"

#include "tests/fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

#include "protocol/messages.h"
#include "server/room_server.h"

namespace fuzz {
namespace {

using namespace protocol;

// A server with two greeted players in one room, one object each; reused so
// a long run keeps finding new states, rebuilt when a player was thrown out.
struct Stage {
  // Steps by one at each reading, so the server's time follows the inputs and not the machine's
  // clock.
  std::uint64_t now = 0;
  server::RoomServer rooms{std::string(kApplicationVersion), [this] { return ++now; }};

  Stage() {
    for (server::PeerId p : {1u, 2u}) {
      rooms.connected(p);
      feed(p, Hello{std::string(kApplicationVersion), "p"});
    }
    // Order matters: the room must exist before player 2 asks for a random one.
    feed(1, CreateRoom{"r", {2, true, true}, {}});
    feed(2, JoinRandomRoom{});
    feed(1, CreateObject{"car", {}});
    feed(2, CreateObject{"car", {}});
    rooms.take_outgoing();
  }
  void feed(server::PeerId p, const Message& m) {
    const Bytes b = encode(m);
    rooms.received(p, b);
  }
};

}  // namespace

void readers_one_input(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> packet(data, size);
  if (const auto m = decode(packet)) {
    const Bytes again = encode(*m);
    // Sizes are compared first, since std::equal would read past data if the new encoding were
    // longer.
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
      std::fprintf(stderr, "a decoded %s packet does not encode back to its bytes\n",
                   std::string(type_name(type_of(*m))).c_str());
      std::abort();
    }
  }
  static Stage* stage = new Stage;
  stage->rooms.received(1, packet);
  // Drained each time so that replies do not pile up over a long run.
  stage->rooms.take_outgoing();
  if (!stage->rooms.take_disconnects().empty() || stage->rooms.room_count() != 1) {
    delete stage;
    stage = new Stage;
  }
}

void one_input(const std::uint8_t* data, std::size_t size) { readers_one_input(data, size); }
std::vector<protocol::Bytes> target_seeds() { return {}; }
const char* target_name() { return "readers_mutator"; }

}  // namespace fuzz
