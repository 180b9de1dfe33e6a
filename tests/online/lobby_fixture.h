#pragma once
// The online lobby against a real kerbside-server on loopback: the lobby scene
// built in a World of its own (the other scenes empty, so a scene change shows
// as the active build index), a fresh in-memory profile, and a second player
// driven by hand through its own client, so a test can join, create, leave and
// send calls (honest ones or forged ones) as the other player would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/config.h"
#include "engine/app/current_config.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/online/net_master.h"
#include "game/online/player_data.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "platform/multiplayer.h"
#include "platform/platform_config.h"
#include "tests/server/server_process.h"

namespace online_test {

// The room client with its ping pinned: the rooms are real, the ping is the
// test's (ENet on loopback answers in well under a millisecond).
class PinnedPing final : public platform::Multiplayer {
 public:
  explicit PinnedPing(double ping) : real_(platform::make_room_client()), ping_(ping) {}
  void set_ping(double ms) { ping_ = ms; }
  // While held, what the server delivers waits here, as a packet still on its
  // way does; released, it arrives in order.
  void hold_arrivals(bool held) { held_ = held; }
  bool holds_call(std::string_view name) const {
    for (const auto& e : waiting_) {
      const auto* m = std::get_if<protocol::Message>(&e);
      const auto* d = m ? std::get_if<protocol::CallDelivered>(m) : nullptr;
      if (d && d->call.name == name) return true;
    }
    return false;
  }
  bool connect(const std::string& h, std::uint16_t p, std::string_view v, std::string_view n) override {
    return real_->connect(h, p, v, n);
  }
  void disconnect() override { real_->disconnect(); }
  bool connected() const override { return real_->connected(); }
  void set_nickname(std::string_view n) override { real_->set_nickname(n); }
  void join_lobby() override { real_->join_lobby(); }
  void leave_lobby() override { real_->leave_lobby(); }
  void join_random_room() override { real_->join_random_room(); }
  void create_room(const protocol::CreateRoom& r) override { real_->create_room(r); }
  void leave_room() override { real_->leave_room(); }
  void set_room_options(const protocol::RoomOptions& o) override { real_->set_room_options(o); }
  void create_object(std::string_view t, const protocol::Pose& p) override { real_->create_object(t, p); }
  void call(std::uint32_t id, std::string_view name, std::vector<protocol::CallArg> args) override {
    real_->call(id, name, std::move(args));
  }
  void send_state(std::uint32_t id, protocol::Bytes d) override { real_->send_state(id, std::move(d)); }
  void service() override { real_->service(); }
  std::vector<platform::MultiplayerEvent> take_events() override {
    for (auto& e : real_->take_events()) waiting_.push_back(std::move(e));
    if (held_) return {};
    return std::exchange(waiting_, {});
  }
  double ping_ms() const override { return ping_; }
  std::uint64_t server_time() const override { return real_->server_time(); }
  std::uint32_t players_online() const override { return real_->players_online(); }
  std::uint32_t rooms_on_server() const override { return real_->rooms_on_server(); }
  bool in_room() const override { return real_->in_room(); }
  const protocol::RoomJoined& room() const override { return real_->room(); }
  bool is_master() const override { return real_->is_master(); }
  void set_conditions(const protocol::NetConditions& c) override { real_->set_conditions(c); }
  const protocol::NetConditions& conditions() const override { return real_->conditions(); }

 private:
  std::unique_ptr<platform::Multiplayer> real_;
  double ping_ = 0;
  bool held_ = false;
  std::vector<platform::MultiplayerEvent> waiting_;
};

// The other player: a bare client the test drives.
struct Peer {
  std::unique_ptr<platform::Multiplayer> client = platform::make_room_client();
  std::vector<protocol::Message> seen;  // everything the server sent, in order
  ~Peer() { client->disconnect(); }

  void service() {
    client->service();
    for (auto& e : client->take_events()) {
      if (auto* m = std::get_if<protocol::Message>(&e)) seen.push_back(std::move(*m));
    }
  }
  std::vector<protocol::CallDelivered> calls(std::string_view name) const {
    std::vector<protocol::CallDelivered> out;
    for (const auto& m : seen) {
      if (const auto* d = std::get_if<protocol::CallDelivered>(&m); d && d->call.name == name) out.push_back(*d);
    }
    return out;
  }
  template <class T>
  bool has() const {
    for (const auto& m : seen) {
      if (std::holds_alternative<T>(m)) return true;
    }
    return false;
  }
};

// The other player's card, claiming `slot`'s player number.
inline game::online::PlayerCard robin_card(std::int32_t slot) {
  game::online::PlayerCard c;
  c.i = slot;
  c.playername = "Robin";
  c.xp = "5000";  // level 10
  c.name = "France";
  c.code = "FR";
  c.wonstreak = "4";
  c.car = 9;
  c.totalplayed = 31;
  c.xplevel = 10;
  c.rank = "Expert";
  c.lisc = "Gold";
  return c;
}
class Lobby : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30;

  Lobby() : schema_(make_schema()), config_(schema_) {
    game::reset_session();
    eng::set_current_prefs(&store);
    config_.set_int(platform::kPortKey, server().port());
    config_.set_string(platform::kReachableKey, "true");
    eng::set_current_config(&config_);
    store.set_string(pref_keys::avatar_name, "Sam");
    store.set_int(pref_keys::cash, 3000);
    store.set_int(pref_keys::xp, 1800);
    store.set_int(pref_keys::xplevel, 6);
    store.set_string(pref_keys::rank, "Pro");
    store.set_string(pref_keys::liscence, "Silver");
    auto pinned = std::make_unique<PinnedPing>(20);
    ping = pinned.get();
    game::online::set_room_client(std::move(pinned));
    game::register_templates(world);
    for (int i = 0; i < game::kSceneCount; ++i) world.set_scene(i, [](eng::World&) {});
    game::set_scene(world, game::BuildIndex::online_lobby, game::build_online_lobby_scene);
    world.load_scene_now(game::index_of(game::BuildIndex::online_lobby));
  }
  ~Lobby() override {
    game::online::set_room_client(nullptr);
    eng::set_current_config(nullptr);
    eng::set_current_prefs(nullptr);
    game::reset_session();
  }

  static eng::ConfigSchema make_schema() {
    eng::ConfigSchema s;
    platform::add_platform_config(s);
    s.add_string("app.version", std::string(protocol::kApplicationVersion), "version", {});
    return s;
  }

  // Runs frames of game time, the other player's client serviced between them
  // and the network given real time to answer.
  void run(double seconds) {
    for (double t = 0; t < seconds && !left_lobby(); t += kFrame) frame();
  }
  void frame() {
    world.tick(kFrame);
    peer.service();
    usleep(1000);
  }
  // Runs until `done` or `seconds` of game time have passed; whether it was done.
  bool run_until(const std::function<bool()>& done, double seconds = 10) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  bool left_lobby() const { return !game::is_active_scene(world, game::BuildIndex::online_lobby); }
  double now() const { return world.time().time; }

  game::Net_Master& lobby() { return *game::Net_Master::instance; }
  game::PlayerData& cards() { return *game::PlayerData::instance; }
  bool active(std::string_view path) const {
    const eng::GameObject* o = world.find(path);
    return o && o->active_in_hierarchy();
  }
  // Clicks a control as a player's pointer would; false when it did not react.
  bool press(std::string_view path) {
    eng::GameObject* o = world.find(path);
    eng::Button* b = o && o->active_in_hierarchy() ? o->get<eng::Button>() : nullptr;
    return b && b->press();
  }
  // Connected and on the stake panel.
  void reach_the_stakes() {
    ASSERT_TRUE(run_until([&] { return active("Canvas/main/typeroom"); }, 10)) << "the stake panel never showed";
  }
  void connect_peer(const std::string& nickname = "Robin") {
    peer.client->connect("127.0.0.1", server().port(), protocol::kApplicationVersion, nickname);
    ASSERT_TRUE(run_until([&] { return peer.client->connected(); }, 10));
  }
  // The peer takes the seat in this game's open room.
  void peer_joins() {
    connect_peer();
    peer.client->join_random_room();
    ASSERT_TRUE(run_until([&] { return peer.client->in_room(); }));
  }
  // The peer sends its card, honest unless told otherwise.
  void send_peer_card(std::int32_t claimed) { peer.client->call(0, "setdataonjoin", robin_card(claimed).to_args()); }

  // One server for the whole binary, started when the first test needs it.
  static server_test::ServerProcess& server() {
    // The lobby's clock runs many times faster than the server's here, so its
    // once-a-second calls come many times a real second.
    static server_test::ServerProcess s({"--call-rate-scale", "50"});
    return s;
  }
  eng::ConfigSchema schema_;
  eng::Config config_;
  eng::PrefStore store;
  eng::World world;
  PinnedPing* ping = nullptr;
  Peer peer;
};

}  // namespace online_test
