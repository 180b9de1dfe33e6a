#pragma once
// The room service on a thread of its own, for a game that serves its own
// online races (two windows on one machine pair with no server started by
// hand). The same EnetRoomServer as kerbside-server, on the settings' hosts
// (one unless they say otherwise).
#include <memory>

#include "server/enet_host.h"

namespace server {

class ServerThread {
 public:
  // Listens at once, so a taken port throws here (std::runtime_error naming
  // the address), then serves on its own thread until destroyed.
  explicit ServerThread(const HostSettings& settings);
  ~ServerThread();
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

  std::uint16_t port() const { return server_->port(); }

 private:
  std::unique_ptr<EnetRoomServer> server_;
};

}  // namespace server
