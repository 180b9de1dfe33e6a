#pragma once
// A room service without a server: one player's client in a room of two,
// whose deliveries the test writes in the server's order. Calls this player
// sends are recorded and come back only when the test delivers them (as the
// server would, stamped with this player's number), so a test decides exactly
// what reaches the game and when.
#include <string>
#include <utility>
#include <vector>

#include "platform/multiplayer.h"

namespace test {

class FakeRoom final : public platform::Multiplayer {
 public:
  // This player's server number; the master is player 0.
  explicit FakeRoom(std::uint8_t me, std::uint8_t master = 0) {
    room_.your_number = me;
    room_.master = master;
    room_.players = {{0, "creator"}, {1, "joiner"}};
  }

  std::vector<protocol::Call> sent;
  std::vector<protocol::CreateObject> objects;
  std::vector<protocol::State> states;

  // The server delivers a call from `sender`.
  void deliver(std::uint8_t sender, std::string name, std::vector<protocol::CallArg> args = {}) {
    events_.emplace_back(
        protocol::Message{protocol::CallDelivered{sender, now_, {0, std::move(name), std::move(args)}}});
  }
  // The server delivers this player's own sent call number i.
  void echo(std::size_t i) {
    events_.emplace_back(protocol::Message{protocol::CallDelivered{room_.your_number, now_, sent.at(i)}});
  }
  void deliver_event(protocol::Message m) { events_.emplace_back(std::move(m)); }
  void opponent_leaves() {
    std::erase_if(room_.players, [&](const protocol::RoomPlayer& p) { return p.number != room_.your_number; });
  }
  // The service clock, microseconds.
  void set_server_time(std::uint64_t t) { now_ = t; }
  bool sent_call(std::string_view name) const {
    for (const auto& c : sent)
      if (c.name == name) return true;
    return false;
  }

  bool connect(const std::string&, std::uint16_t, std::string_view, std::string_view) override { return true; }
  void disconnect() override {
    connected_ = false;
    in_room_ = false;
  }
  bool connected() const override { return connected_; }
  void set_nickname(std::string_view) override {}
  void join_lobby() override {}
  void leave_lobby() override {}
  void join_random_room() override {}
  void create_room(const protocol::CreateRoom&) override {}
  void leave_room() override { in_room_ = false; }
  void set_room_options(const protocol::RoomOptions&) override {}
  void create_object(std::string_view t, const protocol::Pose& pose) override {
    objects.push_back({std::string(t), pose});
  }
  void call(std::uint32_t object_id, std::string_view name, std::vector<protocol::CallArg> args) override {
    sent.push_back({object_id, std::string(name), std::move(args)});
  }
  void send_state(std::uint32_t object_id, protocol::Bytes data) override {
    states.push_back({object_id, now_, std::move(data)});
  }
  void service() override {}
  std::vector<platform::MultiplayerEvent> take_events() override { return std::exchange(events_, {}); }
  double ping_ms() const override { return 20; }
  std::uint64_t server_time() const override { return now_; }
  std::uint32_t players_online() const override { return 2; }
  std::uint32_t rooms_on_server() const override { return 1; }
  bool in_room() const override { return in_room_; }
  const protocol::RoomJoined& room() const override { return room_; }
  bool is_master() const override { return in_room_ && room_.master == room_.your_number; }
  void set_conditions(const protocol::NetConditions& c) override { conditions_ = c; }
  const protocol::NetConditions& conditions() const override { return conditions_; }

 private:
  protocol::RoomJoined room_;
  bool connected_ = true;
  bool in_room_ = true;
  std::uint64_t now_ = 1'000'000;
  std::vector<platform::MultiplayerEvent> events_;
  protocol::NetConditions conditions_;
};

}  // namespace test
