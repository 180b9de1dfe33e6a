// A real kerbside-server of several ENet hosts on one port, on loopback:
// players that arrived on different hosts pair, race and get a result, in one
// order for both, and the limits hold over the hosts. The players are raw ENet
// clients, each on a socket of its own as every game is, so the test can tell
// which of them share a host (ENet numbers a host's peers from 0, lowest free
// first, and tells the client its number).
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/car_state.h"
#include "protocol/messages.h"
#include "protocol/race_calls.h"
#include "tests/server/server_process.h"

namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

class RawPlayer {
 public:
  explicit RawPlayer(std::uint16_t port, std::string nickname = "raw") : nickname_(std::move(nickname)) {
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, kChannels, 0);
  }
  ~RawPlayer() {
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
  }
  RawPlayer(const RawPlayer&) = delete;
  RawPlayer& operator=(const RawPlayer&) = delete;

  void service() {
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        connected_ = true;
        if (greets_) send(Hello{std::string(kApplicationVersion), nickname_});
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        if (auto m = decode({e.packet->data, e.packet->dataLength})) on_message(std::move(*m));
        enet_packet_destroy(e.packet);
      } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected_ = false;
        dropped_ = true;
      }
    }
  }
  void send(const Message& m) {
    const Bytes b = encode(m);
    const Delivery how = delivery_of(type_of(m));
    enet_peer_send(peer_, how.channel,
                   enet_packet_create(b.data(), b.size(), how.reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
  }
  void never_greet() { greets_ = false; }

  bool connected() const { return connected_; }
  bool dropped() const { return dropped_; }
  bool welcomed() const { return welcomed_; }
  bool in_room() const { return in_room_; }
  std::uint8_t number() const { return number_; }
  // This player's number among the peers of the server host it is on.
  std::uint16_t slot() const { return peer_->outgoingPeerID; }
  const std::vector<CallDelivered>& calls() const { return calls_; }
  std::size_t states() const { return states_; }
  std::uint32_t own_object() const { return own_object_; }
  std::size_t objects() const { return objects_; }
  bool got_call(std::string_view name, std::uint8_t from) const {
    for (const CallDelivered& d : calls_)
      if (d.call.name == name && d.sender == from) return true;
    return false;
  }

 private:
  void on_message(Message m) {
    if (std::holds_alternative<Welcome>(m)) welcomed_ = true;
    if (auto* j = std::get_if<RoomJoined>(&m)) {
      in_room_ = true;
      number_ = j->your_number;
    }
    if (auto* o = std::get_if<ObjectCreated>(&m)) {
      ++objects_;
      if (o->owner == number_) own_object_ = o->object_id;
    }
    if (std::holds_alternative<StateDelivered>(m)) ++states_;
    if (auto* d = std::get_if<CallDelivered>(&m)) calls_.push_back(std::move(*d));
  }

  std::string nickname_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool greets_ = true, connected_ = false, dropped_ = false, welcomed_ = false, in_room_ = false;
  std::uint8_t number_ = 0;
  std::uint32_t own_object_ = 0;
  std::size_t objects_ = 0, states_ = 0;
  std::vector<CallDelivered> calls_;
};

using Players = std::vector<RawPlayer*>;

bool pump_until(const Players& players, const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(8)) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    for (RawPlayer* p : players) p->service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void pump_for(const Players& players, std::chrono::milliseconds time) {
  pump_until(
      players, [] { return false; }, time);
}

struct Enet {
  Enet() { enet_initialize(); }
  ~Enet() { enet_deinitialize(); }
};

// `first`, the server's first player, holds number 0 on its host; a newcomer
// that is number 0 too is on another host. Connects players until one is
// (each lands on a host the kernel picks by its port), and keeps the others
// connected in `crowd`.
std::unique_ptr<RawPlayer> on_another_host(std::uint16_t port, RawPlayer& first,
                                           std::vector<std::unique_ptr<RawPlayer>>& crowd) {
  for (int tries = 0; tries < 40; ++tries) {
    auto p = std::make_unique<RawPlayer>(port, "b");
    if (!pump_until({&first, p.get()}, [&] { return p->welcomed(); })) return nullptr;
    if (p->slot() == 0) return p;
    crowd.push_back(std::move(p));
  }
  return nullptr;
}

Bytes car_record(float x, float z) { return car_state_record({x, 0.5f, z}); }

TEST(RoomHosts, TwoPlayersOnDifferentHostsPairRaceInOneOrderAndGetAResult) {
  server_test::ServerProcess server({"--hosts", "2"});
  Enet enet;
  RawPlayer a(server.port(), "a");
  ASSERT_TRUE(pump_until({&a}, [&] { return a.welcomed(); }));
  ASSERT_EQ(a.slot(), 0) << "the first player takes its host's first slot";
  std::vector<std::unique_ptr<RawPlayer>> crowd;
  std::unique_ptr<RawPlayer> b_owner = on_another_host(server.port(), a, crowd);
  ASSERT_NE(b_owner, nullptr) << "no player reached the second host";
  RawPlayer& b = *b_owner;
  Players both = {&a, &b};
  for (auto& p : crowd) both.push_back(p.get());

  a.send(CreateRoom{"across", {2, true, true}, {{"path", "2"}}});
  ASSERT_TRUE(pump_until(both, [&] { return a.in_room(); }));
  b.send(JoinRandomRoom{});
  ASSERT_TRUE(pump_until(both, [&] { return b.in_room(); })) << "the room was not found from the other host";
  a.send(Call{0, std::string(kRouteCall), {std::int32_t{2}}});
  a.send(CreateObject{"car", {}});
  b.send(CreateObject{"car", {}});
  ASSERT_TRUE(pump_until(both, [&] { return a.objects() == 2 && b.objects() == 2; }));
  b.send(Call{0, std::string(kRaceStartCall), {}});

  // Calls from both hosts at once reach both players in the server's one order.
  for (std::int32_t i = 0; i < 40; ++i) {
    a.send(Call{0, "nowready", {i}});
    b.send(Call{0, "nowready", {i}});
  }
  ASSERT_TRUE(pump_until(both, [&] { return a.calls().size() == b.calls().size() && a.calls().size() >= 82; }));
  for (std::size_t i = 0; i < a.calls().size(); ++i) {
    EXPECT_EQ(a.calls()[i].sender, b.calls()[i].sender) << "call " << i;
    EXPECT_EQ(a.calls()[i].call.args, b.calls()[i].call.args) << "call " << i;
  }

  // A finish without driving is refused whichever host it came through.
  a.send(Call{0, std::string(kFinishCall), {std::int32_t{0}}});
  pump_for(both, std::chrono::milliseconds(300));
  EXPECT_FALSE(b.got_call(kFinishCall, a.number())) << "a forged finish crossed the hosts";

  // b drives route 2: from the grid, over the halfway line at 4.5 s, over the finish 4.5 s later.
  const struct {
    float x, z;
    int after_ms;
  } path[] = {{0, 70, 0}, {239.8f, 74.6f, 4500}, {240.1f, 62.6f, 50}, {0, 48, 4500}, {0, 64, 50}};
  for (const auto& p : path) {
    pump_for(both, std::chrono::milliseconds(p.after_ms));
    b.send(State{b.own_object(), 0, car_record(p.x, p.z)});
  }
  pump_for(both, std::chrono::milliseconds(100));
  EXPECT_EQ(a.states(), std::size(path)) << "every state crossed to the other host";
  b.send(Call{0, std::string(kFinishCall), {std::int32_t{1}}});
  EXPECT_TRUE(pump_until(both, [&] { return a.got_call(kFinishCall, b.number()); })) << "the driven finish was refused";
  EXPECT_TRUE(b.got_call(kFinishCall, b.number())) << "the finisher hears its own finish too";
  EXPECT_TRUE(a.connected() && b.connected());
}

TEST(RoomHosts, OneAddressHoldsItsShareOverAllTheHosts) {
  server_test::ServerProcess server({"--hosts", "4", "--per-address", "3"});
  Enet enet;
  std::vector<std::unique_ptr<RawPlayer>> players;
  Players all;
  for (int i = 0; i < 10; ++i) {
    players.push_back(std::make_unique<RawPlayer>(server.port()));
    all.push_back(players.back().get());
  }
  const auto welcomed = [&] {
    std::size_t n = 0;
    for (RawPlayer* p : all) n += p->welcomed() && p->connected();
    return n;
  };
  ASSERT_TRUE(pump_until(all, [&] { return welcomed() == 3; }));
  pump_for(all, std::chrono::milliseconds(500));
  EXPECT_EQ(welcomed(), 3u) << "the hosts counted the address each on its own";
  std::size_t refused = 0;
  for (RawPlayer* p : all) refused += p->dropped() && !p->welcomed();
  EXPECT_EQ(refused, 7u);
}

// Strangers from many sockets land on every host; none of the hosts fills, so
// a real player gets in wherever it lands, and every stranger is gone in time.
TEST(RoomHosts, AStrangerFloodFillsNoHostAndARealPlayerGetsIn) {
  constexpr int kSockets = 30, kPerSocket = 25;  // 750 strangers on 3 hosts of 150 stranger slots
  server_test::ServerProcess server({"--hosts", "3", "--max-peers", "200", "--per-address", "10000"});
  Enet enet;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = server.port();
  std::vector<ENetHost*> sockets;
  for (int i = 0; i < kSockets; ++i) {
    sockets.push_back(enet_host_create(nullptr, kPerSocket, kChannels, 0, 0));
    for (int j = 0; j < kPerSocket; ++j) enet_host_connect(sockets.back(), &address, kChannels, 0);
  }
  std::size_t connected = 0, dropped = 0;
  const auto drain = [&] {
    for (ENetHost* h : sockets) {
      ENetEvent e;
      while (enet_host_service(h, &e, 0) > 0) {
        connected += e.type == ENET_EVENT_TYPE_CONNECT;
        dropped += e.type == ENET_EVENT_TYPE_DISCONNECT;
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
      }
    }
  };
  const auto pump = [&](const Players& players, const std::function<bool()>& done, std::chrono::seconds limit) {
    return pump_until(
        players,
        [&] {
          drain();
          return done();
        },
        limit);
  };
  ASSERT_TRUE(pump(
      {}, [&] { return connected >= 400; }, std::chrono::seconds(8)))
      << connected;
  RawPlayer real(server.port(), "real");
  EXPECT_TRUE(pump(
      {&real}, [&] { return real.welcomed(); }, std::chrono::seconds(5)))
      << "a host's slots kept for greeted players were taken";
  // Strangers still connecting while the suite loads the machine are dropped
  // 5 s after they connect, so the wait runs well past the last of them.
  EXPECT_TRUE(pump(
      {&real}, [&] { return dropped >= connected; }, std::chrono::seconds(25)))
      << dropped << " of " << connected << " dropped";
  EXPECT_TRUE(real.connected());
  for (ENetHost* h : sockets) {
    for (std::size_t i = 0; i < h->peerCount; ++i) enet_peer_reset(&h->peers[i]);
    enet_host_destroy(h);
  }
}

}  // namespace

namespace {

// Sockets that share a port take in any newcomer that asks to share it too:
// a second server on a port that a server of several hosts holds is refused,
// as it is by a server of one, and does not get part of the players.
TEST(RoomHosts, ASecondServerOnThePortIsRefused) {
  server_test::ServerProcess first({"--hosts", "3"});
  const std::string port = std::to_string(first.port());
  for (const char* hosts : {"3", "1"}) {
    EXPECT_THROW(server_test::ServerProcess({"--port", port, "--hosts", hosts}), std::runtime_error)
        << "a server of " << hosts << " host(s) listened on the taken port";
  }
  server_test::ServerProcess single({"--hosts", "1"});
  EXPECT_THROW(server_test::ServerProcess({"--port", std::to_string(single.port()), "--hosts", "4"}),
               std::runtime_error)
      << "a server of 4 hosts listened on a port a server of one holds";
}

}  // namespace
