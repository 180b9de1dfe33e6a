#pragma once
// The room-based multiplayer service as the game sees it, and its client for
// kerbside-server.
//
// Everything runs on the caller's thread: service() sends what is due,
// receives, keeps the ping and the clock up to date and queues events, which
// take_events() hands over in the order they happened. Calls are never run
// when sent: the server delivers every call, the sender's own included, in
// its order (a CallDelivered event).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/messages.h"
#include "protocol/net_conditions.h"

namespace platform {

struct ServiceLost {
  std::string reason;  // "the server stopped answering", "disconnected"
};
// A server's message (Welcome, Refused, RoomJoined, CallDelivered, ...) or the
// loss of the connection.
using MultiplayerEvent = std::variant<protocol::Message, ServiceLost>;

class Multiplayer {
 public:
  virtual ~Multiplayer() = default;

  // Starts connecting; a Welcome or Refused event, or ServiceLost, follows.
  virtual bool connect(const std::string& host, std::uint16_t port, std::string_view version,
                       std::string_view nickname) = 0;
  virtual void disconnect() = 0;
  virtual bool connected() const = 0;  // welcomed and not lost since

  virtual void set_nickname(std::string_view nickname) = 0;
  virtual void join_lobby() = 0;
  virtual void leave_lobby() = 0;
  virtual void join_random_room() = 0;
  virtual void create_room(const protocol::CreateRoom& room) = 0;
  virtual void leave_room() = 0;
  virtual void set_room_options(const protocol::RoomOptions& options) = 0;
  virtual void create_object(std::string_view template_name, const protocol::Pose& pose) = 0;
  // To every player of the room, this one included, through the server.
  virtual void call(std::uint32_t object_id, std::string_view name, std::vector<protocol::CallArg> args) = 0;
  // Stamped with the server time now; for an object this player owns.
  virtual void send_state(std::uint32_t object_id, protocol::Bytes data) = 0;

  virtual void service() = 0;
  virtual std::vector<MultiplayerEvent> take_events() = 0;

  // Round trip in milliseconds by the client's own time-stamped pings
  // (the last few, smoothed); -1 before the first answer.
  virtual double ping_ms() const = 0;
  // The server's clock in microseconds, as near as the pings tell.
  virtual std::uint64_t server_time() const = 0;
  virtual std::uint32_t players_online() const = 0;
  // Rooms on the server, as the lobby last said.
  virtual std::uint32_t rooms_on_server() const = 0;

  // The room this player is in, as the server last said.
  virtual bool in_room() const = 0;
  virtual const protocol::RoomJoined& room() const = 0;  // players kept up to date
  virtual bool is_master() const = 0;

  // The simulator on what this client sends (none by default).
  virtual void set_conditions(const protocol::NetConditions& conditions) = 0;
  virtual const protocol::NetConditions& conditions() const = 0;
};

// The client for kerbside-server over ENet.
std::unique_ptr<Multiplayer> make_room_client();

// How often the client pings the server (and so resynchronises its clock).
inline constexpr double kPingInterval = 0.5;

}  // namespace platform
