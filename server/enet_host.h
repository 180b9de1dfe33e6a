#pragma once
// kerbside-server's transport: a RoomServer on an ENet host, with the
// network condition simulator on everything it sends.
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/net_conditions.h"
#include "server/room_server.h"

namespace server {

struct HostSettings {
  std::string bind_address = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port
  std::string application_version;
  protocol::NetConditions conditions;
  ServerLimits limits;  // limits.max_peers is also the host's number of slots
};

class EnetRoomHost {
 public:
  // Throws std::runtime_error naming the address when it cannot listen.
  explicit EnetRoomHost(const HostSettings& settings);
  ~EnetRoomHost();
  EnetRoomHost(const EnetRoomHost&) = delete;
  EnetRoomHost& operator=(const EnetRoomHost&) = delete;

  std::uint16_t port() const;
  // Serves for up to timeout_ms: receives, hands packets to the rooms, sends.
  void serve(std::uint32_t timeout_ms);
  // Tells every peer the server is going, so they hear it at once instead of
  // after ENet's time-out.
  void disconnect_all();
  const RoomServer& rooms() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
