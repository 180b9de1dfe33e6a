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
//   kMalformedLimit of them is disconnected. So is a packet that came on
//   another channel, or with another reliability, than its kind travels with.
// - Only a room's creator sets its options; once the race call went out the
//   room takes nobody new, whatever its options say.
// - The server is the witness of every finish: it keeps a short trail of each
//   car from the states it relays (on the route of the creator's route call),
//   and relays a player's finish call only when that player's newest car
//   crossed the route's halfway line and then its finish line, the race's way,
//   each no sooner than a car at kMaxCarSpeed could (route_lines.h). Any other
//   finish is dropped, counted and logged; the race goes on.
//
// What one peer can take of the server is bounded (ServerLimits): a peer that
// has not greeted within greeting_timeout_us is dropped; no address holds more
// than per_address connections, over all the server's hosts; on each host,
// peers that have not greeted hold at most max_peers - reserved_slots slots
// (past that the oldest of them on that host makes way for a newcomer), so a
// stranger flood never fills a host; a peer that sends calls faster than its rate allows is
// disconnected; the calls a room buffers for later joiners are capped in bytes
// per room (the oldest go first) and for the whole server (a call over it is
// relayed but not kept). Each kind of refusal is logged with its count on its
// 1st, 10th, 100th... occurrence, so a flood writes a few lines, not one a packet.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/messages.h"

namespace server {

using PeerId = std::uint32_t;

inline constexpr int kMalformedLimit = 10;
inline constexpr std::size_t kMaxBufferedCalls = 1000;
inline constexpr std::size_t kMaxObjectsPerRoom = 256;
inline constexpr std::size_t kMaxRooms = 100000;

struct ServerLimits {
  std::size_t max_peers = 4000;                   // slots of one host (one ENet host holds at most 4095)
  std::size_t reserved_slots = 64;                // of max_peers, only for greeted players
  std::size_t per_address = 32;                   // connections from one address
  std::uint64_t greeting_timeout_us = 5'000'000;  // a crowd connecting at once may take a few resends
  // A token bucket per peer: calls a second and how many may come at once,
  // and the same for their bytes. A game sends a few calls a second, its card
  // (up to 16 KB) once a second; the bursts leave room for a backlog a slow
  // link delivers at once.
  double calls_per_second = 30, call_burst = 100;
  double call_bytes_per_second = 96 * 1024, call_byte_burst = 640 * 1024;
  std::size_t room_buffered_bytes = 256 * 1024;
  std::size_t server_buffered_bytes = 64 * 1024 * 1024;
};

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
  std::uint64_t wrong_channel = 0;          // packets on another channel or reliability than their kind's
  std::uint64_t refused_options = 0;        // room options from a player who did not create the room
  std::uint64_t dropped_ungreeted = 0;      // peers that did not greet in time
  std::uint64_t refused_connections = 0;    // over the address's share or the slots left to strangers
  std::uint64_t disconnected_for_rate = 0;  // peers that called faster than allowed
  std::uint64_t unbuffered_calls = 0;       // relayed but not kept: the server's buffer was full
  std::uint64_t refused_finishes = 0;       // finishes of a car the server did not see drive to the line
  std::size_t buffered_bytes = 0;           // of calls kept for later joiners, now
};

// What a room can be in. A room is found by a random join only when waiting
// and visible; joined by nobody when full or closed; removed when empty.
enum class RoomState { waiting, full, closed, empty };
enum class RoomEvent { player_joined, player_left, options_changed };
std::string_view room_state_name(RoomState s);

class RoomServer {
 public:
  // `clock` gives the server time in microseconds.
  RoomServer(std::string application_version, std::function<std::uint64_t()> clock, std::uint32_t seed = 1,
             ServerLimits limits = {});
  ~RoomServer();

  // A new connection from an IPv4 address to the transport's host `host`
  // (whose max_peers slots it takes one of); false when it is refused (the
  // transport drops it at once, and the service forgets it).
  bool connected(PeerId peer, std::uint32_t address = 0, std::size_t host = 0);
  void disconnected(PeerId peer);
  // A packet as it came: on `how`, or, without it, the way its kind travels.
  void received(PeerId peer, std::span<const std::uint8_t> packet,
                std::optional<protocol::Delivery> how = std::nullopt);
  // The same with the packet already decoded (nullopt: it did not decode), so
  // a transport can decode outside the lock it holds the service under.
  void received(PeerId peer, std::optional<protocol::Message> message, std::optional<protocol::Delivery> how);
  // Drops the peers whose time to greet ran out; cheap, called every service.
  void expire();
  // Where the log lines go (standard error unless set).
  void set_log(std::function<void(const std::string&)> log) { log_ = std::move(log); }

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
  bool within_rate(Client& c, std::size_t bytes);
  struct Host;
  void drop_stranger(Client& c, std::uint64_t& counter, std::string_view why);
  bool drop_oldest_stranger(Host& host);
  void buffer(Room& room, protocol::CallDelivered d, std::size_t bytes);
  void forget_buffered(Room& room, std::size_t bytes);
  void counted(std::uint64_t& counter, std::string_view what);
  void note_route(Client& c, const protocol::Call& m);
  bool witnessed_finish(const Client& c) const;

  void send(PeerId peer, const protocol::Message& m, bool reliable = true);
  void send_room(const Room& room, const protocol::Message& m, PeerId except = 0, bool reliable = true);

  std::string version_;
  std::function<std::uint64_t()> clock_;
  ServerLimits limits_;
  std::function<void(const std::string&)> log_;
  // The strangers of one transport host, whose slots they share.
  struct Host {
    std::deque<std::pair<std::uint64_t, PeerId>> greeting_deadlines;  // in connecting order
    std::size_t ungreeted = 0;
  };
  std::vector<Host> hosts_;
  std::map<std::uint32_t, std::size_t> per_address_;
  std::mt19937 random_;
  std::unordered_map<PeerId, Client> clients_;  // a reference to a client stays good as others come
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::vector<Outgoing> outgoing_;
  std::vector<PeerId> disconnects_;
  ServerStats stats_;
  std::uint32_t next_client_id_ = 1;
};

}  // namespace server
