#pragma once
// kerbside-server's transport: one RoomServer behind several ENet hosts on the
// same UDP port, one thread each, with the network condition simulator on
// everything they send.
//
// One ENet host holds at most 4095 peers and serves them on one thread, so a
// machine's server would stop at one core. Each host has its own socket bound
// to the same address and port (SO_REUSEPORT): the kernel hands each client's
// datagrams, by its address and port, always to the same socket, so a player
// stays on the host it arrived at. The rooms are one directory for all hosts:
// a host takes the service's lock for a batch of events, and what the service
// sends to a player of another host goes to that host's inbox, which wakes it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/net_conditions.h"
#include "server/room_server.h"

namespace server {

inline constexpr std::size_t kMaxHosts = 64;

struct HostSettings {
  std::string bind_address = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port
  std::string application_version;
  protocol::NetConditions conditions;
  std::size_t hosts = 1;  // ENet hosts (threads) on the port, 1 to kMaxHosts
  ServerLimits limits;    // limits.max_peers is each host's number of slots
};

// One host a core (kerbside-server's default), at most kMaxHosts.
std::size_t hosts_for_this_machine();

class EnetRoomServer {
 public:
  // Binds every host at once. Throws std::runtime_error naming the address
  // when it cannot listen (also when another server holds the port).
  explicit EnetRoomServer(const HostSettings& settings);
  // Stops, and tells every peer the server is going, so they hear it at once
  // instead of after ENet's time-out.
  ~EnetRoomServer();
  EnetRoomServer(const EnetRoomServer&) = delete;
  EnetRoomServer& operator=(const EnetRoomServer&) = delete;

  std::uint16_t port() const;
  std::size_t hosts() const;
  // Serves every host on a thread of its own until stop().
  void start();
  void stop();
  ServerStats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
