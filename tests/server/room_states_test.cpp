// A room's state through every way it changes, on the room service without
// its transport.
#include <gtest/gtest.h>

#include "server/room_server.h"

namespace server {
namespace {

using namespace protocol;

struct Rooms {
  // Declared before the service, so it is already 0 if the service reads the clock while it is
  // being built. The first reading then gives 1 and the next 2: time here counts readings, not
  // seconds, and a run repeats exactly.
  std::uint64_t now = 0;
  RoomServer service{std::string(kApplicationVersion), [this] { return ++now; }};

  // The Hello must follow the connection and come before any other message, because the service
  // counts whatever else arrives first as malformed and drops it.
  void join(PeerId p) {
    service.connected(p);
    send(p, Hello{std::string(kApplicationVersion), "p" + std::to_string(p)});
  }
  void send(PeerId p, const Message& m) {
    const Bytes b = encode(m);
    service.received(p, b);
  }
  RoomState state() const { return service.room_state("r"); }
};

TEST(RoomStates, WaitingFullClosedAndGone) {
  Rooms rooms;
  for (PeerId p : {1u, 2u, 3u}) rooms.join(p);
  rooms.send(1, CreateRoom{"r", {2, true, true}, {}});
  EXPECT_EQ(rooms.state(), RoomState::waiting);
  rooms.send(2, JoinRandomRoom{});
  EXPECT_EQ(rooms.state(), RoomState::full);
  rooms.send(2, LeaveRoom{});
  EXPECT_EQ(rooms.state(), RoomState::waiting) << "a seat came free";
  rooms.send(1, SetRoomOptions{{2, false, false}});
  EXPECT_EQ(rooms.state(), RoomState::closed);
  // Peer 3 finds a closed room, and a count still at 1 shows that its request opened no second
  // one.
  rooms.send(3, JoinRandomRoom{});
  EXPECT_EQ(rooms.service.room_count(), 1u);
  rooms.send(1, SetRoomOptions{{1, true, true}});
  EXPECT_EQ(rooms.state(), RoomState::full) << "reopened with one seat, taken";
  rooms.send(1, SetRoomOptions{{3, true, true}});
  EXPECT_EQ(rooms.state(), RoomState::waiting);
  // Peer 2 left earlier, so this takes away the last member.
  rooms.service.disconnected(1);
  EXPECT_EQ(rooms.state(), RoomState::empty);
  EXPECT_EQ(rooms.service.room_count(), 0u) << "an empty room is removed";
}

TEST(RoomStates, NothingButHelloIsTakenBeforeHelloAndMalformedPacketsAreCounted) {
  Rooms rooms;
  rooms.service.connected(1);
  rooms.send(1, CreateRoom{"r", {2, true, true}, {}});
  EXPECT_EQ(rooms.service.room_count(), 0u);
  EXPECT_EQ(rooms.service.stats().malformed, 1u);
  rooms.send(1, Hello{std::string(kApplicationVersion), "p"});
  rooms.send(1, Pong{1, 2, 3});  // a server's message from a client
  EXPECT_EQ(rooms.service.stats().malformed, 2u);
  const std::uint8_t junk[] = {0xee};
  // Two malformed packets are already counted, so starting at 2 brings the total to exactly
  // kMalformedLimit.
  for (int i = 2; i < kMalformedLimit; ++i) rooms.service.received(1, junk);
  EXPECT_EQ(rooms.service.take_disconnects(), std::vector<PeerId>{1});
}

}  // namespace
}  // namespace server
