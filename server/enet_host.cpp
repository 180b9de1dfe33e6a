#include "server/enet_host.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Every ENet service walks all of the host's peer slots twice, whatever woke
// it, so with many players waking for each packet costs more than the
// packets. Past kBusyEvents a second from at least kBatchPlayers players the
// server takes its packets in batches at most kBatchInterval apart instead: a
// state waits at most that long, and an idle server still answers at once.
// A few players never batch: their walks are short and a batch would only
// hold each of their packets back (a call's round trip by up to the interval).
constexpr double kBusyEvents = 2000;
constexpr std::size_t kBatchPlayers = 64;
constexpr auto kBatchInterval = std::chrono::milliseconds(1);
constexpr auto kRateWindow = std::chrono::milliseconds(100);

// Events a second, over the last window.
class EventRate {
 public:
  void count(int events, Clock::time_point now) {
    events_ += events;
    if (now - window_start_ < kRateWindow) return;
    rate_ = events_ / std::chrono::duration<double>(now - window_start_).count();
    events_ = 0;
    window_start_ = now;
  }
  bool busy() const { return rate_ > kBusyEvents; }

 private:
  Clock::time_point window_start_ = Clock::now();
  int events_ = 0;
  double rate_ = 0;
};

// ENet walks host->peerCount slots on every service, and the host is made with
// room for every player it may ever hold: with a few players the walk over
// empty slots was most of a call's time in the server. Between services the
// server lets ENet see only the slots up to the highest one in use (in any
// state but disconnected), as many again and kSpareSlots more, so a new player
// finds a free slot (ENet gives the lowest free one). A burst of connections
// larger than that in one service waits for the client's resend of its
// connect, by when the slots have doubled, and doubled again.
constexpr std::size_t kSpareSlots = 64;

void fit_peer_slots(ENetHost& host, std::size_t allocated) {
  std::size_t in_use = host.peerCount;
  while (in_use > 0 && host.peers[in_use - 1].state == ENET_PEER_STATE_DISCONNECTED) --in_use;
  host.peerCount = std::min(allocated, 2 * in_use + kSpareSlots);
}

std::uint64_t micros_since(std::chrono::steady_clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}
}  // namespace

struct EnetRoomHost::Impl {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  ENetHost* host = nullptr;
  RoomServer rooms;
  std::map<PeerId, ENetPeer*> peers;
  PeerId next_peer = 1;
  protocol::DelayLine<PeerId> delay;
  EventRate rate;
  Clock::time_point last_batch = Clock::now();
  std::size_t allocated_slots = 0;

  explicit Impl(const HostSettings& s)
      : rooms(s.application_version, [this] { return micros_since(start); }, 1, s.limits) {
    delay.set_conditions(s.conditions);
  }

  void transmit(PeerId peer, const protocol::Bytes& data, bool reliable) {
    const auto it = peers.find(peer);
    if (it == peers.end()) return;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(it->second, reliable ? protocol::kReliableChannel : protocol::kStateChannel, packet) != 0)
      enet_packet_destroy(packet);
  }

  void flush_rooms() {
    const std::uint64_t now = micros_since(start);
    for (Outgoing& o : rooms.take_outgoing()) {
      if (delay.conditions().active())
        delay.push(now, o.peer, std::move(o.data), o.reliable);
      else
        transmit(o.peer, o.data, o.reliable);
    }
    delay.release(now, [&](const auto& p) { transmit(p.target, p.data, p.reliable); });
    for (PeerId peer : rooms.take_disconnects()) {
      const auto it = peers.find(peer);
      if (it == peers.end()) continue;
      enet_peer_disconnect_later(it->second, 0);
    }
  }

  void on_event(const ENetEvent& e) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = next_peer++;
        if (!rooms.connected(id, e.peer->address.host)) {
          enet_peer_disconnect_now(e.peer, 0);  // no disconnect event follows; the slot is free at once
          break;
        }
        e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers[id] = e.peer;
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
        const bool reliable = (e.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
        rooms.received(id, {e.packet->data, e.packet->dataLength}, protocol::Delivery{e.channelID, reliable});
        enet_packet_destroy(e.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
        peers.erase(id);
        delay.drop_if([id](PeerId p) { return p == id; });
        rooms.disconnected(id);
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
};

EnetRoomHost::EnetRoomHost(const HostSettings& settings) : impl_(std::make_unique<Impl>(settings)) {
  if (enet_initialize() != 0) throw std::runtime_error("ENet could not start");
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, settings.bind_address.c_str()) != 0)
    throw std::runtime_error("\"" + settings.bind_address + "\" is not an IPv4 address");
  address.port = settings.port;
  impl_->host = enet_host_create(&address, settings.limits.max_peers, protocol::kChannels, 0, 0);
  if (!impl_->host)
    throw std::runtime_error("cannot listen on " + settings.bind_address + ":" + std::to_string(settings.port) +
                             " (is another program using the port?)");
  impl_->allocated_slots = impl_->host->peerCount;
  fit_peer_slots(*impl_->host, impl_->allocated_slots);
}

EnetRoomHost::~EnetRoomHost() {
  if (impl_->host) impl_->host->peerCount = impl_->allocated_slots;  // ENet frees every slot it made
  if (impl_->host) enet_host_destroy(impl_->host);
  enet_deinitialize();
}

std::uint16_t EnetRoomHost::port() const {
  ENetAddress bound{};
  enet_socket_get_address(impl_->host->socket, &bound);
  return bound.port;
}

void EnetRoomHost::serve(std::uint32_t timeout_ms) {
  if (impl_->rate.busy() && impl_->peers.size() >= kBatchPlayers)
    std::this_thread::sleep_until(impl_->last_batch + kBatchInterval);
  impl_->last_batch = Clock::now();
  ENetEvent event;
  // A short wait so the simulator's held packets leave close to their time.
  const std::uint32_t wait = impl_->delay.held() ? 1 : timeout_ms;
  int events = 0;
  if (enet_host_service(impl_->host, &event, wait) > 0) {
    do {
      impl_->on_event(event);
      ++events;
    } while (enet_host_check_events(impl_->host, &event) > 0);
  }
  impl_->rate.count(events, Clock::now());
  impl_->rooms.expire();
  // What the rooms queued leaves at the start of the next serve(), which sends
  // before it waits: flushing here too would walk every peer once more per
  // wake-up, the server's largest cost with many players.
  impl_->flush_rooms();
  fit_peer_slots(*impl_->host, impl_->allocated_slots);
}

void EnetRoomHost::disconnect_all() {
  for (const auto& [id, peer] : impl_->peers) enet_peer_disconnect_now(peer, 0);
  impl_->peers.clear();
}

const RoomServer& EnetRoomHost::rooms() const { return impl_->rooms; }

}  // namespace server
