/*
 * Turns the messages of connected peers into rooms, seats, objects and relayed calls, without
 * touching a socket. connected(), received(), disconnected() and expire() bring events in; their
 * results gather in two queues, emptied by take_outgoing() and take_disconnects(). A message
 * passes received(), which turns away what the peer may not send, then handle(), which picks the
 * method for its type. Time comes from the given clock, in microseconds. No method takes a lock,
 * so callers must not run two at once. A seated peer that is asked to go keeps its seat until
 * disconnected() is called for it.
 */
#include "server/room_server.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "protocol/car_state.h"
#include "protocol/race_calls.h"
#include "protocol/route_lines.h"

namespace server {

using namespace protocol;

// Lives from connected() to disconnected(). `number` means something only while `room` is set;
// leaving a room does not reset it. `address` and `host` are kept so that disconnected() can undo
// the counts connected() made.
struct RoomServer::Client {
  PeerId peer = 0;
  std::uint32_t id = 0;
  bool greeted = false;
  bool in_lobby = false;
  std::string nickname;
  Room* room = nullptr;  // owned by rooms_, cleared before the room goes
  std::uint8_t number = 0;
  int malformed = 0;
  std::uint32_t address = 0;
  std::size_t host = 0;
  bool leaving = false;   // asked to go; nothing more it sends counts
  bool stranger = false;  // connected, not greeted, not asked to go: counted in its host's ungreeted
  // The call rate's token buckets, filled up to their burst as time passes.
  double call_tokens = 0, byte_tokens = 0;
  // Clock time of the last refill. No timer fills the buckets: within_rate() works out what has
  // come in since then when a call arrives.
  std::uint64_t refilled_at = 0;
};

// Seats name their players by PeerId, and each of those must be in clients_, because enter() looks
// nicknames up with at(). disconnected() keeps this true by leaving the room before it erases the
// client.
struct RoomServer::Room {
  struct Seat {
    std::uint8_t number;
    PeerId peer;
  };
  // `pose` is the one given at creation. State updates feed `trail` but do not change it, so a
  // newcomer is told the starting pose.
  struct Object {
    std::uint8_t owner;
    std::string template_name;
    Pose pose;
    FinishTrail trail;
  };
  std::string name;
  RoomOptions options;
  std::vector<Property> properties;
  RoomState state = RoomState::waiting;
  std::vector<Seat> seats;  // in joining order
  // A seat's number, not a PeerId: the first player to enter, and after that player leaves, the
  // one seated longest.
  std::uint8_t master = 0;
  // Only counts up, so a player who leaves and comes back gets a new number.
  int next_number = 0;
  std::map<std::uint32_t, Object> objects;
  // Starts at 1, because call() accepts object id 0 without looking for an object.
  std::uint32_t next_object = 1;
  std::deque<CallDelivered> buffered;
  // Runs in step with `buffered`: an entry added or removed in one must be added or removed at the
  // same place in the other.
  std::deque<std::size_t> buffered_sizes;  // the encoded size of each buffered call
  std::size_t buffered_bytes = 0;
  // Never handed on, unlike `master`: once the creator's peer is gone, nobody else may set the
  // options or the route.
  PeerId creator = 0;
  bool racing = false;  // the race call went out: nobody new comes in
  int route = 0;        // the creator's route call sets it
};

std::string_view room_state_name(RoomState s) {
  switch (s) {
    case RoomState::waiting: return "waiting";
    case RoomState::full: return "full";
    case RoomState::closed: return "closed";
    case RoomState::empty: return "empty";
  }
  return "unknown";
}

namespace {

// Every transition of a room, in one place.
RoomState next_state(RoomState s, RoomEvent e, std::size_t players, const RoomOptions& o, bool racing) {
  // `players` is the count after the event, since the seats are updated before change() is called.
  // With max_players 4, the fourth to enter makes 4 < 4 false and the room full; one leaving makes
  // it 3 and waiting again.
  const bool room_left = players < o.max_players;
  switch (s) {
    case RoomState::waiting:
    case RoomState::full:
    case RoomState::closed:
      if (e == RoomEvent::player_left && players == 0) return RoomState::empty;
      // Options can reopen a closed room, but `racing` is never cleared, so a room that has
      // started its race stays closed until it is empty.
      if (!o.open || racing) return RoomState::closed;
      return room_left ? RoomState::waiting : RoomState::full;
    case RoomState::empty: return RoomState::empty;  // an empty room is removed and never comes back
  }
  return s;
}

}  // namespace

RoomServer::RoomServer(std::string application_version, std::function<std::uint64_t()> clock, std::uint32_t seed,
                       ServerLimits limits)
    : version_(std::move(application_version)),
      clock_(std::move(clock)),
      limits_(limits),
      log_([](const std::string& line) { std::fprintf(stderr, "kerbside-server: %s\n", line.c_str()); }),
      random_(seed) {}

RoomServer::~RoomServer() = default;

// Logs the 1st, 10th, 100th... time of a refusal, with its count.
void RoomServer::counted(std::uint64_t& counter, std::string_view what) {
  // Strips trailing zeros: 100 comes down to 1 and is logged, 20 comes down to 2 and is not.
  std::uint64_t n = ++counter;
  while (n % 10 == 0) n /= 10;
  if (n == 1) log_(fmt::format("{} (time {} of this)", what, counter));
}

// A refusal returns false and must leave no client behind. Looking up the address creates an entry
// with count 0, so both refusals erase it again; otherwise refused addresses would pile up in the
// map.
bool RoomServer::connected(PeerId peer, std::uint32_t address, std::size_t host_index) {
  // Grown before the reference below is taken, since a resize may move the elements.
  if (host_index >= hosts_.size()) hosts_.resize(host_index + 1);
  Host& host = hosts_[host_index];
  std::size_t& from_address = per_address_[address];
  if (from_address >= limits_.per_address) {
    if (from_address == 0) per_address_.erase(address);
    counted(stats_.refused_connections, "connection refused: its address holds as many as it may");
    return false;
  }
  // Strangers never hold the slots kept for players: when they hold all the
  // others, the one that has waited longest makes way (a real game greets at
  // once, so only a peer that never does is ever the oldest for long).
  const std::size_t strangers =
      limits_.max_peers > limits_.reserved_slots ? limits_.max_peers - limits_.reserved_slots : 0;
  // With 100 slots and 20 reserved, strangers may hold 80: the next one gets in only by pushing
  // out the oldest. When the reserve covers every slot the limit is 0, and with no stranger to
  // drop the newcomer is refused.
  if (host.ungreeted >= strangers && !drop_oldest_stranger(host)) {
    counted(stats_.refused_connections, "connection refused: the slots left are kept for greeted players");
    if (from_address == 0) per_address_.erase(address);
    return false;
  }
  ++from_address;
  ++host.ungreeted;
  Client& c = clients_[peer];
  c.peer = peer;
  c.id = next_client_id_++;
  c.address = address;
  c.host = host_index;
  c.stranger = true;
  c.refilled_at = clock_();
  c.call_tokens = limits_.call_burst;
  c.byte_tokens = limits_.call_byte_burst;
  // Every entry gets the same time-out, so the list stays in order of deadline as long as the
  // clock does not run back, and its front is the stranger waiting longest. Greeting or leaving
  // does not remove the entry; whoever pops it must check that the peer is still a stranger.
  host.greeting_deadlines.emplace_back(c.refilled_at + limits_.greeting_timeout_us, peer);
  return true;
}

// Call only for a client whose `stranger` is set, since the count is taken down unchecked.
// Clearing the flag keeps disconnected() from taking it down a second time.
void RoomServer::drop_stranger(Client& c, std::uint64_t& counter, std::string_view why) {
  c.leaving = true;
  c.stranger = false;
  --hosts_[c.host].ungreeted;
  counted(counter, why);
  disconnects_.push_back(c.peer);
}

// Discards entries of peers that have greeted or gone until it finds a real stranger; false when
// there is none. The count drops at once, before the connection itself has ended.
bool RoomServer::drop_oldest_stranger(Host& host) {
  while (!host.greeting_deadlines.empty()) {
    const PeerId peer = host.greeting_deadlines.front().second;
    host.greeting_deadlines.pop_front();
    const auto it = clients_.find(peer);
    if (it == clients_.end() || !it->second.stranger) continue;
    drop_stranger(it->second, stats_.dropped_ungreeted, "peer dropped: it did not greet and a newcomer needs its slot");
    return true;
  }
  return false;
}

void RoomServer::disconnected(PeerId peer) {
  const auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  // Must come before the erase: it needs the client's number and peer to clear its seat, calls and
  // objects.
  leave_room(it->second);
  // For a client that greeted or was dropped as a stranger, the count has already been taken down.
  if (it->second.stranger) --hosts_[it->second.host].ungreeted;
  if (const auto a = per_address_.find(it->second.address); a != per_address_.end() && --a->second == 0)
    per_address_.erase(a);
  clients_.erase(it);
}

void RoomServer::expire() {
  const std::uint64_t now = clock_();
  for (Host& host : hosts_) {
    // Stops at the first deadline still ahead, as those behind it are no earlier. A deadline equal
    // to now has passed.
    while (!host.greeting_deadlines.empty() && host.greeting_deadlines.front().first <= now) {
      const PeerId peer = host.greeting_deadlines.front().second;
      host.greeting_deadlines.pop_front();
      const auto it = clients_.find(peer);
      if (it == clients_.end() || !it->second.stranger) continue;
      drop_stranger(it->second, stats_.dropped_ungreeted, "peer dropped: it did not greet in time");
    }
  }
}

void RoomServer::received(PeerId peer, std::span<const std::uint8_t> packet, std::optional<Delivery> how) {
  // Checked before decoding, so packets from an unknown or leaving peer cost no more than a
  // lookup.
  if (const auto it = clients_.find(peer); it == clients_.end() || it->second.leaving) return;
  received(peer, decode(packet), how);
}

void RoomServer::received(PeerId peer, std::optional<Message> m, std::optional<Delivery> how) {
  const auto it = clients_.find(peer);
  if (it == clients_.end() || it->second.leaving) return;
  // Counts as malformed: a packet that does not decode, a type clients do not send, and anything
  // but a Hello before the greeting, even a Ping.
  if (!m || !sent_by_client(type_of(*m)) || (!it->second.greeted && !std::holds_alternative<Hello>(*m))) {
    malformed(peer);
    return;
  }
  // The channel is checked only when the caller passes one; with nullopt the message goes straight
  // on.
  if (how && *how != delivery_of(type_of(*m))) {
    ++stats_.wrong_channel;
    malformed(peer);
    return;
  }
  handle(it->second, *m);
}

void RoomServer::malformed(PeerId peer) {
  ++stats_.malformed;
  Client& c = clients_.at(peer);
  if (++c.malformed == kMalformedLimit) {
    c.leaving = true;
    counted(stats_.disconnected_for_malformed, "peer disconnected: too many malformed packets");
    disconnects_.push_back(peer);
  }
}

void RoomServer::handle(Client& c, Message& m) {
  // A type without a branch compiles and is silently ignored, so a new client message needs a
  // branch here as well as a yes from sent_by_client().
  std::visit(
      [&](auto& body) {
        using T = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<T, Hello>) {
          hello(c, body);
        } else if constexpr (std::is_same_v<T, SetNickname>) {
          c.nickname = body.nickname;
        } else if constexpr (std::is_same_v<T, JoinLobby>) {
          c.in_lobby = true;
          lobby_info(c);
        } else if constexpr (std::is_same_v<T, LeaveLobby>) {
          c.in_lobby = false;
        } else if constexpr (std::is_same_v<T, JoinRandomRoom>) {
          join_random(c);
        } else if constexpr (std::is_same_v<T, CreateRoom>) {
          create_room(c, body);
        } else if constexpr (std::is_same_v<T, LeaveRoom>) {
          leave_room(c);
        } else if constexpr (std::is_same_v<T, SetRoomOptions>) {
          set_options(c, body);
        } else if constexpr (std::is_same_v<T, CreateObject>) {
          create_object(c, body);
        } else if constexpr (std::is_same_v<T, Call>) {
          call(c, body);
        } else if constexpr (std::is_same_v<T, State>) {
          state(c, body);
        } else if constexpr (std::is_same_v<T, Ping>) {
          // Hands back the client's own sequence and time beside the server's clock. Sent
          // unreliably, because a resent pong would come late and make the round trip look longer
          // than it is.
          send(c.peer, Pong{body.sequence, body.client_time, clock_()}, false);
        }
      },
      m);
}

void RoomServer::hello(Client& c, const Hello& m) {
  if (c.greeted) return;  // a second hello changes nothing
  if (m.version != version_) {
    ++stats_.refused_versions;
    send(c.peer, Refused{fmt::format("This game is version {} and the server runs version {}: "
                                     "update the game to play online.",
                                     m.version, version_)});
    disconnects_.push_back(c.peer);
    return;
  }
  c.greeted = true;
  c.stranger = false;
  --hosts_[c.host].ungreeted;
  c.nickname = m.nickname;
  send(c.peer, Welcome{c.id, clock_()});
}

void RoomServer::lobby_info(Client& c) {
  send(c.peer, LobbyInfo{static_cast<std::uint32_t>(players_online()), static_cast<std::uint32_t>(rooms_.size())});
}

void RoomServer::join_random(Client& c) {
  if (c.room) {
    send(c.peer, JoinFailed{"already in a room"});
    return;
  }
  std::vector<Room*> candidates;
  for (auto& [name, room] : rooms_) {
    if (room->state == RoomState::waiting && room->options.visible && !room->racing) candidates.push_back(room.get());
  }
  if (candidates.empty()) {
    send(c.peer, JoinFailed{"no open room"});
    return;
  }
  // Both ends are included, hence size - 1; the empty case has returned above, where the
  // subtraction would have wrapped around.
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  enter(c, *candidates[pick(random_)]);
}

void RoomServer::create_room(Client& c, CreateRoom& m) {
  if (c.room) {
    send(c.peer, JoinFailed{"already in a room"});
    return;
  }
  // Client 7 gets "room7". The name still goes through the check below, since another player may
  // have chosen it.
  if (m.name.empty()) m.name = fmt::format("room{}", c.id);
  if (rooms_.contains(m.name)) {
    send(c.peer, JoinFailed{fmt::format("a room named \"{}\" exists", m.name)});
    return;
  }
  if (rooms_.size() >= kMaxRooms) {
    send(c.peer, JoinFailed{"the server holds as many rooms as it can"});
    return;
  }
  auto room = std::make_unique<Room>();
  room->name = m.name;
  room->options = m.options;
  room->properties = std::move(m.properties);
  room->creator = c.peer;
  for (const Property& p : room->properties) {
    // A "path" of "2" sets route 2 if route_lines() knows it; a longer or unknown value leaves the
    // route at 0. A later route call from the creator can replace it.
    if (p.key == "path" && p.value.size() == 1 && route_lines(p.value[0] - '0')) room->route = p.value[0] - '0';
  }
  // Taken before the pointer moves into the map. The Room itself stays where it is, so this
  // reference and the clients' `room` pointers remain good until the room is erased.
  Room& r = *room;
  rooms_.emplace(m.name, std::move(room));
  enter(c, r);
}

// Checks nothing itself: callers make sure that the client is in no room and that this one may be
// entered.
void RoomServer::enter(Client& c, Room& room) {
  c.room = &room;
  c.in_lobby = false;
  c.number = static_cast<std::uint8_t>(room.next_number++);
  if (room.seats.empty()) room.master = c.number;
  room.seats.push_back({c.number, c.peer});
  change(room, RoomEvent::player_joined);

  RoomJoined joined{room.name, c.number, room.master, room.options, room.properties, {}};
  for (const auto& seat : room.seats) joined.players.push_back({seat.number, clients_.at(seat.peer).nickname});
  // The newcomer hears of the room and its players first, itself among them, then the objects,
  // then the buffered calls, oldest first. Calls come last because they may name one of those
  // objects.
  send(c.peer, joined);
  send_room(room, PlayerEntered{{c.number, c.nickname}}, c.peer);
  for (const auto& [id, o] : room.objects) send(c.peer, ObjectCreated{id, o.owner, o.template_name, o.pose});
  for (const CallDelivered& d : room.buffered) send(c.peer, d);
}

void RoomServer::leave_room(Client& c) {
  if (!c.room) return;
  Room& room = *c.room;
  c.room = nullptr;
  const std::uint8_t number = c.number;
  // The seat goes first, so the messages below reach only those who stay.
  std::erase_if(room.seats, [&](const Room::Seat& s) { return s.peer == c.peer; });
  // Runs backwards, so erasing an entry does not shift those still to visit. Later newcomers then
  // get no calls from a player who is gone.
  for (std::size_t i = room.buffered.size(); i-- > 0;) {
    if (room.buffered[i].sender != number) continue;
    forget_buffered(room, room.buffered_sizes[i]);
    room.buffered.erase(room.buffered.begin() + static_cast<std::ptrdiff_t>(i));
    room.buffered_sizes.erase(room.buffered_sizes.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (auto it = room.objects.begin(); it != room.objects.end();) {
    if (it->second.owner == number) {
      send_room(room, ObjectRemoved{it->first});
      it = room.objects.erase(it);
    } else {
      ++it;
    }
  }
  send_room(room, PlayerLeft{number});
  if (!room.seats.empty() && room.master == number) {
    // Seats are in joining order: if 0, 1 and 2 are seated and master 0 leaves, 1 takes over.
    room.master = room.seats.front().number;
    send_room(room, MasterChanged{room.master});
  }
  change(room, RoomEvent::player_left);
  if (room.state == RoomState::empty) {
    // Whatever the room still counts must come off the server-wide total, or the total would creep
    // up to its limit and stop all buffering. `room` is destroyed by the erase and must not be
    // used after it.
    forget_buffered(room, room.buffered_bytes);
    rooms_.erase(room.name);
  }
}

void RoomServer::set_options(Client& c, const SetRoomOptions& m) {
  if (!c.room) return;
  if (c.room->creator != c.peer) {
    counted(stats_.refused_options, "room options refused: only the room's creator sets them");
    return;
  }
  c.room->options = m.options;
  // Works the state out again but removes nobody: with 4 seated and max_players lowered to 2, the
  // room is full until enough have left.
  change(*c.room, RoomEvent::options_changed);
}

void RoomServer::change(Room& room, RoomEvent e) {
  room.state = next_state(room.state, e, room.seats.size(), room.options, room.racing);
}

void RoomServer::create_object(Client& c, const CreateObject& m) {
  if (!c.room || c.room->objects.size() >= kMaxObjectsPerRoom) {
    ++stats_.refused_calls;
    return;
  }
  Room& room = *c.room;
  // Ids are not reused when objects go, so their order in the map is the order of creation, which
  // witnessed_finish() relies on.
  const std::uint32_t id = room.next_object++;
  room.objects[id] = Room::Object{c.number, m.template_name, m.pose};
  send_room(room, ObjectCreated{id, c.number, m.template_name, m.pose});
}

// Both buckets fill with time up to their bursts; a call takes one token and
// its bytes. A peer out of either is calling faster than any game does.
bool RoomServer::within_rate(Client& c, std::size_t bytes) {
  const std::uint64_t now = clock_();
  // The min() makes the difference 0 if the clock ever steps back, where the unsigned subtraction
  // would give a huge refill. Half a second, 500000, at a rate of 20 calls a second adds 10
  // tokens.
  const double seconds = static_cast<double>(now - std::min(now, c.refilled_at)) / 1e6;
  c.refilled_at = now;
  c.call_tokens = std::min(limits_.call_burst, c.call_tokens + seconds * limits_.calls_per_second);
  c.byte_tokens = std::min(limits_.call_byte_burst, c.byte_tokens + seconds * limits_.call_bytes_per_second);
  c.call_tokens -= 1;
  c.byte_tokens -= static_cast<double>(bytes);
  return c.call_tokens >= 0 && c.byte_tokens >= 0;
}

void RoomServer::call(Client& c, Call& m) {
  // Refused here, a call is only counted; it takes no tokens and does not disconnect the sender.
  if (!c.room || (m.object_id != 0 && !c.room->objects.contains(m.object_id))) {
    ++stats_.refused_calls;
    return;
  }
  CallDelivered d{c.number, clock_(), std::move(m)};
  // Encoded once: its size is charged to the sender's rate and to the buffer, and the same bytes
  // go to every seat. `m` has been moved from, so the code below reads d.call.
  const Bytes data = encode(d);
  // Comes before the finish check, so refused finishes use up tokens as well.
  if (!within_rate(c, data.size())) {
    c.leaving = true;
    counted(stats_.disconnected_for_rate, "peer disconnected: it sent calls faster than allowed");
    disconnects_.push_back(c.peer);
    return;
  }
  Room& room = *c.room;
  if (d.call.name == kFinishCall && !witnessed_finish(c)) {
    counted(stats_.refused_finishes,
            fmt::format("finish refused: player {}'s car was not seen to drive the route to the line", c.number));
    return;
  }
  ++stats_.calls;
  if (d.call.name == kRouteCall) note_route(c, d.call);
  if (d.call.name == kRaceStartCall) {
    room.racing = true;
    // `racing` has to be set first, since change() reads it to close the room.
    change(room, RoomEvent::options_changed);
  }
  // The sender is included, so it gets its own call back with the server's time, in the same order
  // as everyone else.
  for (const auto& seat : room.seats) outgoing_.push_back({seat.peer, data, true});
  buffer(room, std::move(d), data.size());
}

void RoomServer::buffer(Room& room, CallDelivered d, std::size_t bytes) {
  // Tested before any old call is dropped, so a server at its limit buffers nothing new even if
  // this room would have made space.
  if (stats_.buffered_bytes + bytes > limits_.server_buffered_bytes) {
    counted(stats_.unbuffered_calls, "call relayed but not buffered: the server holds as many as it may");
    return;
  }
  room.buffered.push_back(std::move(d));
  room.buffered_sizes.push_back(bytes);
  room.buffered_bytes += bytes;
  stats_.buffered_bytes += bytes;
  // Drops the oldest calls first. A call larger than the room's whole limit goes too, right after
  // it was added; the empty room then counts 0 bytes and the loop ends.
  while (room.buffered.size() > kMaxBufferedCalls || room.buffered_bytes > limits_.room_buffered_bytes) {
    forget_buffered(room, room.buffered_sizes.front());
    room.buffered.pop_front();
    room.buffered_sizes.pop_front();
  }
}

void RoomServer::forget_buffered(Room& room, std::size_t bytes) {
  room.buffered_bytes -= bytes;
  stats_.buffered_bytes -= bytes;
}

// The route a room races on comes from its creator's route call; the game
// checks the call's value too, the server only keeps a good one.
void RoomServer::note_route(Client& c, const Call& m) {
  // Anyone else's route call, or one without exactly one int32, is still relayed but does not
  // change the route the server checks finishes against.
  if (c.room->creator != c.peer || m.args.size() != 1 || !std::holds_alternative<std::int32_t>(m.args[0])) return;
  const int route = std::get<std::int32_t>(m.args[0]);
  if (route_lines(route)) c.room->route = route;
}

// A finish is relayed only when the finisher's newest car (its car in this
// race) was seen to drive it.
bool RoomServer::witnessed_finish(const Client& c) const {
  // Stays null when the player owns no object, and the finish is refused.
  const Room::Object* car = nullptr;
  for (const auto& [id, o] : c.room->objects) {
    if (o.owner == c.number) car = &o;  // in id order: the last is the newest
  }
  return car && car->trail.finished();
}

void RoomServer::state(Client& c, State& m) {
  if (!c.room) {
    ++stats_.refused_state;
    return;
  }
  const auto it = c.room->objects.find(m.object_id);
  // Only an object's owner may move it; the state is dropped and counted, with no penalty for the
  // sender.
  if (it == c.room->objects.end() || it->second.owner != c.number) {
    ++stats_.refused_state;
    return;
  }
  ++stats_.states;
  // Must run before `m` is moved into the message below. On a route without lines the trail sees
  // nothing.
  if (const RouteLines* lines = route_lines(c.room->route)) it->second.trail.see(*lines, m.data, clock_());
  send_room(*c.room, StateDelivered{c.number, std::move(m)}, c.peer, false);
}

void RoomServer::send(PeerId peer, const Message& m, bool reliable) {
  outgoing_.push_back({peer, encode(m), reliable});
}

void RoomServer::send_room(const Room& room, const Message& m, PeerId except, bool reliable) {
  // Encoded once for the whole room; each recipient gets a copy of the bytes.
  const Bytes data = encode(m);
  for (const auto& seat : room.seats) {
    if (seat.peer != except) outgoing_.push_back({seat.peer, data, reliable});
  }
}

// Hands over the queue and leaves an empty one, so each message is taken once.
std::vector<Outgoing> RoomServer::take_outgoing() { return std::exchange(outgoing_, {}); }
std::vector<PeerId> RoomServer::take_disconnects() { return std::exchange(disconnects_, {}); }

std::size_t RoomServer::players_online() const {
  // Walks all clients at each call, and lobby_info() does so for each player entering the lobby.
  return static_cast<std::size_t>(
      std::count_if(clients_.begin(), clients_.end(), [](const auto& kv) { return kv.second.greeted; }));
}

std::size_t RoomServer::room_count() const { return rooms_.size(); }

// An unknown name reads as empty, the same as a room that has been removed.
RoomState RoomServer::room_state(const std::string& name) const {
  const auto it = rooms_.find(name);
  return it == rooms_.end() ? RoomState::empty : it->second->state;
}

}  // namespace server
