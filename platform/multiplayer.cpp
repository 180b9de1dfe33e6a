/*
 * A room client over ENet that the caller drives by polling. connect() only starts the attempt;
 * service() then sends the Hello once the link is up, and the server's Welcome makes connected()
 * true. Incoming messages update the local room copy and clock offset, then queue until
 * take_events() collects them. Outgoing messages pass through a delay line when network conditions
 * are being simulated. A link lost during service() ends as a ServiceLost event.
 */
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#include "platform/multiplayer.h"

namespace platform {
namespace {

using namespace protocol;

// A steady clock has an arbitrary zero, so these values mean something to the server only after
// offset_us_ is added.
std::uint64_t local_micros() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

struct PingSample {
  double rtt_us;
  double offset_us;  // server time minus local time
};

class RoomClient final : public Multiplayer {
 public:
  RoomClient() { enet_initialize(); }
  ~RoomClient() override {
    drop_connection();
    enet_deinitialize();
  }

  bool connect(const std::string& host, std::uint16_t port, std::string_view version,
               std::string_view nickname) override {
    drop_connection();
    // No address makes this a client-only host, with room for one peer; the zeros leave bandwidth
    // unlimited.
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return false;
    address.port = port;
    peer_ = enet_host_connect(host_, &address, kChannels, 0);
    if (!peer_) return false;
    hello_ = Hello{std::string(version), std::string(nickname)};
    return true;
  }

  void disconnect() override {
    if (peer_) {
      enet_peer_disconnect(peer_, 0);
      // The disconnect notice is only queued until this flush, and the host is destroyed right
      // after.
      enet_host_flush(host_);
    }
    drop_connection();
  }

  bool connected() const override { return welcomed_; }
  void set_nickname(std::string_view n) override { send(SetNickname{std::string(n)}); }
  void join_lobby() override { send(JoinLobby{}); }
  void leave_lobby() override { send(LeaveLobby{}); }
  void join_random_room() override { send(JoinRandomRoom{}); }
  void create_room(const CreateRoom& room) override { send(room); }
  void leave_room() override {
    send(LeaveRoom{});
    // Cleared at once, without waiting for the server; room_ keeps its old contents, so check
    // in_room() before relying on room().
    in_room_ = false;
  }
  void set_room_options(const RoomOptions& options) override {
    send(SetRoomOptions{options});
    room_.options = options;
  }
  void create_object(std::string_view template_name, const Pose& pose) override {
    send(CreateObject{std::string(template_name), pose});
  }
  void call(std::uint32_t object_id, std::string_view name, std::vector<CallArg> args) override {
    send(Call{object_id, std::string(name), std::move(args)});
  }
  void send_state(std::uint32_t object_id, Bytes data) override {
    // Sent unreliably: a lost state is not repeated. The time stamp is on the server's clock.
    send(State{object_id, server_time(), std::move(data)}, false);
  }

  void service() override;
  std::vector<MultiplayerEvent> take_events() override { return std::exchange(events_, {}); }

  double ping_ms() const override { return ping_ms_; }
  std::uint64_t server_time() const override {
    // Clamped at zero because converting a negative double to an unsigned integer is undefined.
    return static_cast<std::uint64_t>(std::max(0.0, static_cast<double>(local_micros()) + offset_us_));
  }
  std::uint32_t players_online() const override { return players_online_; }
  std::uint32_t rooms_on_server() const override { return rooms_on_server_; }
  bool in_room() const override { return in_room_; }
  const RoomJoined& room() const override { return room_; }
  bool is_master() const override { return in_room_ && room_.master == room_.your_number; }
  void set_conditions(const NetConditions& c) override { delay_.set_conditions(c); }
  const NetConditions& conditions() const override { return delay_.conditions(); }

 private:
  void send(const Message& m, bool reliable = true) {
    if (!peer_) return;
    Bytes data = encode(m);
    if (delay_.conditions().active())
      delay_.push(local_micros(), 0, std::move(data), reliable);
    else
      transmit(data, reliable);
  }
  void transmit(const Bytes& data, bool reliable) {
    ENetPacket* p = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes over the packet only when the send succeeds; after a failure it still belongs to
    // this code and must be destroyed here.
    if (enet_peer_send(peer_, reliable ? kReliableChannel : kStateChannel, p) != 0) enet_packet_destroy(p);
  }
  void drop_connection() {
    // The peer lives inside the host's memory, so it must be reset before the host is destroyed.
    // Clearing both pointers makes a repeated call harmless.
    if (peer_) enet_peer_reset(peer_);
    if (host_) enet_host_destroy(host_);
    peer_ = nullptr;
    host_ = nullptr;
    welcomed_ = in_room_ = refused_ = false;
    // Discards every delayed packet, so none is released to a peer that no longer exists or into
    // the next connection.
    delay_.drop_if([](int) { return true; });
  }
  void lost(std::string reason) {
    drop_connection();
    events_.emplace_back(ServiceLost{std::move(reason)});
  }
  void on_packet(std::span<const std::uint8_t> packet);
  void on_pong(const Pong& p);
  void track_room(const Message& m);

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  Hello hello_;
  bool welcomed_ = false;
  bool refused_ = false;
  bool in_room_ = false;
  RoomJoined room_;
  std::uint32_t players_online_ = 0;
  std::uint32_t rooms_on_server_ = 0;
  std::vector<MultiplayerEvent> events_;
  DelayLine<int> delay_;
  std::uint32_t ping_sequence_ = 0;
  std::uint64_t next_ping_ = 0;
  std::deque<PingSample> samples_;
  double ping_ms_ = -1;
  double offset_us_ = 0;
};

void RoomClient::service() {
  if (!host_) return;
  ENetEvent e;
  // A zero timeout polls without blocking the frame.
  while (host_ && enet_host_service(host_, &e, 0) > 0) {
    switch (e.type) {
      // Goes straight to transmit(), so simulated conditions do not delay the greeting.
      case ENET_EVENT_TYPE_CONNECT: transmit(encode(hello_), true); break;
      case ENET_EVENT_TYPE_RECEIVE:
        // The span points into ENet's packet, which is freed on the next line, so on_packet() must
        // not keep it.
        on_packet({e.packet->data, e.packet->dataLength});
        enet_packet_destroy(e.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // With the pointer cleared, drop_connection() skips the reset and only destroys the host.
        peer_ = nullptr;  // ENet has let it go already
        // refused_ is tested first so that a refusal is not reported as a silent server; the
        // reason is chosen before lost() clears these flags.
        lost(refused_    ? "refused by the server"
             : welcomed_ ? "disconnected by the server"
                         : "the server did not answer");
        return;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  const std::uint64_t now = local_micros();
  if (welcomed_ && now >= next_ping_) {
    next_ping_ = now + static_cast<std::uint64_t>(kPingInterval * 1e6);
    // Pings take the same route as other messages, so a simulated delay shows up in the measured
    // ping.
    send(Ping{++ping_sequence_, now}, false);
  }
  delay_.release(now, [&](const auto& p) { transmit(p.data, p.reliable); });
  if (host_) enet_host_flush(host_);
}

void RoomClient::on_packet(std::span<const std::uint8_t> packet) {
  std::optional<Message> m = decode(packet);
  if (!m || sent_by_client(type_of(*m))) return;  // a broken server packet is dropped, never trusted
  if (const auto* pong = std::get_if<Pong>(&*m)) {
    on_pong(*pong);
    return;
  }
  if (const auto* w = std::get_if<Welcome>(&*m)) {
    welcomed_ = true;
    // A first estimate that ignores travel time: server time 5,000,000 at local 2,000,000 gives
    // 3,000,000. Pongs replace it.
    offset_us_ = static_cast<double>(w->server_time) - static_cast<double>(local_micros());
    // Makes the first ping due in this same service() call.
    next_ping_ = 0;
  }
  if (std::holds_alternative<Refused>(*m)) refused_ = true;
  if (const auto* info = std::get_if<LobbyInfo>(&*m)) {
    players_online_ = info->players_online;
    rooms_on_server_ = info->rooms;
  }
  // Must come before the move below, which empties the message. The caller thus finds room()
  // already updated when it takes the event.
  track_room(*m);
  events_.emplace_back(std::move(*m));
}

void RoomClient::track_room(const Message& m) {
  if (const auto* j = std::get_if<RoomJoined>(&m)) {
    room_ = *j;
    in_room_ = true;
  } else if (const auto* e = std::get_if<PlayerEntered>(&m)) {
    room_.players.push_back(e->player);
  } else if (const auto* l = std::get_if<PlayerLeft>(&m)) {
    std::erase_if(room_.players, [&](const RoomPlayer& p) { return p.number == l->number; });
  } else if (const auto* c = std::get_if<MasterChanged>(&m)) {
    room_.master = c->master;
  }
}

// The clock offset comes from the sample with the shortest round trip among
// the last few: its half-way guess is the least wrong.
void RoomClient::on_pong(const Pong& p) {
  const std::uint64_t now = local_micros();
  // A time later than now would wrap round in the unsigned subtraction below.
  if (p.client_time > now) return;
  const double rtt = static_cast<double>(now - p.client_time);
  // Assumes the reply took half the round trip. Sent at 1,000,000, received at 1,040,000 with
  // server time 5,000,000: the round trip is 40,000 and the offset 5,000,000 + 20,000 - 1,040,000
  // = 3,980,000.
  const double offset = static_cast<double>(p.server_time) + rtt / 2 - static_cast<double>(now);
  samples_.push_back({rtt, offset});
  if (samples_.size() > 8) samples_.pop_front();
  const auto best = std::min_element(samples_.begin(), samples_.end(),
                                     [](const PingSample& a, const PingSample& b) { return a.rtt_us < b.rtt_us; });
  offset_us_ = best->offset_us;
  // Negative means nothing measured yet, so the first sample is taken whole. After that 40 ms
  // followed by 60 ms gives 28 + 18 = 46 ms, which damps single spikes.
  ping_ms_ = ping_ms_ < 0 ? rtt / 1000 : ping_ms_ * 0.7 + rtt / 1000 * 0.3;
}

}  // namespace

std::unique_ptr<Multiplayer> make_room_client() { return std::make_unique<RoomClient>(); }

}  // namespace platform
