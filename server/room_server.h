#pragma once
// The room service without its transport: peers connect, send packets and go
// away; the service answers with packets to send and peers to disconnect.
// enet_host.h carries them over ENet; tests and the fuzz target call it
// directly.
//
// Rules it keeps:
// - A peer's first message is Hello with the service's application version;
//   another version is refused with a message and the peer disconnected.
// - Rooms are independent. A room's players get numbers in the order they
//   joined, from 0; its master is its earliest remaining player.
// - Calls go to every player of the room, the sender included, in the order
//   the service received them, stamped with the sender's number and the
//   server time, and are buffered for players who join later. State goes to
//   the other players, stamped too, and only for an object the sender owns.
// - A player's objects and buffered calls go when the player leaves.
// - A malformed packet is dropped and counted; a peer that sends
//   kMalformedLimit of them is disconnected.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace server {

using PeerId = std::uint32_t;

inline constexpr int kMalformedLimit = 10;
inline constexpr std::size_t kMaxBufferedCalls = 1000;
inline constexpr std::size_t kMaxObjectsPerRoom = 256;
inline constexpr std::size_t kMaxRooms = 100000;

struct Outgoing {
  PeerId peer = 0;
  protocol::Bytes data;
  bool reliable = true;
};

struct ServerStats {
  std::uint64_t malformed = 0;      // packets dropped as malformed
  std::uint64_t refused_state = 0;  // state for an object the sender does not own
  std::uint64_t refused_calls = 0;  // calls outside a room or on an unknown object
  std::uint64_t refused_versions = 0;
  std::uint64_t disconnected_for_malformed = 0;
  std::uint64_t calls = 0;
  std::uint64_t states = 0;
};

// What a room can be in. A room is found by a random join only when waiting
// and visible; joined by nobody when full or closed; removed when empty.
enum class RoomState { waiting, full, closed, empty };
enum class RoomEvent { player_joined, player_left, options_changed };
std::string_view room_state_name(RoomState s);

class RoomServer {
 public:
  // `clock` gives the server time in microseconds.
  RoomServer(std::string application_version, std::function<std::uint64_t()> clock, std::uint32_t seed = 1);
  ~RoomServer();

  void connected(PeerId peer);
  void disconnected(PeerId peer);
  void received(PeerId peer, std::span<const std::uint8_t> packet);

  std::vector<Outgoing> take_outgoing();
  // Peers the service wants gone (refused, or flooding malformed packets);
  // their last packets are in take_outgoing() before this.
  std::vector<PeerId> take_disconnects();

  const ServerStats& stats() const { return stats_; }
  std::size_t players_online() const;
  std::size_t room_count() const;
  // The state of a room by name; empty when there is no such room.
  RoomState room_state(const std::string& name) const;

 private:
  struct Client;
  struct Room;

  void handle(Client& c, protocol::Message& m);
  void hello(Client& c, const protocol::Hello& m);
  void lobby_info(Client& c);
  void join_random(Client& c);
  void create_room(Client& c, protocol::CreateRoom& m);
  void enter(Client& c, Room& room);
  void leave_room(Client& c);
  void set_options(Client& c, const protocol::SetRoomOptions& m);
  void create_object(Client& c, const protocol::CreateObject& m);
  void call(Client& c, protocol::Call& m);
  void state(Client& c, protocol::State& m);
  void malformed(PeerId peer);
  void change(Room& room, RoomEvent e);

  void send(PeerId peer, const protocol::Message& m, bool reliable = true);
  void send_room(const Room& room, const protocol::Message& m, PeerId except = 0, bool reliable = true);

  std::string version_;
  std::function<std::uint64_t()> clock_;
  std::mt19937 random_;
  std::map<PeerId, Client> clients_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::vector<Outgoing> outgoing_;
  std::vector<PeerId> disconnects_;
  ServerStats stats_;
  std::uint32_t next_client_id_ = 1;
};

}  // namespace server
