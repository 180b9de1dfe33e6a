#include "server/enet_host.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Every ENet service walks all of the host's peer slots twice, whatever woke
// it, so with many players waking for each packet costs more than the
// packets. Past kBusyEvents a second from at least kBatchPlayers players the
// host takes its packets in batches at most kBatchInterval apart instead: a
// state waits at most that long, and an idle server still answers at once.
// A few players never batch: their walks are short and a batch would only
// hold each of their packets back (a call's round trip by up to the interval).
constexpr double kBusyEvents = 2000;
constexpr std::size_t kBatchPlayers = 64;
constexpr auto kBatchInterval = std::chrono::milliseconds(1);
constexpr auto kRateWindow = std::chrono::milliseconds(100);
// How long a host waits for a packet before it lets ENet resend and ping. A
// host without players has nothing to resend: it waits longer, so an idle
// server of a host a core stays near no CPU (a datagram or a hand-off wakes it).
constexpr int kServeWaitMs = 5;
constexpr int kIdleWaitMs = 100;
// Each host's socket buffers. ENet asks for 256 KB, which on loopback holds a
// few hundred small datagrams: a few milliseconds of a crowded host, so one
// slow turn of its loop lost states. The kernel caps what a program without
// CAP_NET_ADMIN gets at net.core.rmem_max and wmem_max.
constexpr int kSocketBuffer = 8 * 1024 * 1024;

// Events a second, over the last window.
class EventRate {
 public:
  void count(std::size_t events, Clock::time_point now) {
    events_ += events;
    if (now - window_start_ < kRateWindow) return;
    rate_ = static_cast<double>(events_) / std::chrono::duration<double>(now - window_start_).count();
    events_ = 0;
    window_start_ = now;
  }
  bool busy() const { return rate_ > kBusyEvents; }

 private:
  Clock::time_point window_start_ = Clock::now();
  std::size_t events_ = 0;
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

std::uint64_t micros_since(Clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

std::string address_text(const HostSettings& s, std::uint16_t port) {
  return s.bind_address + ":" + std::to_string(port);
}

void grow_buffer(int fd, int option, int forced) {
  // As root the forced option passes the kernel's cap; elsewhere it is refused
  // and the plain one gets what the cap allows.
  if (setsockopt(fd, SOL_SOCKET, forced, &kSocketBuffer, sizeof kSocketBuffer) != 0)
    setsockopt(fd, SOL_SOCKET, option, &kSocketBuffer, sizeof kSocketBuffer);
}

// A UDP socket bound to `address`; with `share_port`, one of a group of
// sockets on the same port. -1 when it cannot bind.
int bound_socket(const ENetAddress& address, bool share_port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(address.port);
  sin.sin_addr.s_addr = address.host;  // ENet keeps it in network order
  if ((share_port && setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) ||
      bind(fd, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
    close(fd);
    return -1;
  }
  grow_buffer(fd, SO_RCVBUF, SO_RCVBUFFORCE);
  grow_buffer(fd, SO_SNDBUF, SO_SNDBUFFORCE);
  return fd;
}

std::uint16_t bound_port(int fd) {
  sockaddr_in sin{};
  socklen_t size = sizeof sin;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &size);
  return ntohs(sin.sin_port);
}

// Sockets sharing a port take any newcomer of the same user into their
// group, so a second server on the port would quietly get half the players.
// A plain bind first finds the port taken, as a single host's bind would.
bool port_is_free(const ENetAddress& address) {
  const int fd = bound_socket(address, false);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// What a host hands the service: one ENet event, decoded outside the lock.
// The host did its own part of it (its peer's id, its slot) before.
struct Pending {
  ENetEventType type;
  PeerId id;
  std::uint32_t address;  // of a connection
  std::optional<protocol::Message> message;
  protocol::Delivery how;
};

// A host's events of one turn, for whichever thread next serves the rooms.
struct Batch {
  std::size_t host;
  std::vector<Pending> events;
};

// What the service sends through a host: filled under the service's lock, in
// the service's order, by whichever thread served the rooms; sent by its host.
struct Inbox {
  std::mutex mutex;
  std::vector<Outgoing> packets;
  std::vector<PeerId> disconnects;
  std::vector<PeerId> refused;  // connections the service did not take: dropped at once
  bool empty() const { return packets.empty() && disconnects.empty() && refused.empty(); }
};

}  // namespace

struct EnetRoomServer::Impl {
  struct Host {
    std::size_t index = 0;
    ENetHost* enet = nullptr;
    std::size_t allocated_slots = 0;
    int wake = -1;  // an eventfd that other hosts write when they filled the inbox
    std::atomic<bool> wake_pending = false;
    Inbox inbox;
    std::map<PeerId, ENetPeer*> peers;  // touched only by the host's thread
    std::vector<PeerId> slot_ids;       // the peer in each ENet slot, 0 for none

    PeerId id_of(const ENetPeer* peer) const { return slot_ids[static_cast<std::size_t>(peer - enet->peers)]; }
    void set_id(const ENetPeer* peer, PeerId id) { slot_ids[static_cast<std::size_t>(peer - enet->peers)] = id; }
    protocol::DelayLine<PeerId> delay;
    EventRate rate;
    Clock::time_point last_batch = Clock::now();
    std::vector<Pending> pending;
    std::thread thread;
  };

  HostSettings settings;
  Clock::time_point start = Clock::now();
  std::uint16_t port = 0;

  // The service, and which host each of its peers is on, under one lock.
  // A host never waits for it: it leaves its batch in `handed`, and the
  // thread holding the lock serves the batches left (serve_rooms). With a
  // dozen hosts waiting in turn, each hand-over of the lock cost a thread
  // wake-up, more than the rooms' work, and the hosts fell behind.
  mutable std::mutex mutex;
  RoomServer rooms;
  std::unordered_map<PeerId, std::size_t> host_of;
  std::mutex handed_mutex;
  std::vector<Batch> handed;
  std::atomic<PeerId> next_peer = 1;

  std::vector<std::unique_ptr<Host>> hosts;
  std::atomic<bool> stopping = false;
  bool running = false;

  explicit Impl(const HostSettings& s)
      : settings(s),
        rooms(
            s.application_version, [this] { return micros_since(start); }, 1, s.limits) {}

  ~Impl() {
    for (auto& h : hosts) {
      if (h->enet) {
        h->enet->peerCount = h->allocated_slots;  // ENet frees every slot it made
        enet_host_destroy(h->enet);
      }
      if (h->wake >= 0) close(h->wake);
    }
  }

  void open_hosts() {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings.bind_address.c_str()) != 0)
      throw std::runtime_error("\"" + settings.bind_address + "\" is not an IPv4 address");
    address.port = settings.port;
    const bool share = settings.hosts > 1;
    if (share && address.port != 0 && !port_is_free(address)) throw cannot_listen(address.port);
    for (std::size_t i = 0; i < settings.hosts; ++i) {
      const int fd = bound_socket(address, share);
      if (fd < 0) throw cannot_listen(address.port);
      address.port = bound_port(fd);  // the first host's choice when asked for any port
      add_host(fd, address);
    }
    port = address.port;
  }

  std::runtime_error cannot_listen(std::uint16_t p) const {
    return std::runtime_error("cannot listen on " + address_text(settings, p) +
                              " (is another program using the port?)");
  }

  // An ENet host on the socket `fd` (ENet makes a socket of its own when it
  // binds, which could not share the port).
  void add_host(int fd, const ENetAddress& address) {
    auto h = std::make_unique<Host>();
    h->index = hosts.size();
    h->enet = enet_host_create(nullptr, settings.limits.max_peers, protocol::kChannels, 0, 0);
    h->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!h->enet || h->wake < 0) {
      close(fd);
      if (h->enet) enet_host_destroy(h->enet);
      if (h->wake >= 0) close(h->wake);
      throw std::runtime_error("cannot make a host for " + address_text(settings, address.port));
    }
    enet_socket_destroy(h->enet->socket);
    h->enet->socket = fd;
    h->enet->address = address;
    h->allocated_slots = h->enet->peerCount;
    h->slot_ids.assign(h->allocated_slots, 0);
    h->delay.set_conditions(settings.conditions);
    fit_peer_slots(*h->enet, h->allocated_slots);
    hosts.push_back(std::move(h));
  }

  void serve_until_stopped(Host& h) {
    while (!stopping.load(std::memory_order_relaxed)) serve(h);
  }

  void serve(Host& h) {
    if (h.rate.busy() && h.peers.size() >= kBatchPlayers) std::this_thread::sleep_until(h.last_batch + kBatchInterval);
    h.last_batch = Clock::now();
    wait_for_work(h);
    receive(h);
    if (!h.pending.empty()) {
      const std::lock_guard lock(handed_mutex);
      handed.push_back({h.index, std::exchange(h.pending, {})});
    }
    serve_rooms();
    send(h);
    fit_peer_slots(*h.enet, h.allocated_slots);
  }

  // Until a datagram, a hand-off from another host or the wait's end. A short
  // wait while the simulator holds packets, so they leave close to their time.
  void wait_for_work(Host& h) {
    pollfd fds[2] = {{h.enet->socket, POLLIN, 0}, {h.wake, POLLIN, 0}};
    if (h.wake_pending.load()) return;
    poll(fds, 2, h.delay.held() ? 1 : h.peers.empty() ? kIdleWaitMs : kServeWaitMs);
  }

  // ENet sends what was queued and reads what came; its events, decoded,
  // with the host's own part done.
  void receive(Host& h) {
    h.pending.clear();
    ENetEvent e;
    if (enet_host_service(h.enet, &e, 0) > 0) {
      do {
        h.pending.push_back(take_event(h, e));
      } while (enet_host_check_events(h.enet, &e) > 0);
    }
    h.rate.count(h.pending.size(), Clock::now());
  }

  Pending take_event(Host& h, const ENetEvent& e) {
    Pending p{e.type, h.id_of(e.peer), e.peer->address.host, std::nullopt, {}};
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        p.id = new_peer_id();
        // A room's states are a few dozen bytes 20 times a second; ENet's
        // throttle, made for streams that fill a link, dropped them whenever
        // a loaded host's round trips wavered. This keeps it off both ways
        // (ENet tells the client too).
        enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                     0);
        h.set_id(e.peer, p.id);
        h.peers[p.id] = e.peer;
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        p.message = protocol::decode({e.packet->data, e.packet->dataLength});
        p.how = {e.channelID, (e.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0};
        enet_packet_destroy(e.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        h.set_id(e.peer, 0);
        h.peers.erase(p.id);
        h.delay.drop_if([id = p.id](PeerId peer) { return peer == id; });
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    return p;
  }

  // Serves the batches handed over, unless another thread is at it (it will
  // serve this host's too). A batch handed over while the holder was letting
  // go is looked for once more after; one handed over later still waits for
  // the next host's turn (a millisecond on a busy server). A holder that
  // served for as long as batches came would leave its own host unserved.
  void serve_rooms() {
    for (int round = 0; round < 2; ++round) {
      std::vector<std::size_t> woken;
      {
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock) return;
        std::vector<Batch> batches;
        {
          const std::lock_guard taking(handed_mutex);
          batches.swap(handed);
        }
        for (Batch& b : batches) hand_to_rooms(b);
        rooms.expire();
        woken = route();
      }
      for (std::size_t i : woken) wake(*hosts[i]);
      const std::lock_guard taking(handed_mutex);
      if (handed.empty()) return;
    }
  }

  // 0 is nobody, also once the ids wrap around.
  PeerId new_peer_id() {
    PeerId id = next_peer++;
    while (id == 0) id = next_peer++;
    return id;
  }

  // Under the lock.
  void hand_to_rooms(Batch& b) {
    for (Pending& p : b.events) {
      switch (p.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (rooms.connected(p.id, p.address, b.host)) {
            host_of[p.id] = b.host;
          } else {
            Inbox& inbox = hosts[b.host]->inbox;
            const std::lock_guard lock(inbox.mutex);
            inbox.refused.push_back(p.id);
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE: rooms.received(p.id, std::move(p.message), p.how); break;
        case ENET_EVENT_TYPE_DISCONNECT:
          if (p.id == 0) break;
          rooms.disconnected(p.id);
          host_of.erase(p.id);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
  }

  // Under the lock, so every host's inbox is in the service's order. The
  // hosts whose empty inbox this filled, to wake.
  std::vector<std::size_t> route() {
    std::vector<std::size_t> woken;
    std::vector<Outgoing> out = rooms.take_outgoing();
    std::vector<PeerId> gone = rooms.take_disconnects();
    if (out.empty() && gone.empty()) return woken;
    std::vector<std::vector<Outgoing>> packets(hosts.size());
    std::vector<std::vector<PeerId>> disconnects(hosts.size());
    for (Outgoing& o : out) {
      if (const auto it = host_of.find(o.peer); it != host_of.end()) packets[it->second].push_back(std::move(o));
    }
    for (PeerId peer : gone) {
      if (const auto it = host_of.find(peer); it != host_of.end()) disconnects[it->second].push_back(peer);
    }
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      if (packets[i].empty() && disconnects[i].empty()) continue;
      Inbox& inbox = hosts[i]->inbox;
      const std::lock_guard lock(inbox.mutex);
      if (inbox.empty()) woken.push_back(i);
      std::move(packets[i].begin(), packets[i].end(), std::back_inserter(inbox.packets));
      inbox.disconnects.insert(inbox.disconnects.end(), disconnects[i].begin(), disconnects[i].end());
    }
    return woken;
  }

  void wake(Host& h) {
    if (h.wake_pending.exchange(true)) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(h.wake, &one, sizeof one);
  }

  void transmit(Host& h, PeerId peer, const protocol::Bytes& data, bool reliable) {
    const auto it = h.peers.find(peer);
    if (it == h.peers.end()) return;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(it->second, reliable ? protocol::kReliableChannel : protocol::kStateChannel, packet) != 0)
      enet_packet_destroy(packet);
  }

  // Sends the host's inbox: ENet would send it at the next service, after the
  // wait, so it is flushed now when there is any.
  void send(Host& h) {
    if (h.wake_pending.exchange(false)) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto got = read(h.wake, &count, sizeof count);
    }
    std::vector<Outgoing> packets;
    std::vector<PeerId> disconnects, refused;
    {
      const std::lock_guard lock(h.inbox.mutex);
      packets.swap(h.inbox.packets);
      disconnects.swap(h.inbox.disconnects);
      refused.swap(h.inbox.refused);
    }
    for (PeerId peer : refused) {
      const auto it = h.peers.find(peer);
      if (it == h.peers.end()) continue;
      h.set_id(it->second, 0);
      enet_peer_disconnect_now(it->second, 0);  // no disconnect event follows; the slot is free at once
      h.peers.erase(it);
      h.delay.drop_if([peer](PeerId p) { return p == peer; });
    }
    const std::uint64_t now = micros_since(start);
    for (Outgoing& o : packets) {
      if (h.delay.conditions().active())
        h.delay.push(now, o.peer, std::move(o.data), o.reliable);
      else
        transmit(h, o.peer, o.data, o.reliable);
    }
    bool released = false;
    h.delay.release(now, [&](const auto& p) {
      transmit(h, p.target, p.data, p.reliable);
      released = true;
    });
    for (PeerId peer : disconnects) {
      if (const auto it = h.peers.find(peer); it != h.peers.end()) enet_peer_disconnect_later(it->second, 0);
    }
    if (!packets.empty() || !disconnects.empty() || released) enet_host_flush(h.enet);
  }

  void disconnect_all(Host& h) {
    for (const auto& [id, peer] : h.peers) enet_peer_disconnect_now(peer, 0);
    h.peers.clear();
  }
};

std::size_t hosts_for_this_machine() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxHosts);
}

EnetRoomServer::EnetRoomServer(const HostSettings& settings) : impl_(std::make_unique<Impl>(settings)) {
  if (settings.hosts < 1 || settings.hosts > kMaxHosts)
    throw std::runtime_error("a server has 1 to " + std::to_string(kMaxHosts) + " hosts");
  if (enet_initialize() != 0) throw std::runtime_error("ENet could not start");
  try {
    impl_->open_hosts();
  } catch (...) {
    impl_.reset();
    enet_deinitialize();
    throw;
  }
}

EnetRoomServer::~EnetRoomServer() {
  stop();
  for (auto& h : impl_->hosts) impl_->disconnect_all(*h);
  impl_.reset();
  enet_deinitialize();
}

std::uint16_t EnetRoomServer::port() const { return impl_->port; }
std::size_t EnetRoomServer::hosts() const { return impl_->hosts.size(); }

void EnetRoomServer::start() {
  if (impl_->running) return;
  impl_->running = true;
  impl_->stopping = false;
  for (auto& h : impl_->hosts) h->thread = std::thread([this, host = h.get()] { impl_->serve_until_stopped(*host); });
}

void EnetRoomServer::stop() {
  if (!impl_->running) return;
  impl_->stopping = true;
  for (auto& h : impl_->hosts) impl_->wake(*h);
  for (auto& h : impl_->hosts) h->thread.join();
  impl_->running = false;
}

ServerStats EnetRoomServer::stats() const {
  const std::lock_guard lock(impl_->mutex);
  return impl_->rooms.stats();
}

}  // namespace server
