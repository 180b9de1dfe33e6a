// What one peer can take of the room service, and what only a room's creator
// may do, on the service without its transport and on a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "protocol/race_calls.h"
#include "server/room_server.h"

namespace server {
namespace {

using namespace protocol;

// Runs RoomServer inside the test, with plain numbers for peers and addresses and a clock that
// stands still until a test moves it. Service encodes messages and hands them to the server as a
// transport would, and the outcome is read from the stats, the log and the queues of outgoing
// packets and disconnects. Taking a queue empties it, so tests clear what their setup left behind
// before they measure. Most limits are set small enough to be reached with a handful of peers.
constexpr std::uint32_t kHome = 0x7f000001, kElsewhere = 0x7f000002;

struct Service {
  std::uint64_t now = 0;  // microseconds
  std::vector<std::string> log;
  RoomServer rooms;

  // The clock and the log callback hold this object's address, so a Service must not be copied or
  // moved once made.
  explicit Service(ServerLimits limits = {})
      : rooms(
            std::string(kApplicationVersion), [this] { return now; }, 1, limits) {
    rooms.set_log([this](const std::string& line) { log.push_back(line); });
  }
  // False means the connection itself was refused and no Hello was sent; true does not say that
  // the greeting was accepted.
  bool greet(PeerId p, std::uint32_t address = kHome) {
    if (!rooms.connected(p, address)) return false;
    send(p, Hello{std::string(kApplicationVersion), "p" + std::to_string(p)});
    return true;
  }
  void send(PeerId p, const Message& m) {
    const Bytes b = encode(m);
    // Gives each message the channel and reliability that belong to its type. A test of wrong
    // delivery has to call received itself.
    rooms.received(p, b, delivery_of(type_of(m)));
  }
  void pair() {
    greet(1);
    greet(2);
    send(1, CreateRoom{"r", {2, true, true}, {}});
    send(2, JoinRandomRoom{});
  }
  bool gone(PeerId p) {
    const std::vector<PeerId> d = rooms.take_disconnects();
    return std::find(d.begin(), d.end(), p) != d.end();
  }
  // How many of the packets queued for `p` carry calls.
  std::size_t calls_to(PeerId p) {
    // Empties the queue for every peer, not just `p`, so a second call counts only what was queued
    // since.
    std::size_t n = 0;
    for (const Outgoing& o : rooms.take_outgoing()) {
      if (o.peer != p) continue;
      const auto m = decode(o.data);
      n += m && std::holds_alternative<CallDelivered>(*m);
    }
    return n;
  }
};

Call card_call(std::size_t bytes) { return Call{0, "setdataonjoin", {Bytes(bytes, 7)}}; }

TEST(RoomLimits, APeerThatDoesNotGreetInTimeIsDroppedAndOneThatDidStays) {
  Service s;
  ASSERT_TRUE(s.rooms.connected(1, kHome));
  ASSERT_TRUE(s.greet(2));
  const std::uint64_t timeout = ServerLimits{}.greeting_timeout_us;
  // Both peers connected at time 0, so `now` is also the time each has had: here 100 ms short of
  // the limit.
  s.now = timeout - 100'000;
  s.rooms.expire();
  EXPECT_TRUE(s.rooms.take_disconnects().empty()) << "still in its time to greet";
  // The limit is inclusive: a peer is dropped at exactly the timeout, not one step after it.
  s.now = timeout;
  s.rooms.expire();
  EXPECT_EQ(s.rooms.take_disconnects(), std::vector<PeerId>{1});
  EXPECT_EQ(s.rooms.stats().dropped_ungreeted, 1u);
}

TEST(RoomLimits, OneAddressHoldsOnlyItsShareOfConnections) {
  ServerLimits limits;
  limits.per_address = 3;
  Service s(limits);
  for (PeerId p = 1; p <= 3; ++p) EXPECT_TRUE(s.rooms.connected(p, kHome));
  EXPECT_FALSE(s.rooms.connected(4, kHome));
  EXPECT_TRUE(s.rooms.connected(5, kElsewhere));
  s.rooms.disconnected(1);
  EXPECT_TRUE(s.rooms.connected(6, kHome)) << "a connection that went gives its place back";
  // Only peer 4 was turned away; the other address and the freed place were both accepted.
  EXPECT_EQ(s.rooms.stats().refused_connections, 1u);
}

TEST(RoomLimits, StrangersNeverTakeTheSlotsKeptForGreetedPlayers) {
  ServerLimits limits;
  limits.max_peers = 10;
  limits.reserved_slots = 2;
  // All peers here share one address, so its allowance is set far above the ten slots to leave
  // only the slot rules at work.
  limits.per_address = 100;
  Service s(limits);
  for (PeerId p = 1; p <= 8; ++p) {
    ASSERT_TRUE(s.rooms.connected(p, kHome));
    // Distinct connection times make it certain who the oldest stranger is.
    s.now += 1000;
  }
  // Ten slots less two kept leave eight for strangers, all taken. Peer 2 greets and seven
  // strangers remain; peer 9 is the eighth again, and peer 10 would be the ninth, so peer 1, the
  // oldest, goes.
  s.send(2, Hello{std::string(kApplicationVersion), "real"});
  EXPECT_TRUE(s.rooms.take_disconnects().empty());
  EXPECT_TRUE(s.rooms.connected(9, kHome)) << "a greeted player freed a stranger's place";
  EXPECT_TRUE(s.rooms.take_disconnects().empty());
  EXPECT_TRUE(s.rooms.connected(10, kHome)) << "the kept slots stay free: the oldest stranger makes way";
  EXPECT_EQ(s.rooms.take_disconnects(), std::vector<PeerId>{1});
  s.send(10, Hello{std::string(kApplicationVersion), "newcomer"});
  EXPECT_EQ(s.rooms.players_online(), 2u) << "the newcomer greeted in its slot";
}

// Each transport host has its own slots: strangers filling one host make no
// stranger of another host go, and the address's share counts over all hosts.
TEST(RoomLimits, StrangersOfOneHostTakeNoPlaceOfAnotherHostsAndAnAddressCountsOverAllHosts) {
  ServerLimits limits;
  // Four slots less one kept leave three strangers a host, so three on host 0 and three on host 1
  // fill both without pushing anyone out.
  limits.max_peers = 4;
  limits.reserved_slots = 1;
  limits.per_address = 7;
  Service s(limits);
  for (PeerId p = 1; p <= 3; ++p) {
    ASSERT_TRUE(s.rooms.connected(p, kHome, 0));
    s.now += 1000;
  }
  for (PeerId p = 11; p <= 13; ++p) ASSERT_TRUE(s.rooms.connected(p, kHome, 1)) << "host 1's own slots";
  EXPECT_TRUE(s.rooms.take_disconnects().empty());
  EXPECT_TRUE(s.rooms.connected(4, kHome, 0));
  EXPECT_EQ(s.rooms.take_disconnects(), std::vector<PeerId>{1}) << "host 0's oldest stranger made way";
  // Host 2 is empty, so only the address can refuse. Peer 1 was told to go but has not been
  // reported disconnected, so it still counts: peers 1 to 4 and 11 to 13 make seven.
  EXPECT_FALSE(s.rooms.connected(14, kHome, 2)) << "the address holds 7 over the hosts";
  s.now = limits.greeting_timeout_us + 10'000;
  s.rooms.expire();
  const std::vector<PeerId> expired = s.rooms.take_disconnects();
  // Seven were connected and peer 1 had already been sent away, which leaves 2, 3, 4, 11, 12 and
  // 13; a peer is not listed for disconnection twice.
  EXPECT_EQ(expired.size(), 6u) << "every host's strangers run out of time";
}

TEST(RoomLimits, APeerCallingFasterThanAnyGameIsDisconnectedAndTheLogCountsInsteadOfRepeating) {
  Service s;
  s.pair();
  for (PeerId flooder = 10; flooder < 30; ++flooder) {
    s.greet(flooder);
    s.send(flooder, CreateRoom{"f" + std::to_string(flooder), {2, true, true}, {}});
    // The clock does not move during the burst, so all 500 calls fall in one instant.
    for (int i = 0; i < 500; ++i) s.send(flooder, Call{0, "nowready", {std::int32_t{0}}});
  }
  // One for each flooder, although its calls keep coming after it went over the limit.
  EXPECT_EQ(s.rooms.stats().disconnected_for_rate, 20u);
  const auto lines = std::count_if(s.log.begin(), s.log.end(),
                                   [](const std::string& l) { return l.find("faster than allowed") != l.npos; });
  EXPECT_EQ(lines, 2) << "the 1st and the 10th";
  // The honest pair, at a game's pace, is never touched.
  for (int i = 0; i < 100; ++i) {
    s.now += 1'000'000;
    s.send(1, card_call(12000));
    s.send(2, card_call(12000));
    s.send(1, Call{0, "nowready", {std::int32_t{0}}});
  }
  s.rooms.take_outgoing();
  EXPECT_FALSE(s.gone(1) || s.gone(2));
}

TEST(RoomLimits, BufferedCallsStayUnderTheRoomsAndTheServersBytes) {
  ServerLimits limits;
  // At 12,000 bytes a call a room can keep four at most, since five are 60,000. Six rooms keeping
  // four each would need 288,000, so the server's own limit is reached as well.
  limits.room_buffered_bytes = 50'000;
  limits.server_buffered_bytes = 120'000;
  Service s(limits);
  for (PeerId p = 1; p <= 6; ++p) {
    s.greet(p);
    s.send(p, CreateRoom{"r" + std::to_string(p), {2, true, true}, {}});
    for (int i = 0; i < 10; ++i) {
      // A second between calls keeps the peer within its allowed rate, so the byte limits are what
      // the test meets.
      s.now += 1'000'000;
      s.send(p, card_call(12000));
    }
    EXPECT_LE(s.rooms.stats().buffered_bytes, limits.server_buffered_bytes);
  }
  EXPECT_GT(s.rooms.stats().unbuffered_calls, 0u);
  s.rooms.take_outgoing();
  // Each of these peers is alone in its room, so its leaving ends the room; only peer 1's is left
  // for the late joiner.
  for (PeerId p = 2; p <= 6; ++p) s.rooms.disconnected(p);
  EXPECT_LE(s.rooms.stats().buffered_bytes, limits.room_buffered_bytes) << "the rooms that went gave theirs back";
  // A late joiner of the room left gets only what the room kept, the newest calls.
  s.greet(7);
  s.send(7, JoinRandomRoom{});
  // The queue was emptied before peer 7 arrived, so the calls counted here are the ones the room
  // had kept for it.
  const std::size_t kept = s.calls_to(7);
  EXPECT_GE(kept, 1u);
  EXPECT_LE(kept * 12000, limits.room_buffered_bytes);
  // A room that empties gives its bytes back.
  for (PeerId p : {1u, 7u}) s.rooms.disconnected(p);
  EXPECT_EQ(s.rooms.stats().buffered_bytes, 0u);
}

// A message together with the wrong delivery it is given.
struct ChannelCase {
  const char* name;
  Message message;
  Delivery how;
};

class WrongWay : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(WrongWay, AMessageOffItsOwnChannelOrReliabilityIsMalformed) {
  const ChannelCase& c = GetParam();
  Service s;
  s.pair();
  // This makes object 1 the sender's own car, so the state cases name a real object and only their
  // delivery is at fault.
  s.send(1, CreateObject{"car", {}});
  s.rooms.take_outgoing();
  const Bytes b = encode(c.message);
  // Bypasses Service::send, which would pick the proper delivery.
  s.rooms.received(1, b, c.how);
  EXPECT_EQ(s.rooms.stats().wrong_channel, 1u);
  EXPECT_EQ(s.rooms.stats().calls + s.rooms.stats().states, 0u) << "nothing relayed";
}

// The cases cover a wrong reliability alone, a wrong channel alone, and both wrong together.
INSTANTIATE_TEST_SUITE_P(
    Rooms, WrongWay,
    ::testing::Values(ChannelCase{"call_on_the_state_channel", Call{0, "nowready", {}}, {kStateChannel, false}},
                      ChannelCase{"call_unreliable", Call{0, "nowready", {}}, {kReliableChannel, false}},
                      ChannelCase{"state_reliable", State{1, 0, {1, 2}}, {kStateChannel, true}},
                      ChannelCase{"state_on_the_reliable_channel", State{1, 0, {1, 2}}, {kReliableChannel, true}},
                      ChannelCase{"options_on_channel_7", SetRoomOptions{{2, true, true}}, {7, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoomLimits, OnlyTheCreatorSetsTheRoomsOptionsAndARacingRoomTakesNobody) {
  Service s;
  s.pair();
  // With two players in it the room was full; a third seat makes it wait for players again, a
  // state the joiner's options would visibly change.
  s.send(1, SetRoomOptions{{3, true, true}});
  EXPECT_EQ(s.rooms.room_state("r"), RoomState::waiting) << "the creator made room for a third";
  s.send(2, SetRoomOptions{{2, false, false}});
  EXPECT_EQ(s.rooms.stats().refused_options, 1u);
  EXPECT_EQ(s.rooms.room_state("r"), RoomState::waiting) << "the joiner's options changed nothing";
  s.send(2, Call{0, std::string(kRaceStartCall), {}});
  EXPECT_EQ(s.rooms.room_state("r"), RoomState::closed);
  // These are the same options that opened the room above, so the race is what makes the
  // difference now.
  s.send(1, SetRoomOptions{{3, true, true}});
  EXPECT_EQ(s.rooms.room_state("r"), RoomState::closed) << "not even the creator reopens a race";
  s.greet(3);
  // Clears the replies to peer 3's greeting and all earlier traffic, so the search below sees only
  // the answer to its join.
  s.rooms.take_outgoing();
  s.send(3, JoinRandomRoom{});
  bool failed = false;
  for (const Outgoing& o : s.rooms.take_outgoing()) {
    const auto m = decode(o.data);
    // Only a packet addressed to peer 3 counts. The one room has two players, so the running race
    // is what keeps the third out.
    failed |= o.peer == 3 && m && std::holds_alternative<JoinFailed>(*m);
  }
  EXPECT_TRUE(failed) << "a third player finds no room";
}

}  // namespace
}  // namespace server
