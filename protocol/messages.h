#pragma once
// The room protocol between the game and kerbside-server.
//
// A message is one ENet packet: a type byte (MessageType) and the fields of
// that type, read by the bounded readers of wire.h. decode() accepts a packet
// only when its type is known, it is no longer than that type's size limit,
// every field is within its bounds and no byte is left over; anything else is
// malformed (the server drops and counts it, and disconnects a peer that keeps
// sending them).
//
// Times are microseconds. "Server time" is the server's clock since it
// started; clients synchronise to it by pings (Ping / Pong).
// Player numbers count the players of one room in the order they joined, from
// 0 (the room's creator); a number is never given twice in a room.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/wire.h"

namespace protocol {

// The version a client gives in Hello (the game sends its app.version, whose
// default this is); a server refuses any other.
inline constexpr std::string_view kApplicationVersion = "1.1";

// ENet channels: calls and room traffic in order, state as it comes.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStateChannel = 1;
inline constexpr std::size_t kChannels = 2;

// How a message travels: states and pings (and their answers) unreliably on
// the state channel, everything else reliably on the reliable channel. A
// receiver takes a message only the way its kind travels.
struct Delivery {
  std::uint8_t channel = kReliableChannel;
  bool reliable = true;
  bool operator==(const Delivery&) const = default;
};

enum class MessageType : std::uint8_t {
  hello = 1,         // client: application version and nickname, first message
  welcome,           // server: accepted
  refused,           // server: not accepted (another version), then disconnect
  set_nickname,      // client
  join_lobby,        // client: also asks for the lobby figures again
  leave_lobby,       // client
  lobby_info,        // server: players online and rooms
  join_random_room,  // client
  join_failed,       // server: no open room, or the create failed
  create_room,       // client
  room_joined,       // server: the room, its players, then its buffered objects and calls
  player_entered,    // server
  player_left,       // server
  master_changed,    // server
  leave_room,        // client
  set_room_options,  // client: open, visible, maximum players
  create_object,     // client
  object_created,    // server
  object_removed,    // server
  call,              // client: a remote call to everyone in the room
  call_delivered,    // server: the call, stamped with its sender, in the server's order
  state,             // client: the state of an object the sender owns
  state_delivered,   // server: the state, stamped with its sender
  ping,              // client: its own send time
  pong,              // server: the client's time echoed and the server's time
};
inline constexpr std::uint8_t kFirstType = 1;
inline constexpr std::uint8_t kLastType = static_cast<std::uint8_t>(MessageType::pong);

// Bounds of the fields.
inline constexpr std::size_t kMaxVersion = 32;
inline constexpr std::size_t kMaxNickname = 32;
inline constexpr std::size_t kMaxText = 200;
inline constexpr std::size_t kMaxRoomName = 64;
inline constexpr std::size_t kMaxProperties = 8;
inline constexpr std::size_t kMaxPropertyKey = 32;
inline constexpr std::size_t kMaxPropertyValue = 64;
inline constexpr std::size_t kMaxRoomPlayers = 16;
inline constexpr std::size_t kMaxTemplateName = 64;
inline constexpr std::size_t kMaxCallName = 32;
inline constexpr std::size_t kMaxCallArgs = 12;
inline constexpr std::size_t kMaxStringArg = 128;
// A byte-array argument (a player card's picture); a call carries at most
// this many of its bytes in all.
inline constexpr std::size_t kMaxBytesArg = 16384;
inline constexpr std::size_t kMaxState = 256;

// One argument of a remote call.
using CallArg = std::variant<std::int32_t, float, bool, std::string, Bytes>;

struct Property {
  std::string key;
  std::string value;
  bool operator==(const Property&) const = default;
};

struct Hello {
  std::string version;
  std::string nickname;
  bool operator==(const Hello&) const = default;
};
struct Welcome {
  std::uint32_t client_id = 0;  // unique on this server
  std::uint64_t server_time = 0;
  bool operator==(const Welcome&) const = default;
};
struct Refused {
  std::string reason;  // shown to the player as it is
  bool operator==(const Refused&) const = default;
};
struct SetNickname {
  std::string nickname;
  bool operator==(const SetNickname&) const = default;
};
struct JoinLobby {
  bool operator==(const JoinLobby&) const = default;
};
struct LeaveLobby {
  bool operator==(const LeaveLobby&) const = default;
};
struct LobbyInfo {
  std::uint32_t players_online = 0;
  std::uint32_t rooms = 0;
  bool operator==(const LobbyInfo&) const = default;
};
struct JoinRandomRoom {
  bool operator==(const JoinRandomRoom&) const = default;
};
struct JoinFailed {
  std::string reason;
  bool operator==(const JoinFailed&) const = default;
};
struct RoomOptions {
  std::uint8_t max_players = 2;  // 1 to kMaxRoomPlayers
  bool open = true;              // others may join
  bool visible = true;           // found by a random join
  bool operator==(const RoomOptions&) const = default;
};
struct CreateRoom {
  std::string name;  // unique among the server's rooms
  RoomOptions options;
  std::vector<Property> properties;
  bool operator==(const CreateRoom&) const = default;
};
struct RoomPlayer {
  std::uint8_t number = 0;
  std::string nickname;
  bool operator==(const RoomPlayer&) const = default;
};
struct RoomJoined {
  std::string name;
  std::uint8_t your_number = 0;
  std::uint8_t master = 0;
  RoomOptions options;
  std::vector<Property> properties;
  std::vector<RoomPlayer> players;
  bool operator==(const RoomJoined&) const = default;
};
struct PlayerEntered {
  RoomPlayer player;
  bool operator==(const PlayerEntered&) const = default;
};
struct PlayerLeft {
  std::uint8_t number = 0;
  bool operator==(const PlayerLeft&) const = default;
};
struct MasterChanged {
  std::uint8_t master = 0;
  bool operator==(const MasterChanged&) const = default;
};
struct LeaveRoom {
  bool operator==(const LeaveRoom&) const = default;
};
struct SetRoomOptions {
  RoomOptions options;
  bool operator==(const SetRoomOptions&) const = default;
};
struct Pose {
  std::array<float, 3> position{};
  std::array<float, 4> rotation{0, 0, 0, 1};  // x, y, z, w
  bool operator==(const Pose&) const = default;
};
struct CreateObject {
  std::string template_name;
  Pose pose;
  bool operator==(const CreateObject&) const = default;
};
struct ObjectCreated {
  std::uint32_t object_id = 0;
  std::uint8_t owner = 0;
  std::string template_name;
  Pose pose;
  bool operator==(const ObjectCreated&) const = default;
};
struct ObjectRemoved {
  std::uint32_t object_id = 0;
  bool operator==(const ObjectRemoved&) const = default;
};
struct Call {
  std::uint32_t object_id = 0;  // 0: the room itself
  std::string name;
  std::vector<CallArg> args;
  bool operator==(const Call&) const = default;
};
struct CallDelivered {
  std::uint8_t sender = 0;  // stamped by the server, never taken from the caller
  std::uint64_t server_time = 0;
  Call call;
  bool operator==(const CallDelivered&) const = default;
};
struct State {
  std::uint32_t object_id = 0;
  std::uint64_t send_time = 0;  // the sender's view of the server clock
  Bytes data;
  bool operator==(const State&) const = default;
};
struct StateDelivered {
  std::uint8_t sender = 0;
  State state;
  bool operator==(const StateDelivered&) const = default;
};
struct Ping {
  std::uint32_t sequence = 0;
  std::uint64_t client_time = 0;
  bool operator==(const Ping&) const = default;
};
struct Pong {
  std::uint32_t sequence = 0;
  std::uint64_t client_time = 0;
  std::uint64_t server_time = 0;
  bool operator==(const Pong&) const = default;
};

// In MessageType order: the index of an alternative is its type byte - 1.
using Message =
    std::variant<Hello, Welcome, Refused, SetNickname, JoinLobby, LeaveLobby, LobbyInfo, JoinRandomRoom, JoinFailed,
                 CreateRoom, RoomJoined, PlayerEntered, PlayerLeft, MasterChanged, LeaveRoom, SetRoomOptions,
                 CreateObject, ObjectCreated, ObjectRemoved, Call, CallDelivered, State, StateDelivered, Ping, Pong>;

MessageType type_of(const Message& m);
std::string_view type_name(MessageType type);
// The largest packet of a type, type byte included.
std::size_t size_limit(MessageType type);
// Whether the server accepts this type from a client (the others are its own).
bool sent_by_client(MessageType type);
// The channel and reliability a message of this type travels with.
Delivery delivery_of(MessageType type);

// The packet of a message; a message whose fields are over their bounds
// encodes anyway and is refused by the receiver's decode().
Bytes encode(const Message& m);
// The message of a packet, or nothing when the packet is malformed.
std::optional<Message> decode(std::span<const std::uint8_t> packet);

}  // namespace protocol
