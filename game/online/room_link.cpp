#include "game/online/room_link.h"

#include <string>
#include <utility>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/platform_config.h"

namespace game::online {
namespace {

struct Link {
  std::unique_ptr<platform::Multiplayer> client;
  std::vector<platform::MultiplayerEvent> queue;
  std::uint64_t serviced_world = 0;  // the World whose late hook services the client
};

Link& link() {
  static Link l;
  return l;
}

void service_and_queue() {
  Link& l = link();
  if (!l.client) return;
  l.client->service();
  for (auto& e : l.client->take_events()) l.queue.push_back(std::move(e));
}

// Each World gets the hook once; a World made later (a test's) gets its own.
void hook_into_world() {
  eng::World* world = eng::World::current();
  Link& l = link();
  if (!world || world->serial() == l.serviced_world) return;
  l.serviced_world = world->serial();
  world->add_hook(eng::Hook::late, service_and_queue);
}

std::string config_string(std::string_view key, std::string fallback) {
  const eng::Config& config = eng::config();
  return config.find(key) ? config.get_string(key) : fallback;
}

}  // namespace

platform::Multiplayer& room_client() {
  Link& l = link();
  if (!l.client) l.client = platform::make_room_client();
  hook_into_world();
  return *l.client;
}

void set_room_client(std::unique_ptr<platform::Multiplayer> client) {
  Link& l = link();
  if (l.client) l.client->disconnect();
  l.client = std::move(client);
  l.queue.clear();
  hook_into_world();
}

std::string_view application_version() {
  static std::string version;
  version = config_string("app.version", std::string(protocol::kApplicationVersion));
  return version;
}

bool connect_room_client(std::string_view nickname) {
  platform::Multiplayer& client = room_client();
  const eng::Config& config = eng::config();
  const std::string host = config_string(platform::kHostKey, "127.0.0.1");
  const auto port = static_cast<std::uint16_t>(config.find(platform::kPortKey) ? config.get_int(platform::kPortKey) : 7777);
  if (const auto parsed = protocol::parse_net_conditions(config_string(platform::kSimulateKey, ""));
      parsed.conditions) {
    client.set_conditions(*parsed.conditions);
  }
  if (client.connect(host, port, application_version(), nickname)) return true;
  eng::log::warning("cannot reach the room server at {}:{}", host, port);
  return false;
}

std::vector<platform::MultiplayerEvent> take_room_events() {
  room_client();
  return std::exchange(link().queue, {});
}

bool connected_and_ready() { return link().client && link().client->connected(); }

void send_room_call(std::string_view name, std::vector<protocol::CallArg> args) {
  room_client().call(0, name, std::move(args));
}

}  // namespace game::online
