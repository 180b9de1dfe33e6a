/*
 * Adapts server/'s ServerThread to platform/'s LocalServer interface, so that platform/ can start
 * a server through a callback and hold it without naming a server/ type.
 */
#include "app/room_server_here.h"

#include <memory>

#include "platform/room_service.h"
#include "server/server_thread.h"

namespace kerbside {
namespace {

class ThreadedServer final : public platform::LocalServer {
 public:
  explicit ThreadedServer(const server::HostSettings& settings) : thread_(settings) {}
  std::uint16_t port() const override { return thread_.port(); }

 private:
  // Held by value, so it lives exactly as long as this adapter.
  server::ServerThread thread_;
};

}  // namespace

// Builds no server itself: each call of the starter makes a separate one, owned by its caller.
void allow_serving_from_this_game() {
  platform::set_local_server_starter(
      [](const platform::LocalServerRequest& r) -> std::unique_ptr<platform::LocalServer> {
        // Settings the request does not carry keep HostSettings' defaults.
        server::HostSettings settings;
        settings.bind_address = r.bind_address;
        settings.port = r.port;
        settings.application_version = r.version;
        return std::make_unique<ThreadedServer>(settings);
      });
}

}  // namespace kerbside
