/*
 * Keeps one process-wide event queue between the platform's room client and whichever scene is
 * running. The World's late hook services the client and moves its events into the queue, and
 * take_room_events() empties it. Functions that need a client go through room_client(), which also
 * hooks the current World, so events keep flowing after a World is replaced.
 */
#include "game/online/room_link.h"

#include <string>
#include <utility>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/platform_config.h"
#include "platform/room_service.h"

namespace game::online {
namespace {

// The client itself is the platform's (platform/room_service.h), which also
// serves from this game when no server answers on the machine.
struct Link {
  std::vector<platform::MultiplayerEvent> queue;
  std::uint64_t serviced_world = 0;  // the World whose late hook services the client
};

Link& link() {
  static Link l;
  return l;
}

// Asks only for a client that is already open, so the hook never creates one. Servicing comes
// before take_events(), so what it delivers is queued in the same frame.
void service_and_queue() {
  platform::Multiplayer* client = platform::room_service_if_open();
  if (!client) return;
  platform::service_room_service();
  for (auto& e : client->take_events()) link().queue.push_back(std::move(e));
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
  platform::Multiplayer& client = platform::room_service();
  hook_into_world();
  return client;
}

void set_room_client(std::unique_ptr<platform::Multiplayer> client) {
  platform::set_room_service(std::move(client));
  // Events left over from the old client must not reach a scene that now talks to the new one.
  link().queue.clear();
  hook_into_world();
}

// The view points into a static string that each call reassigns, so copy it before calling again.
std::string_view application_version() {
  static std::string version;
  version = config_string("app.version", std::string(protocol::kApplicationVersion));
  return version;
}

bool connect_room_client(std::string_view nickname) {
  room_client();
  if (platform::connect_room_service(application_version(), nickname)) return true;
  eng::log::warning(
      "cannot reach the room server at {}:{}", config_string(platform::kHostKey, "127.0.0.1"),
      eng::config().find(platform::kPortKey) ? eng::config().get_int(platform::kPortKey) : platform::kDefaultPort);
  return false;
}

std::vector<platform::MultiplayerEvent> take_room_events() {
  // Called for its side effect: a World made since the last call gets its hook here.
  room_client();
  return std::exchange(link().queue, {});
}

bool connected_and_ready() {
  const platform::Multiplayer* client = platform::room_service_if_open();
  return client && client->connected();
}

void send_room_call(std::string_view name, std::vector<protocol::CallArg> args) {
  room_client().call(0, name, std::move(args));
}

}  // namespace game::online
