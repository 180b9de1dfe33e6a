// The game's connection to the room service: a server started inside the game
// when nothing answers on this machine, and the harness's network simulator
// commands acting on what really goes over loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/room_server_here.h"
#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "platform/net_script_commands.h"
#include "platform/platform_config.h"
#include "platform/room_service.h"
#include "tests/server/server_process.h"
#include "tests/support/expected_errors.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using protocol::Message;

// A UDP socket on a free loopback port: a program that holds the port and
// never answers while it lives.
class SilentSocket {
 public:
  SilentSocket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    // The address was bound with port 0, which lets the system pick a free one; getsockname reads
    // back which.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentSocket() { close(fd_); }
  // A copy would close the same descriptor a second time.
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  int fd_;
  std::uint16_t port_ = 0;
};

// A UDP port nobody listens on (a moment ago).
std::uint16_t free_udp_port() { return SilentSocket().port(); }

// One player: a client with the messages and the loss reasons it has received so far. Both lists
// only grow, so a test sees the whole run in order.
struct Game {
  AutoServerClient client;
  std::vector<Message> got;
  std::vector<std::string> lost;

  explicit Game(LocalServerStarter starter) : client(make_room_client(), std::move(starter)) {}
  // An event is either a Message or a ServiceLost; std::get would throw on anything else.
  void pump() {
    client.service();
    for (MultiplayerEvent& e : client.take_events()) {
      if (auto* m = std::get_if<Message>(&e))
        got.push_back(std::move(*m));
      else
        lost.push_back(std::get<ServiceLost>(e).reason);
    }
  }
};

// Pumps the games in turn on the calling thread and checks the condition after each round. Games
// left out of the list are not serviced by it; with an empty list the condition itself has to do
// the servicing. Returns false once the limit has passed.
bool pump_until(const std::vector<Game*>& games, const std::function<bool()>& done,
                std::chrono::milliseconds limit = 5s) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    for (Game* g : games) g->pump();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

class ServingFromTheGame : public ::testing::Test {
 protected:
  // The game's own starter, as the application installs it.
  static LocalServerStarter starter() {
    kerbside::allow_serving_from_this_game();
    return local_server_starter();
  }
};

TEST_F(ServingFromTheGame, AFreePortIsServedAfterASecondAndASecondGameFindsThatServer) {
  // The probing socket is closed again before this returns, so the game's own server can bind the
  // port.
  const std::uint16_t port = free_udp_port();
  Game first(starter()), second(starter());
  const auto start = Clock::now();
  ASSERT_TRUE(first.client.connect("127.0.0.1", port, protocol::kApplicationVersion, "first"));
  ASSERT_TRUE(pump_until({&first}, [&] { return first.client.connected(); })) << "the first game was not welcomed";
  const auto waited = Clock::now() - start;
  // The bounds sit around the one second wait: 900 ms leaves room for timer slack, 3 s for
  // starting the server and the handshake.
  EXPECT_GE(waited, 900ms) << "it waited for an answer before serving";
  EXPECT_LT(waited, 3s);
  ASSERT_NE(first.client.local_server(), nullptr);
  EXPECT_EQ(first.client.local_server()->port(), port);

  // The other spelling of the loopback address must lead to the same server.
  ASSERT_TRUE(second.client.connect("localhost", port, protocol::kApplicationVersion, "second"));
  ASSERT_TRUE(pump_until({&first, &second}, [&] { return second.client.connected(); }));
  EXPECT_EQ(second.client.local_server(), nullptr) << "the first game's server answered the second";

  first.client.create_room({"darvo1", {2, true, true}, {}});
  ASSERT_TRUE(pump_until({&first}, [&] { return first.client.in_room(); }));
  second.client.join_random_room();
  ASSERT_TRUE(pump_until({&first, &second}, [&] { return first.client.room().players.size() == 2; }))
      << "the two games pair in one room";
  EXPECT_TRUE(first.lost.empty());
  EXPECT_TRUE(second.lost.empty());
}

TEST_F(ServingFromTheGame, WhenTheServingGameEndsTheOtherHearsItAtOnce) {
  const std::uint16_t port = free_udp_port();
  // Held by pointer so that the test can end this game while the second one is still running.
  auto first = std::make_unique<Game>(starter());
  Game second(starter());
  ASSERT_TRUE(first->client.connect("127.0.0.1", port, protocol::kApplicationVersion, "first"));
  ASSERT_TRUE(pump_until({first.get()}, [&] { return first->client.connected(); }));
  ASSERT_TRUE(second.client.connect("127.0.0.1", port, protocol::kApplicationVersion, "second"));
  ASSERT_TRUE(pump_until({first.get(), &second}, [&] { return second.client.connected(); }));
  // Destroys the first game's client and with it the server it had started; from here only the
  // second game is pumped.
  first.reset();
  const auto closed = Clock::now();
  // The 4 s limit is below ENet's shortest time-out, so a connection that merely timed out cannot
  // satisfy this wait.
  ASSERT_TRUE(pump_until(
      {&second}, [&] { return !second.lost.empty(); }, 4s));
  EXPECT_LT(Clock::now() - closed, 3s) << "told, not left to ENet's time-out (5 s at least)";
  EXPECT_EQ(second.lost.front(), "disconnected by the server");
}

TEST_F(ServingFromTheGame, AServedPortIsUsedAndNothingIsStarted) {
  server_test::ServerProcess server;
  Game game(starter());
  ASSERT_TRUE(game.client.connect("127.0.0.1", server.port(), protocol::kApplicationVersion, "player"));
  // 900 ms is shorter than the wait before a game serves by itself, so a connection made in that
  // time can only come from the server already running.
  ASSERT_TRUE(pump_until(
      {&game}, [&] { return game.client.connected(); }, 900ms))
      << "the running server answered within the second";
  EXPECT_EQ(game.client.local_server(), nullptr);
}

TEST_F(ServingFromTheGame, APortHeldByAnotherProgramEndsTheConnectionNamingTheAddress) {
  // Holds the port without answering: the client hears nothing, tries to serve, and then finds the
  // port taken.
  SilentSocket other;
  Game game(starter());
  kb_test::expect_logged_errors();  // the refused port is reported
  // The count covers the whole process, so the test compares the difference and not the total.
  const int errors = eng::log::error_count();
  // connect succeeds even here; the failure arrives later as a ServiceLost event, which pump puts
  // into lost.
  ASSERT_TRUE(game.client.connect("127.0.0.1", other.port(), protocol::kApplicationVersion, "player"));
  ASSERT_TRUE(pump_until(
      {&game}, [&] { return !game.lost.empty(); }, 5s));
  const std::string& why = game.lost.front();
  EXPECT_NE(why.find("127.0.0.1:" + std::to_string(other.port())), std::string::npos) << why;
  EXPECT_NE(why.find("cannot listen"), std::string::npos) << why;
  EXPECT_EQ(game.client.local_server(), nullptr);
  EXPECT_FALSE(game.client.connected());
  EXPECT_EQ(eng::log::error_count(), errors + 1) << "one error line says so";
}

struct NoServingCase {
  std::string name;
  std::string host;
  bool may_serve;
};

// Built on the serving fixture so that the game does have a working starter. If no server appears,
// the host or the setting prevented it and not a missing starter.
class NeverServes : public ServingFromTheGame, public ::testing::WithParamInterface<NoServingCase> {};

TEST_P(NeverServes, WhenNothingAnswers) {
  Game game(starter());
  game.client.set_may_serve(GetParam().may_serve);
  ASSERT_TRUE(game.client.connect(GetParam().host, free_udp_port(), protocol::kApplicationVersion, "player"));
  // The condition is never true, so this runs for the full 1500 ms, past the second after which a
  // game would otherwise start serving. The result is false by design and is ignored.
  pump_until(
      {&game}, [] { return false; }, 1500ms);
  EXPECT_EQ(game.client.local_server(), nullptr);
  EXPECT_FALSE(game.client.connected());
}

INSTANTIATE_TEST_SUITE_P(Cases, NeverServes,
                         ::testing::Values(NoServingCase{"another_machine", "192.0.2.1", true},
                                           NoServingCase{"external_setting", "127.0.0.1", false}),
                         [](const auto& info) { return info.param.name; });

struct MachineCase {
  std::string name;
  std::string host;
  bool local;
};

class ThisMachine : public ::testing::TestWithParam<MachineCase> {};

TEST_P(ThisMachine, IsLoopbackOrAnAddressOfAnInterface) {
  EXPECT_EQ(is_this_machine(GetParam().host), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ThisMachine,
                         ::testing::Values(MachineCase{"localhost", "localhost", true},
                                           MachineCase{"loopback", "127.0.0.1", true},
                                           MachineCase{"other_loopback", "127.1.2.3", true},
                                           MachineCase{"documentation_net", "192.0.2.1", false},
                                           MachineCase{"name", "example.com", false}, MachineCase{"empty", "", false},
                                           MachineCase{"ipv4_with_junk", "127.0.0.1x", false}),
                         [](const auto& info) { return info.param.name; });

// --- the simulator commands ------------------------------------------------------

class NetCommands : public ::testing::Test {
 protected:
  // server_ is the first member declared, so it is constructed before this body asks for its port.
  // The config has to be installed before a test opens the room service, which takes no address of
  // its own.
  NetCommands() {
    add_platform_config(schema_);
    config_.emplace(schema_);
    eng::set_current_config(&*config_);
    config_->set_int(kPortKey, server_.port());
    config_->set_string(kServerKey, "external");
  }
  ~NetCommands() override {
    // The room service belongs to the process and not to the fixture, so it is closed here, while
    // the config is still installed and server_ has not yet been destroyed.
    close_room_service();
    eng::set_current_config(nullptr);
  }

  // Runs one command as a script would. An empty result means that the command was accepted; a
  // filled one is a refusal that says what was expected.
  static eng::ScriptResult run(std::vector<std::string> words) {
    eng::ScriptContext ctx;
    ctx.words = std::move(words);
    return room_net_command(ctx);
  }

  // The process's connection in a room; `other` in the same room.
  void pair(Game& other) {
    ASSERT_TRUE(connect_room_service(protocol::kApplicationVersion, "scripted"));
    Multiplayer& mp = room_service();
    // The process's own connection is not a Game, so the list is empty and the condition services
    // the connection itself.
    ASSERT_TRUE(pump_until({}, [&] {
      service_room_service();
      return mp.connected();
    }));
    mp.create_room({"scripted1", {2, true, true}, {}});
    ASSERT_TRUE(other.client.connect("127.0.0.1", server_.port(), protocol::kApplicationVersion, "other"));
    ASSERT_TRUE(pump_until({&other}, [&] {
      service_room_service();
      // Asked again on each round until it is in a room, because an early request can reach the
      // server before the scripted room exists.
      if (other.client.connected() && !other.client.in_room()) other.client.join_random_room();
      // Both sides must agree: the host sees two players and the other game knows that it is in
      // the room.
      return mp.room().players.size() == 2 && other.client.in_room();
    }));
  }

  server_test::ServerProcess server_;
  eng::ConfigSchema schema_;
  std::optional<eng::Config> config_;
};

TEST_F(NetCommands, LatencyDelaysWhatTheGameSendsByThatMuch) {
  // With no starter this game can only use the server that is already running.
  Game other(nullptr);
  pair(other);
  Multiplayer& mp = room_service();
  auto call_round_trip = [&] {
    // Throws away events from pairing or an earlier round, so that an old CallDelivered cannot
    // stop the clock too soon.
    mp.take_events();
    const auto start = Clock::now();
    // The call is delivered back to its own sender, so a delay on outgoing traffic shows in the
    // measured round trip.
    mp.call(0, "timing", {});
    bool back = false;
    pump_until({}, [&] {
      service_room_service();
      for (const MultiplayerEvent& e : mp.take_events()) {
        const auto* m = std::get_if<Message>(&e);
        // take_events has already emptied the queue, so the result is kept across the loop: a
        // later event must not undo a match.
        back = back || (m && std::holds_alternative<protocol::CallDelivered>(*m));
      }
      return back;
    });
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  // Loopback answers in well under the simulated delay, however busy the machine.
  EXPECT_LT(call_round_trip(), 150);
  ASSERT_FALSE(run({"net", "latency", "150"}));
  EXPECT_EQ(config_->get_string(kSimulateKey), "latency=150ms jitter=0ms loss=0%");
  const double slowed = call_round_trip();
  // The delay is a hard lower bound. The upper one is loose, leaving 850 ms for a busy machine.
  EXPECT_GE(slowed, 150);
  EXPECT_LT(slowed, 1000);
  ASSERT_FALSE(run({"net", "latency", "0"}));
  EXPECT_LT(call_round_trip(), 150) << "latency 0 takes the delay away again";
}

TEST_F(NetCommands, LossDropsThatShareOfTheStateTheOtherGameGets) {
  Game other(nullptr);
  pair(other);
  Multiplayer& mp = room_service();
  mp.create_object("car", {});
  std::optional<std::uint32_t> object;
  // The object's id is not returned by create_object; it comes back in the ObjectCreated event,
  // and the states below need it.
  ASSERT_TRUE(pump_until({&other}, [&] {
    service_room_service();
    for (const MultiplayerEvent& e : mp.take_events())
      if (const auto* m = std::get_if<Message>(&e))
        if (const auto* c = std::get_if<protocol::ObjectCreated>(m)) object = c->object_id;
    return object.has_value();
  }));
  ASSERT_FALSE(run({"net", "loss", "50"}));
  ASSERT_FALSE(run({"net", "latency", "5"}));
  EXPECT_EQ(config_->get_string(kSimulateKey), "latency=5ms jitter=0ms loss=50%") << "each command keeps the other";
  constexpr int kSent = 400;
  for (int i = 0; i < kSent; ++i) {
    service_room_service();
    // A lost state is expected to stay lost. If states were sent again until they arrived, all 400
    // would be delivered and the upper bound below would fail.
    mp.send_state(*object, protocol::Bytes{1, 2, 3});
    other.pump();
    std::this_thread::sleep_for(1ms);
  }
  // Keeps both sides running for another 500 ms, so that states still held back by the simulated
  // latency arrive before the count.
  pump_until(
      {&other},
      [&] {
        service_room_service();
        return false;
      },
      500ms);
  int delivered = 0;
  for (const Message& m : other.got) delivered += std::holds_alternative<protocol::StateDelivered>(m);
  // Half of 400 is 200, and the bounds are 140 and 260. With independent losses the standard
  // deviation is 10, so chance alone would have to be six deviations out to fail this.
  EXPECT_GT(delivered, kSent * 35 / 100);
  EXPECT_LT(delivered, kSent * 65 / 100);
}

struct BadNetCase {
  std::string name;
  std::vector<std::string> words;
};

// Uses the fixture's config and server but never calls pair: bad words are refused without a
// connection.
class BadNetCommand : public NetCommands, public ::testing::WithParamInterface<BadNetCase> {};

TEST_P(BadNetCommand, IsRefusedAndChangesNothing) {
  const eng::ScriptResult r = run(GetParam().words);
  // Must stop here on an empty result, since the next line reads through it.
  ASSERT_TRUE(r);
  EXPECT_NE(r->expected.find("net"), std::string::npos) << r->expected;
  EXPECT_EQ(config_->get_string(kSimulateKey), "");
}

// Covers values out of range on either side, a word in place of a number, too few and too many
// words, and an unknown command.
INSTANTIATE_TEST_SUITE_P(Words, BadNetCommand,
                         ::testing::Values(BadNetCase{"negative_latency", {"net", "latency", "-5"}},
                                           BadNetCase{"loss_over_100", {"net", "loss", "101"}},
                                           BadNetCase{"loss_not_a_number", {"net", "loss", "half"}},
                                           BadNetCase{"latency_without_value", {"net", "latency"}},
                                           BadNetCase{"latency_extra_word", {"net", "latency", "5", "ms"}},
                                           BadNetCase{"unknown", {"net", "teleport"}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
