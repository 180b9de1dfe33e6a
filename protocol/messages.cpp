/*
 * Turns messages into packets and back: a type byte, then the fields in a fixed order. Each
 * message body has a put and a get overload that must name the same fields in the same order,
 * since nothing in the packet labels them. encode() picks the put through std::visit; decode()
 * checks the type and size against a table, then picks the get by the type's number. A get reports
 * bad input by failing the Reader and carries on, and read_as() decides at the end whether the
 * message stands.
 */
#include "protocol/messages.h"

#include <utility>

namespace protocol {
namespace {

// Fields shared by several messages.
void put(Writer& w, const RoomOptions& o) {
  w.u8(o.max_players);
  w.boolean(o.open);
  w.boolean(o.visible);
}
void get(Reader& r, RoomOptions& o) {
  o.max_players = r.u8();
  // A room for zero players, or for more than the protocol's maximum, makes the whole message
  // invalid.
  if (o.max_players < 1 || o.max_players > kMaxRoomPlayers) r.fail();
  o.open = r.boolean();
  o.visible = r.boolean();
}
void put(Writer& w, const std::vector<Property>& ps) {
  // The count travels as one byte and is not checked here, so the caller has to keep the list
  // within kMaxProperties, the bound the reading side applies.
  w.u8(static_cast<std::uint8_t>(ps.size()));
  for (const Property& p : ps) {
    w.str(p.key);
    w.str(p.value);
  }
}
void get(Reader& r, std::vector<Property>& ps) {
  const std::size_t n = r.count(kMaxProperties);
  // The loop also stops on a failed read, so a count larger than the data behind it does not fill
  // the list with empty entries.
  for (std::size_t i = 0; i < n && !r.failed(); ++i) {
    Property p;
    p.key = r.str(kMaxPropertyKey);
    p.value = r.str(kMaxPropertyValue);
    ps.push_back(std::move(p));
  }
}
void put(Writer& w, const RoomPlayer& p) {
  w.u8(p.number);
  w.str(p.nickname);
}
void get(Reader& r, RoomPlayer& p) {
  p.number = r.u8();
  p.nickname = r.str(kMaxNickname);
}
void put(Writer& w, const Pose& p) {
  for (float v : p.position) w.f32(v);
  for (float v : p.rotation) w.f32(v);
}
void get(Reader& r, Pose& p) {
  for (float& v : p.position) v = r.f32();
  for (float& v : p.rotation) v = r.f32();
}

// These values go on the wire, 1 for int32 up to 5 for bytes, so reordering them or inserting one
// in the middle would make two builds misread each other's arguments.
enum class ArgTag : std::uint8_t { int32 = 1, float32, boolean, string, bytes };

void put(Writer& w, const CallArg& a) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
          w.u8(static_cast<std::uint8_t>(ArgTag::int32));
          w.i32(v);
        } else if constexpr (std::is_same_v<T, float>) {
          w.u8(static_cast<std::uint8_t>(ArgTag::float32));
          w.f32(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          w.u8(static_cast<std::uint8_t>(ArgTag::boolean));
          w.boolean(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          w.u8(static_cast<std::uint8_t>(ArgTag::string));
          w.str(v);
        } else {
          // The last branch takes whatever type is left, which get_arg() reads back as bytes. A
          // new alternative in CallArg needs its own branch and tag above this one.
          w.u8(static_cast<std::uint8_t>(ArgTag::bytes));
          w.blob(v);
        }
      },
      a);
}
CallArg get_arg(Reader& r) {
  switch (static_cast<ArgTag>(r.u8())) {
    case ArgTag::int32: return r.i32();
    case ArgTag::float32: return r.f32();
    case ArgTag::boolean: return r.boolean();
    case ArgTag::string: return r.str(kMaxStringArg);
    case ArgTag::bytes: return r.blob(kMaxBytesArg);
  }
  // An unknown tag gives no length to skip by, so the rest of the call cannot be read. The zero
  // returned only satisfies the signature.
  r.fail();
  return std::int32_t{0};
}
void put(Writer& w, const Call& c) {
  w.u32(c.object_id);
  w.str(c.name);
  w.u8(static_cast<std::uint8_t>(c.args.size()));
  for (const CallArg& a : c.args) put(w, a);
}
void get(Reader& r, Call& c) {
  c.object_id = r.u32();
  c.name = r.str(kMaxCallName);
  // A call without a name is refused, whether sent by a client or delivered by the server, as both
  // go through this overload.
  if (c.name.empty()) r.fail();
  const std::size_t n = r.count(kMaxCallArgs);
  for (std::size_t i = 0; i < n && !r.failed(); ++i) c.args.push_back(get_arg(r));
}
void put(Writer& w, const State& s) {
  w.u32(s.object_id);
  w.u64(s.send_time);
  w.blob(s.data);
}
void get(Reader& r, State& s) {
  s.object_id = r.u32();
  s.send_time = r.u64();
  s.data = r.blob(kMaxState);
}

// The messages themselves.
void put(Writer& w, const Hello& m) { w.str(m.version), w.str(m.nickname); }
// The comma operator runs its left side first, so these one-line readers take fields in the order
// the matching put wrote them.
void get(Reader& r, Hello& m) { m.version = r.str(kMaxVersion), m.nickname = r.str(kMaxNickname); }
void put(Writer& w, const Welcome& m) { w.u32(m.client_id), w.u64(m.server_time); }
void get(Reader& r, Welcome& m) { m.client_id = r.u32(), m.server_time = r.u64(); }
void put(Writer& w, const Refused& m) { w.str(m.reason); }
void get(Reader& r, Refused& m) { m.reason = r.str(kMaxText); }
void put(Writer& w, const SetNickname& m) { w.str(m.nickname); }
void get(Reader& r, SetNickname& m) { m.nickname = r.str(kMaxNickname); }
// Messages without fields still need both overloads, because encode() and the reader table are
// instantiated for every alternative of Message.
void put(Writer&, const JoinLobby&) {}
void get(Reader&, JoinLobby&) {}
void put(Writer&, const LeaveLobby&) {}
void get(Reader&, LeaveLobby&) {}
void put(Writer& w, const LobbyInfo& m) { w.u32(m.players_online), w.u32(m.rooms); }
void get(Reader& r, LobbyInfo& m) { m.players_online = r.u32(), m.rooms = r.u32(); }
void put(Writer&, const JoinRandomRoom&) {}
void get(Reader&, JoinRandomRoom&) {}
void put(Writer& w, const JoinFailed& m) { w.str(m.reason); }
void get(Reader& r, JoinFailed& m) { m.reason = r.str(kMaxText); }
void put(Writer& w, const CreateRoom& m) {
  w.str(m.name);
  put(w, m.options);
  put(w, m.properties);
}
void get(Reader& r, CreateRoom& m) {
  m.name = r.str(kMaxRoomName);
  get(r, m.options);
  get(r, m.properties);
}
void put(Writer& w, const RoomJoined& m) {
  w.str(m.name);
  w.u8(m.your_number);
  w.u8(m.master);
  put(w, m.options);
  put(w, m.properties);
  w.u8(static_cast<std::uint8_t>(m.players.size()));
  for (const RoomPlayer& p : m.players) put(w, p);
}
void get(Reader& r, RoomJoined& m) {
  m.name = r.str(kMaxRoomName);
  m.your_number = r.u8();
  m.master = r.u8();
  get(r, m.options);
  get(r, m.properties);
  const std::size_t n = r.count(kMaxRoomPlayers);
  // Each player is read straight into its new place in the list.
  for (std::size_t i = 0; i < n && !r.failed(); ++i) get(r, m.players.emplace_back());
}
void put(Writer& w, const PlayerEntered& m) { put(w, m.player); }
void get(Reader& r, PlayerEntered& m) { get(r, m.player); }
void put(Writer& w, const PlayerLeft& m) { w.u8(m.number); }
void get(Reader& r, PlayerLeft& m) { m.number = r.u8(); }
void put(Writer& w, const MasterChanged& m) { w.u8(m.master); }
void get(Reader& r, MasterChanged& m) { m.master = r.u8(); }
void put(Writer&, const LeaveRoom&) {}
void get(Reader&, LeaveRoom&) {}
void put(Writer& w, const SetRoomOptions& m) { put(w, m.options); }
void get(Reader& r, SetRoomOptions& m) { get(r, m.options); }
void put(Writer& w, const CreateObject& m) {
  w.str(m.template_name);
  put(w, m.pose);
}
void get(Reader& r, CreateObject& m) {
  m.template_name = r.str(kMaxTemplateName);
  // An empty template name is refused in the request; the server's ObjectCreated has no such
  // check.
  if (m.template_name.empty()) r.fail();
  get(r, m.pose);
}
void put(Writer& w, const ObjectCreated& m) {
  w.u32(m.object_id);
  w.u8(m.owner);
  w.str(m.template_name);
  put(w, m.pose);
}
void get(Reader& r, ObjectCreated& m) {
  m.object_id = r.u32();
  m.owner = r.u8();
  m.template_name = r.str(kMaxTemplateName);
  get(r, m.pose);
}
void put(Writer& w, const ObjectRemoved& m) { w.u32(m.object_id); }
void get(Reader& r, ObjectRemoved& m) { m.object_id = r.u32(); }
void put(Writer& w, const CallDelivered& m) {
  w.u8(m.sender);
  w.u64(m.server_time);
  put(w, m.call);
}
void get(Reader& r, CallDelivered& m) {
  m.sender = r.u8();
  m.server_time = r.u64();
  get(r, m.call);
}
void put(Writer& w, const StateDelivered& m) {
  w.u8(m.sender);
  put(w, m.state);
}
void get(Reader& r, StateDelivered& m) {
  m.sender = r.u8();
  get(r, m.state);
}
void put(Writer& w, const Ping& m) { w.u32(m.sequence), w.u64(m.client_time); }
void get(Reader& r, Ping& m) { m.sequence = r.u32(), m.client_time = r.u64(); }
void put(Writer& w, const Pong& m) { w.u32(m.sequence), w.u64(m.client_time), w.u64(m.server_time); }
void get(Reader& r, Pong& m) { m.sequence = r.u32(), m.client_time = r.u64(), m.server_time = r.u64(); }

// Largest encoded sizes, used for the limits below. A string costs 2 bytes of length plus its
// text, so a property's key and value add 4 bytes to their maximum lengths, and the leading 1 is
// the count.
constexpr std::size_t kPropertiesBytes = 1 + kMaxProperties * (4 + kMaxPropertyKey + kMaxPropertyValue);
// Three position and four rotation floats of 4 bytes each, 28 in all.
constexpr std::size_t kPoseBytes = 7 * 4;
// Object id, name, argument count, then every argument as a tag and a full-length string.
// kMaxBytesArg is added once for the whole call, not per argument.
constexpr std::size_t kCallBytes = 4 + 2 + kMaxCallName + 1 + kMaxCallArgs * (1 + 2 + kMaxStringArg) + kMaxBytesArg;
constexpr std::size_t kStateBytes = 4 + 8 + 2 + kMaxState;

// What is known of a type without reading its body. When a message gains a field, its limit must
// grow too, or decode() drops the longest packets.
struct TypeInfo {
  std::string_view name;
  std::size_t limit;  // type byte included
  bool from_client;
};
// In MessageType order, from hello.
constexpr TypeInfo kTypes[] = {
    {"hello", 1 + 4 + kMaxVersion + kMaxNickname, true},
    {"welcome", 1 + 12, false},
    {"refused", 1 + 2 + kMaxText, false},
    {"set_nickname", 1 + 2 + kMaxNickname, true},
    {"join_lobby", 1, true},
    {"leave_lobby", 1, true},
    {"lobby_info", 1 + 8, false},
    {"join_random_room", 1, true},
    {"join_failed", 1 + 2 + kMaxText, false},
    {"create_room", 1 + 2 + kMaxRoomName + 3 + kPropertiesBytes, true},
    {"room_joined", 1 + 2 + kMaxRoomName + 2 + 3 + kPropertiesBytes + 1 + kMaxRoomPlayers*(3 + kMaxNickname), false},
    {"player_entered", 1 + 3 + kMaxNickname, false},
    {"player_left", 1 + 1, false},
    {"master_changed", 1 + 1, false},
    {"leave_room", 1, true},
    {"set_room_options", 1 + 3, true},
    {"create_object", 1 + 2 + kMaxTemplateName + kPoseBytes, true},
    {"object_created", 1 + 5 + 2 + kMaxTemplateName + kPoseBytes, false},
    {"object_removed", 1 + 4, false},
    {"call", 1 + kCallBytes, true},
    {"call_delivered", 1 + 9 + kCallBytes, false},
    {"state", 1 + kStateBytes, true},
    {"state_delivered", 1 + 1 + kStateBytes, false},
    {"ping", 1 + 12, true},
    {"pong", 1 + 20, false},
};
// These catch a missing row or alternative, but not two in the wrong order: the table, Message and
// MessageType have to be kept in step by hand.
static_assert(std::size(kTypes) == kLastType);
static_assert(std::variant_size_v<Message> == kLastType);

// Does no range check, so the type must already be known to be valid.
const TypeInfo& info(MessageType type) { return kTypes[static_cast<std::size_t>(type) - kFirstType]; }

template <std::size_t I>
std::optional<Message> read_as(Reader& r) {
  std::variant_alternative_t<I, Message> m;
  get(r, m);
  // The one place where a failed or incomplete read turns into a rejected message.
  if (!r.done()) return std::nullopt;
  return Message{std::in_place_index<I>, std::move(m)};
}

template <std::size_t... I>
std::optional<Message> read_indexed(std::size_t index, Reader& r, std::index_sequence<I...>) {
  using Fn = std::optional<Message> (*)(Reader&);
  // One reader per alternative, in order, which turns the run-time index into the compile-time one
  // read_as() needs. The index must be in range; decode() sees to that.
  constexpr Fn readers[] = {&read_as<I>...};
  return readers[index](r);
}

}  // namespace

// The type byte is the alternative's position in Message, so moving an alternative changes the
// wire format.
MessageType type_of(const Message& m) { return static_cast<MessageType>(m.index() + kFirstType); }

std::string_view type_name(MessageType type) {
  const auto t = static_cast<std::uint8_t>(type);
  // Unlike the lookups below, this accepts any value, so it can name a type byte taken from a bad
  // packet.
  return t >= kFirstType && t <= kLastType ? info(type).name : std::string_view("unknown");
}

std::size_t size_limit(MessageType type) { return info(type).limit; }

bool sent_by_client(MessageType type) { return info(type).from_client; }

Delivery delivery_of(MessageType type) {
  switch (type) {
    case MessageType::state:
    case MessageType::state_delivered:
    case MessageType::ping:
    case MessageType::pong: return {kStateChannel, false};
    // A type not listed above, including one added later, goes over the reliable channel.
    default: return {kReliableChannel, true};
  }
}

// Does not compare the result with size_limit(), so a message with overlong fields is encoded here
// and refused by the receiver's decode().
Bytes encode(const Message& m) {
  Writer w;
  w.u8(static_cast<std::uint8_t>(type_of(m)));
  std::visit([&](const auto& body) { put(w, body); }, m);
  return w.take();
}

std::optional<Message> decode(std::span<const std::uint8_t> packet) {
  if (packet.empty()) return std::nullopt;
  const std::uint8_t t = packet[0];
  // The range check has to come before size_limit() and read_indexed(), which both use the type as
  // an array index.
  if (t < kFirstType || t > kLastType) return std::nullopt;
  // Oversized packets are dropped before any field is read. For join_lobby the limit is 1, so a
  // single byte after the type is already too much. Whether the sender may send this type is not
  // checked; sent_by_client() tells the caller that.
  if (packet.size() > size_limit(static_cast<MessageType>(t))) return std::nullopt;
  Reader r(packet.subspan(1));
  return read_indexed(t - kFirstType, r, std::make_index_sequence<std::variant_size_v<Message>>{});
}

}  // namespace protocol
