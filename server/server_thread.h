#pragma once
// The room service on a thread of its own, for a game that serves its own
// online races (two windows on one machine pair with no server started by
// hand). The same EnetRoomHost as kerbside-server; only the loop differs.
#include <atomic>
#include <memory>
#include <thread>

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

  std::uint16_t port() const { return port_; }

 private:
  std::unique_ptr<EnetRoomHost> host_;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

}  // namespace server
