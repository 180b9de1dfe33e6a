// The room service end to end: real kerbside-server processes on loopback and
// the game's client, every wait bounded.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/multiplayer.h"
#include "tests/server/server_process.h"

namespace {

using namespace protocol;
using platform::MultiplayerEvent;
using Clock = std::chrono::steady_clock;

// Plays whole client sessions against a live server process. A test connects one or more players,
// asks for something through a player's client, then calls pump_until, which services the clients
// it is given, files what arrives into got and lost, and stops once a condition holds. Nothing
// reaches got or lost outside pump_until, so a player left out of a call records nothing during
// it. The two raw ENet tests and the last test run their own event loops instead, because they
// need a peer, a crowd or server arguments that the fixture does not offer.
struct Player {
  std::unique_ptr<platform::Multiplayer> mp = platform::make_room_client();
  // Messages pile up here for the player's whole life and are not cleared between waits. A test
  // expecting a second message of one type must therefore count, as in all<JoinFailed>().size() ==
  // 2, since has() is already true.
  std::vector<Message> got;
  std::vector<std::string> lost;

  // Copies out the messages of type T in arrival order. The result is a temporary, so keep it by
  // value if it is needed beyond one expression, and wait for a message before indexing [0].
  template <typename T>
  std::vector<T> all() const {
    std::vector<T> out;
    for (const Message& m : got)
      if (const auto* t = std::get_if<T>(&m)) out.push_back(*t);
    return out;
  }
  template <typename T>
  bool has() const {
    return !all<T>().empty();
  }
};

// googletest builds a new fixture for each test, so each starts with its own server and no rooms,
// and tests can reuse room names. Players are locals of the test body and go before the server is
// stopped.
class RoomService : public ::testing::Test {
 protected:
  server_test::ServerProcess server;

  // Services every player until `done` holds; false after five seconds.
  bool pump_until(std::vector<Player*> players, const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      for (Player* p : players) {
        p->mp->service();
        for (MultiplayerEvent& e : p->mp->take_events()) {
          // An event is either a Message or a ServiceLost. A third alternative would make the
          // std::get below throw std::bad_variant_access.
          if (auto* m = std::get_if<Message>(&e))
            p->got.push_back(std::move(*m));
          else
            p->lost.push_back(std::get<platform::ServiceLost>(e).reason);
        }
      }
      // Checked after every listed player has been serviced, so a condition spanning two players
      // sees the same round of both.
      if (done()) return true;
      // Gives the processor to the server process instead of spinning, at the cost of about a
      // millisecond per round.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // A failed ASSERT leaves only this helper: the test is marked failed, but its body runs on after
  // the call.
  void connect(Player& p, const std::string& name, std::string_view version = kApplicationVersion) {
    ASSERT_TRUE(p.mp->connect("127.0.0.1", server.port(), version, name));
    ASSERT_TRUE(pump_until({&p}, [&] { return p.mp->connected(); })) << name << " was not welcomed";
  }

  // The creator makes a room of two, the joiner joins it at random.
  void pair(Player& creator, Player& joiner) {
    connect(creator, "creator");
    connect(joiner, "joiner");
    // The options are the player limit, open, then visible. The room must exist before the joiner
    // asks, because a random join with no room to find is answered with JoinFailed.
    creator.mp->create_room(CreateRoom{"darvo1234", {2, true, true}, {{"path", "0"}}});
    ASSERT_TRUE(pump_until({&creator}, [&] { return creator.mp->in_room(); }));
    joiner.mp->join_random_room();
    // The two clients learn of the join separately, so both views are awaited; otherwise the
    // creator could still list one player when the test starts.
    ASSERT_TRUE(pump_until({&creator, &joiner},
                           [&] { return joiner.mp->in_room() && creator.mp->room().players.size() == 2; }));
  }
};

TEST_F(RoomService, TwoPlayersPairInARandomRoomWithTheCreatorAsMaster) {
  Player a, b;
  connect(a, "creator");
  a.mp->join_lobby();
  ASSERT_TRUE(pump_until({&a}, [&] { return a.has<LobbyInfo>(); }));
  EXPECT_EQ(a.mp->players_online(), 1u);

  a.mp->join_random_room();
  ASSERT_TRUE(pump_until({&a}, [&] { return a.has<JoinFailed>(); })) << "no room yet, so the random join fails";
  a.mp->create_room(CreateRoom{"darvo1234", {2, true, true}, {{"path", "0"}}});
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->in_room(); }));

  connect(b, "joiner");
  b.mp->join_random_room();
  // PlayerEntered is awaited as well because the check below reads element 0 of that list.
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.mp->in_room() && a.has<PlayerEntered>(); }));
  EXPECT_EQ(b.mp->room().name, "darvo1234");
  EXPECT_EQ(b.mp->room().properties, (std::vector<Property>{{"path", "0"}}));
  // Numbers are handed out in order of entry, creator 0 and joiner 1. Other tests rely on them as
  // the sender of calls and the owner of objects.
  EXPECT_EQ(a.mp->room().your_number, 0);
  EXPECT_EQ(b.mp->room().your_number, 1);
  EXPECT_TRUE(a.mp->is_master());
  EXPECT_FALSE(b.mp->is_master());
  EXPECT_EQ(a.all<PlayerEntered>()[0].player, (RoomPlayer{1, "joiner"}));

  // A third player finds the room full.
  Player c;
  connect(c, "third");
  c.mp->join_random_room();
  ASSERT_TRUE(pump_until({&c}, [&] { return c.has<JoinFailed>(); }));
}

TEST_F(RoomService, AClosedOrInvisibleRoomIsNotFound) {
  Player a, b;
  connect(a, "creator");
  // Open but invisible here, closed but visible further down: either flag alone must keep a random
  // join out.
  a.mp->create_room(CreateRoom{"hidden", {2, true, false}, {}});
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->in_room(); }));
  connect(b, "joiner");
  b.mp->join_random_room();
  ASSERT_TRUE(pump_until({&b}, [&] { return b.has<JoinFailed>(); }));
  a.mp->set_room_options({2, false, true});  // visible but closed
  b.mp->join_random_room();
  // Needs a count of two, since the first refusal is still in got. Player a is pumped too, so that
  // its new options go out.
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.all<JoinFailed>().size() == 2; }));
  EXPECT_FALSE(b.mp->in_room());
}

// Both players call at once, many times: both see every call, their own too,
// in one order, stamped with the true sender; a late joiner gets the buffer.
TEST_F(RoomService, CallsReachEveryoneInTheServersOrderWithTheirSender) {
  Player a, b;
  pair(a, b);
  for (int i = 0; i < 20; ++i) {
    // The last argument repeats the caller's own room number, 0 for a and 1 for b, which lets the
    // loop below compare it with the sender the server stamped.
    a.mp->call(0, "setcars", {std::int32_t{i}, std::int32_t{0}});
    b.mp->call(0, "setcars", {std::int32_t{i}, std::int32_t{1}});
  }
  // 20 rounds of one call from each player make 40, and each player must receive all 40 because
  // callers get their own calls back.
  ASSERT_TRUE(
      pump_until({&a, &b}, [&] { return a.all<CallDelivered>().size() == 40 && b.all<CallDelivered>().size() == 40; }));
  const auto seen_a = a.all<CallDelivered>();
  const auto seen_b = b.all<CallDelivered>();
  EXPECT_EQ(seen_a, seen_b) << "the two players saw the calls in different orders";
  std::uint64_t last = 0;
  for (const CallDelivered& d : seen_a) {
    EXPECT_EQ(d.sender, std::get<std::int32_t>(d.call.args[1])) << "a call carried the wrong sender";
    // Equal stamps are allowed, as two calls may be handled at the same instant; a stamp lower
    // than the previous one is not.
    EXPECT_GE(d.server_time, last);
    last = d.server_time;
  }
}

TEST_F(RoomService, ALateJoinerGetsTheBufferedCallsAndObjects) {
  Player a, b;
  connect(a, "creator");
  a.mp->create_room(CreateRoom{"room", {2, true, true}, {}});
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->in_room(); }));
  a.mp->create_object("car_sports", Pose{{1, 2, 3}, {0, 0, 0, 1}});
  a.mp->call(0, "setlevelpref", {std::int32_t{3}});
  // Seeing its own call and object come back proves the server has handled both before b connects,
  // so b can only get them from what the room kept.
  ASSERT_TRUE(pump_until({&a}, [&] { return a.has<CallDelivered>() && a.has<ObjectCreated>(); }));
  connect(b, "joiner");
  b.mp->join_random_room();
  ASSERT_TRUE(pump_until({&b}, [&] { return b.has<CallDelivered>() && b.has<ObjectCreated>(); }));
  // The room's first object has id 1, and its owner is still the creator, number 0, not the player
  // it was replayed to.
  EXPECT_EQ(b.all<ObjectCreated>()[0], (ObjectCreated{1, 0, "car_sports", Pose{{1, 2, 3}, {0, 0, 0, 1}}}));
  EXPECT_EQ(b.all<CallDelivered>()[0].call.name, "setlevelpref");
}

TEST_F(RoomService, TheMasterLeavingHandsTheRoomToTheOtherAndRemovesItsObjects) {
  Player a, b;
  pair(a, b);
  a.mp->create_object("car_a", {});
  b.mp->create_object("car_b", {});
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.all<ObjectCreated>().size() == 2; }));
  // The two create requests race, so either car may be listed first. The owner decides: if element
  // 0 is not player 0's, element 1 is.
  const std::uint32_t car_a =
      b.all<ObjectCreated>()[0].owner == 0 ? b.all<ObjectCreated>()[0].object_id : b.all<ObjectCreated>()[1].object_id;
  a.mp->leave_room();
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.mp->is_master() && b.has<ObjectRemoved>(); }));
  EXPECT_EQ(b.all<ObjectRemoved>(), (std::vector<ObjectRemoved>{{car_a}})) << "only the leaver's car goes";
  EXPECT_EQ(b.all<PlayerLeft>(), (std::vector<PlayerLeft>{{0}}));
  EXPECT_EQ(b.mp->room().players.size(), 1u);
}

TEST_F(RoomService, APlayerWhoDropsOutIsRemovedLikeOneWhoLeaves) {
  Player a, b;
  pair(a, b);
  b.mp->create_object("car_b", {});
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return a.has<ObjectCreated>(); }));
  b.mp->disconnect();
  // Only a is pumped from here on, so it must learn of the departure from the server. b was not
  // the master, so a keeps that role.
  ASSERT_TRUE(pump_until({&a}, [&] { return a.has<ObjectRemoved>() && a.has<PlayerLeft>(); }));
  EXPECT_TRUE(a.mp->is_master());
}

// State goes to the other player with its sender, and never for an object
// the sender does not own.
TEST_F(RoomService, StateOfAnotherPlayersObjectIsRefused) {
  Player a, b;
  pair(a, b);
  a.mp->create_object("car_a", {});
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.has<ObjectCreated>(); }));
  const std::uint32_t car_a = b.all<ObjectCreated>()[0].object_id;
  // These go out before the owner's own state, so if the server let them through they would have
  // the best chance of showing up.
  for (int i = 0; i < 10; ++i) b.mp->send_state(car_a, Bytes{0xbb});  // b claims a's car
  a.mp->send_state(car_a, Bytes{0xaa});
  ASSERT_TRUE(pump_until({&a, &b}, [&] { return b.has<StateDelivered>(); }));
  // An absence cannot be waited for, so the condition is never true and the full 200 ms pass,
  // giving a wrongly forwarded state time to arrive. The false result is expected and ignored.
  pump_until(
      {&a, &b}, [] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(a.has<StateDelivered>()) << "the server passed on state for a car its sender does not own";
  const StateDelivered d = b.all<StateDelivered>()[0];
  EXPECT_EQ(d.sender, 0);
  EXPECT_EQ(d.state.data, Bytes{0xaa});
  // Times are in microseconds. Each client keeps its own idea of the server's clock, so a's stamp
  // may run up to 50 ms ahead of b's reading.
  EXPECT_LE(d.state.send_time, b.mp->server_time() + 50'000);
}

TEST_F(RoomService, AnotherVersionIsRefusedWithAMessage) {
  Player old;
  // Calls the client directly because the connect helper would fail the test when no welcome
  // comes. True here means only that the attempt began; the refusal arrives later as a message.
  ASSERT_TRUE(old.mp->connect("127.0.0.1", server.port(), "0.0.9", "old"));
  ASSERT_TRUE(pump_until({&old}, [&] { return !old.lost.empty(); }));
  ASSERT_TRUE(old.has<Refused>());
  EXPECT_NE(old.all<Refused>()[0].reason.find("0.0.9"), std::string::npos);
  EXPECT_NE(old.all<Refused>()[0].reason.find(kApplicationVersion), std::string::npos);
  EXPECT_FALSE(old.mp->connected());
  EXPECT_EQ(old.lost[0], "refused by the server");
}

TEST_F(RoomService, ARoomNameIsTakenOnceAndAPlayerIsInOneRoomAtATime) {
  Player a, b;
  connect(a, "a");
  connect(b, "b");
  a.mp->create_room(CreateRoom{"darvo1", {2, true, true}, {}});
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->in_room(); }));
  b.mp->create_room(CreateRoom{"darvo1", {2, true, true}, {}});
  ASSERT_TRUE(pump_until({&b}, [&] { return b.has<JoinFailed>(); }));
  EXPECT_NE(b.all<JoinFailed>()[0].reason.find("darvo1"), std::string::npos);
  // The name is free, but a is already in darvo1, so the request must fail and leave that
  // membership untouched.
  a.mp->create_room(CreateRoom{"darvo2", {2, true, true}, {}});
  ASSERT_TRUE(pump_until({&a}, [&] { return a.has<JoinFailed>(); }));
  EXPECT_EQ(a.mp->room().name, "darvo1");
}

TEST_F(RoomService, TheClockAndPingComeFromTheClientsOwnPings) {
  Player a;
  connect(a, "a");
  // The ping reads negative until a first measurement is in.
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->ping_ms() >= 0; }));
  EXPECT_LT(a.mp->ping_ms(), 50.0) << "loopback";
  const std::uint64_t t0 = a.mp->server_time();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::uint64_t t1 = a.mp->server_time();
  // 100 ms is 100,000 microseconds, with 30 ms of slack for a late wake-up. No service() call runs
  // in between, so the clock must advance without new packets.
  EXPECT_NEAR(static_cast<double>(t1 - t0), 100'000.0, 30'000.0);
}

// A raw ENet peer sending garbage is disconnected after the limit, and the
// server goes on serving the others.
TEST_F(RoomService, APeerThatKeepsSendingMalformedPacketsIsDisconnected) {
  ASSERT_EQ(enet_initialize(), 0);
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = server.port();
  ENetPeer* peer = enet_host_connect(host, &address, kChannels, 0);
  ENetEvent e;
  bool up = false, down = false;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  int sent = 0;
  // Sends at most one junk packet per pass, starting once connected and stopping at 100, so the
  // server's limit has to be reached within that number.
  while (!down && Clock::now() < deadline) {
    while (enet_host_service(host, &e, 5) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) up = true;
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) down = true;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
    if (up && !down && sent < 100) {
      const std::uint8_t junk[] = {0xff, 1, 2, 3};
      // ENet copies junk into the packet and takes the packet over when the send is accepted.
      // Reliable delivery makes sure that a lost one is sent again.
      enet_peer_send(peer, 0, enet_packet_create(junk, sizeof junk, ENET_PACKET_FLAG_RELIABLE));
      ++sent;
    }
  }
  enet_host_destroy(host);
  enet_deinitialize();
  // ENet also reports DISCONNECT for an attempt that never connected, so down alone would not show
  // that the server dropped a live peer.
  EXPECT_TRUE(up);
  EXPECT_TRUE(down) << "still connected after " << sent << " malformed packets";

  Player a;
  connect(a, "after");
}

// The server shows ENet only the slots near those in use, so a crowd arriving
// at once must still all get in (some on their connect's resend), and once
// they have gone a newcomer still finds a slot.
TEST_F(RoomService, APlayersCrowdConnectingAtOnceAllGetInAndLaterOnesToo) {
  constexpr std::size_t kCrowd = 500;
  // All from loopback: a server that lets one address hold the whole crowd.
  server_test::ServerProcess crowded({"--per-address", "1000"});
  ASSERT_EQ(enet_initialize(), 0);
  ENetHost* host = enet_host_create(nullptr, kCrowd, kChannels, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = crowded.port();
  // This only queues the attempts; the packets leave in enet_host_service, so the whole crowd
  // arrives in one burst.
  for (std::size_t i = 0; i < kCrowd; ++i) enet_host_connect(host, &address, kChannels, 0);
  std::size_t connected = 0, dropped = 0;
  ENetEvent e;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  // Each attempt ends in a connect or a disconnect event, so 499 connected and 1 timed out also
  // ends the loop, without using up the 20 seconds.
  while (connected + dropped < kCrowd && Clock::now() < deadline) {
    while (enet_host_service(host, &e, 5) > 0) {
      connected += e.type == ENET_EVENT_TYPE_CONNECT;
      dropped += e.type == ENET_EVENT_TYPE_DISCONNECT;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  }
  EXPECT_EQ(connected, kCrowd);
  EXPECT_EQ(dropped, 0u);
  // Tells the server at once, without awaiting a reply. Destroying the host alone sends no notice,
  // and the server would hold the slots until its peers timed out.
  for (std::size_t i = 0; i < host->peerCount; ++i) enet_peer_disconnect_now(&host->peers[i], 0);
  enet_host_destroy(host);
  enet_deinitialize();

  Player late;
  // The connect helper always uses the fixture's server, so the crowded one has to be addressed by
  // hand.
  ASSERT_TRUE(late.mp->connect("127.0.0.1", crowded.port(), kApplicationVersion, "late"));
  EXPECT_TRUE(pump_until({&late}, [&] { return late.mp->connected(); })) << "the crowd left no slot";
}

TEST_F(RoomService, SimulatedLatencyShowsInThePing) {
  Player a;
  // Set before connecting so that the very first ping is already delayed; the wait below stops at
  // the first measurement.
  a.mp->set_conditions({100, 0, 0});
  connect(a, "slow");
  ASSERT_TRUE(pump_until({&a}, [&] { return a.mp->ping_ms() >= 0; }));
  EXPECT_GE(a.mp->ping_ms(), 95.0);
  EXPECT_LT(a.mp->ping_ms(), 300.0);
}

// A plain TEST, since the fixture would start a second server without the --simulate argument.
TEST(RoomServerProcess, SimulatesConditionsOnWhatItSends) {
  server_test::ServerProcess slow({"--simulate", "latency=150ms"});
  auto mp = platform::make_room_client();
  ASSERT_TRUE(mp->connect("127.0.0.1", slow.port(), kApplicationVersion, "p"));
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (mp->ping_ms() < 0 && Clock::now() < deadline) {
    mp->service();
    mp->take_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Also catches a timeout, because the ping is then still negative. The 5 ms below the simulated
  // 150 allow for timer rounding.
  EXPECT_GE(mp->ping_ms(), 145.0);
}

}  // namespace
