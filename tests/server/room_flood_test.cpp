// Floods against a real kerbside-server on loopback: strangers that never
// greet, and a player sending calls as fast as its link goes. Each stops by
// itself within a few seconds; an honest pair beside the flood keeps playing.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/multiplayer.h"
#include "protocol/car_state.h"
#include "tests/server/server_process.h"

namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

// Plays a server process over loopback with two kinds of client: players that go through
// platform::Multiplayer, and bare ENet hosts that stand in for strangers and misuse. Nothing
// reaches a client until it is serviced, so the tests wait in pump_until, which services the
// players and an optional callback on the test's own thread until a condition holds or time runs
// out. What a player hears piles up in got and is not cleared, so conditions count or search its
// whole history. Two-player tests start with pair, whose first player creates the room and whose
// second joins it at random.
struct Player {
  std::unique_ptr<platform::Multiplayer> mp = platform::make_room_client();
  std::vector<Message> got;
  bool lost = false;
  void service() {
    mp->service();
    for (platform::MultiplayerEvent& e : mp->take_events()) {
      if (auto* m = std::get_if<Message>(&e))
        got.push_back(std::move(*m));
      else
        lost = true;
    }
  }
  std::size_t calls() const {
    std::size_t n = 0;
    for (const Message& m : got) n += std::holds_alternative<CallDelivered>(m);
    return n;
  }
};

// Services the players (and `also`) until `done`; false after `limit`.
bool pump_until(const std::vector<Player*>& players, const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(8), const std::function<void()>& also = {}) {
  // A limit of zero has already passed when the loop first looks at the clock, so nobody is
  // serviced and `done` is not asked; the 0 ms step of the driven path below relies on that.
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    for (Player* p : players) p->service();
    // Runs before `done`, so a condition on counters that `also` updates sees this round's events.
    if (also) also();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Reads the file word by word: a line "VmRSS: 5120 kB" gives 5120. The result is 0 when the file
// cannot be opened or has no such line.
std::size_t resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::size_t kb = 0;
      status >> kb;
      return kb;
    }
    // Skips the rest of a line that is not wanted, so the next word read is again a key at the
    // start of a line.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// Returns void because gtest's ASSERT macros need it; a failed one leaves this function, and the
// calling test runs on.
void pair(Player& a, Player& b, std::uint16_t port, const std::string& room) {
  ASSERT_TRUE(a.mp->connect("127.0.0.1", port, kApplicationVersion, "a"));
  ASSERT_TRUE(b.mp->connect("127.0.0.1", port, kApplicationVersion, "b"));
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return a.mp->connected() && b.mp->connected(); }));
  a.mp->create_room({room, {2, true, true}, {}});
  // The room has to exist before b asks for a random one, or b could find nothing to join.
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->in_room(); }));
  b.mp->join_random_room();
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.mp->in_room(); }));
}

TEST(RoomFlood, StrangersThatNeverGreetAreDroppedAndARealPlayerStillGetsIn) {
  constexpr std::size_t kStrangers = 700;
  // 700 strangers meet 600 slots on a single host, so they compete for the same places. They share
  // one address, so its allowance is set to 1000 to keep that limit out of the test.
  server_test::ServerProcess server({"--hosts", "1", "--max-peers", "600", "--per-address", "1000"});
  ASSERT_EQ(enet_initialize(), 0);
  ENetHost* host = enet_host_create(nullptr, kStrangers, kChannels, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = server.port();
  for (std::size_t i = 0; i < kStrangers; ++i) enet_host_connect(host, &address, kChannels, 0);
  std::size_t connected = 0, dropped = 0;
  const auto drain = [&] {
    ENetEvent e;
    // A timeout of 0 only polls, so the drain never holds up the player serviced in the same loop.
    while (enet_host_service(host, &e, 0) > 0) {
      connected += e.type == ENET_EVENT_TYPE_CONNECT;
      // ENet also reports a connection attempt that timed out as a disconnect, so dropped can run
      // past connected; the wait below therefore compares with >=.
      dropped += e.type == ENET_EVENT_TYPE_DISCONNECT;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  };
  // While the strangers hold every slot they may, a player greets in one of the kept ones.
  ASSERT_TRUE(pump_until(
      {}, [&] { return connected >= 500; }, std::chrono::seconds(8), drain))
      << connected;
  Player real;
  ASSERT_TRUE(real.mp->connect("127.0.0.1", server.port(), kApplicationVersion, "real"));
  // The strangers are drained during this wait too. Left unserviced they would stop answering the
  // server, and ENet could drop them for that instead of for not greeting.
  EXPECT_TRUE(pump_until(
      {&real}, [&] { return real.mp->connected(); }, std::chrono::seconds(5), drain))
      << "the slots kept for greeted players were taken";
  // Every stranger that got in is gone a few seconds later; the player stays.
  EXPECT_TRUE(pump_until(
      {&real}, [&] { return dropped >= connected && connected > 0; }, std::chrono::seconds(12), drain))
      << dropped << " of " << connected << " dropped";
  EXPECT_TRUE(real.mp->connected() && !real.lost);
  for (std::size_t i = 0; i < host->peerCount; ++i) enet_peer_reset(&host->peers[i]);
  enet_host_destroy(host);
  enet_deinitialize();
}

TEST(RoomFlood, ACallFlooderIsDisconnectedTheMemoryStaysBoundedAndAPairBesideItPlaysOn) {
  server_test::ServerProcess server;
  Player a, b, flooder, partner;
  // The honest pair comes first and fills its room of two, so partner's random join finds the
  // flooder's room.
  pair(a, b, server.port(), "honest");
  pair(flooder, partner, server.port(), "flood");
  const std::size_t before_kb = resident_kb(server.pid());
  // Card-sized calls as fast as the link takes them: some 50 MB if all were kept.
  const Bytes picture(16000, 0x5a);
  // 3000 calls of 16,000 bytes are 48,000,000 bytes, more than the 40 MB of growth allowed below,
  // so a server that kept them all would fail the memory check.
  for (int i = 0; i < 3000; ++i) flooder.mp->call(0, "setdataonjoin", {picture});
  // Starts at the earlier reading and only grows, so the unsigned subtraction below cannot wrap
  // when the server's memory shrinks.
  std::size_t peak_kb = before_kb;
  int honest_sent = 0;
  const bool cut_off = pump_until(
      {&a, &b, &flooder, &partner}, [&] { return flooder.lost || !flooder.mp->connected(); }, std::chrono::seconds(10),
      [&] {
        // Sampled every round, since a reading taken after the cut-off could miss the peak.
        peak_kb = std::max(peak_kb, resident_kb(server.pid()));
        // One honest call a round, numbered 0 to 19, mixes the pair's traffic with the flood. The
        // cut-off may come before the twentieth; the loop after the wait sends the rest.
        if (honest_sent < 20) a.mp->call(0, "nowready", {std::int32_t{honest_sent++}});
      });
  EXPECT_TRUE(cut_off) << "the flooder kept its connection";
  while (honest_sent < 20) a.mp->call(0, "nowready", {std::int32_t{honest_sent++}});
  EXPECT_LT(peak_kb - before_kb, 40u * 1024) << "the server's memory grew with the flood";
  EXPECT_TRUE(pump_until({&a, &b}, [&] { return b.calls() >= 20; })) << "the honest pair's calls stopped";
  EXPECT_TRUE(a.mp->connected() && b.mp->connected());
  std::printf("call flood: server resident memory %zu KB before, %zu KB at most during\n", before_kb, peak_kb);
}

}  // namespace

namespace {

Bytes car_record(float x, float z) { return car_state_record({x, 0.5f, z}); }

// Matches by name alone, whoever sent the call, and stays true once such a call has come.
bool got_finish(const Player& p) {
  for (const Message& m : p.got) {
    if (const auto* d = std::get_if<CallDelivered>(&m); d && d->call.name == "loadwinscene") return true;
  }
  return false;
}

// A finish announced without driving never reaches the other game; a car that
// drives to the line (carried over route 2's lines, each half no sooner than
// the fastest car could) has its finish relayed.
TEST(RoomFlood, AForgedFinishNeverReachesTheOtherGameAndADrivenOneDoes) {
  server_test::ServerProcess server;
  Player forger, driver;
  pair(forger, driver, server.port(), "race");
  // forger created the room in pair, so the choice of route is its to make; the path below crosses
  // the lines of this route.
  forger.mp->call(0, "setlevelpref", {std::int32_t{2}});
  forger.mp->create_object("car", {});
  driver.mp->create_object("car", {});
  // Both cars must be known to driver before going on: the search for its own car below reads
  // these same messages.
  ASSERT_TRUE(pump_until({&forger, &driver}, [&] {
    std::size_t n = 0;
    for (const Message& m : driver.got) n += std::holds_alternative<ObjectCreated>(m);
    return n == 2;
  }));
  forger.mp->call(0, "loadwinscene", {std::int32_t{0}});
  // A condition that is never true makes this a plain wait. That a call does not arrive can only
  // be judged after giving it time to.
  pump_until(
      {&forger, &driver}, [] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(got_finish(driver)) << "the forged finish was relayed";
  // The server hands out object numbers, so driver finds its car by the owner in the creation
  // messages.
  std::uint32_t car = 0;
  for (const Message& m : driver.got) {
    if (const auto* o = std::get_if<ObjectCreated>(&m); o && o->owner == driver.mp->room().your_number)
      car = o->object_id;
  }
  // The driver's car: the grid, halfway at 4.5 s, the finish 4.5 s later.
  const struct {
    // A line is crossed between two points 50 ms apart, one on each side: halfway from z 74.6 to
    // 62.6, the finish the other way from z 48 to 64.
    float x, z;
    int after_ms;
  } path[] = {{0, 70, 0}, {239.8f, 74.6f, 4500}, {240.1f, 62.6f, 50}, {0, 48, 4500}, {0, 64, 50}};
  for (const auto& p : path) {
    // The waits are real time, because send_state is given no time of its own; shortening them
    // would make the car too fast to be believed.
    pump_until(
        {&forger, &driver}, [] { return false; }, std::chrono::milliseconds(p.after_ms));
    driver.mp->send_state(car, car_record(p.x, p.z));
  }
  // ENet keeps order only within a channel, and states do not share the calls' channel. The pause
  // lets the last state arrive before the finish that depends on it.
  pump_until(
      {&forger, &driver}, [] { return false; }, std::chrono::milliseconds(100));
  driver.mp->call(0, "loadwinscene", {std::int32_t{1}});
  EXPECT_TRUE(pump_until({&forger, &driver}, [&] { return got_finish(forger); })) << "the driven finish was refused";
}

}  // namespace

namespace {

// A raw ENet client, as a hostile program would be: it greets, then sends a
// call the way only states travel, again and again.
TEST(RoomFlood, CallsOffTheirOwnChannelGetAPeerDisconnected) {
  server_test::ServerProcess server;
  ASSERT_EQ(enet_initialize(), 0);
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = server.port();
  ENetPeer* peer = enet_host_connect(host, &address, kChannels, 0);
  // Channel and reliability are the caller's choice here instead of following from the message
  // type, which is what lets the test send a call the wrong way. ENet copies the bytes into the
  // packet, so b may go at the end of the call.
  const auto send = [&](const Message& m, std::uint8_t channel, bool reliable) {
    const Bytes b = encode(m);
    enet_peer_send(peer, channel, enet_packet_create(b.data(), b.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
  };
  bool welcomed = false, dropped = false;
  const auto drain = [&] {
    ENetEvent e;
    while (enet_host_service(host, &e, 0) > 0) {
      // The greeting waits for this event because ENet refuses to send to a peer that is not
      // connected yet.
      if (e.type == ENET_EVENT_TYPE_CONNECT)
        send(Hello{std::string(kApplicationVersion), "raw"}, kReliableChannel, true);
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        const auto m = decode({e.packet->data, e.packet->dataLength});
        welcomed |= m && std::holds_alternative<Welcome>(*m);
        enet_packet_destroy(e.packet);
      }
      dropped |= e.type == ENET_EVENT_TYPE_DISCONNECT;
    }
  };
  ASSERT_TRUE(pump_until(
      {}, [&] { return welcomed; }, std::chrono::seconds(5), drain));
  send(CreateRoom{"raw", {2, true, true}, {}}, kReliableChannel, true);
  // The calls are well formed and follow a proper greeting and room request; only their channel
  // and reliability are wrong.
  for (int i = 0; i < 12; ++i) send(Call{0, "nowready", {std::int32_t{0}}}, kStateChannel, false);
  EXPECT_TRUE(pump_until(
      {}, [&] { return dropped; }, std::chrono::seconds(5), drain))
      << "a peer sending calls on the state channel kept its connection";
  enet_host_destroy(host);
  enet_deinitialize();
}

}  // namespace
