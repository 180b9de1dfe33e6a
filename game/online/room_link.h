#pragma once
// The game's one connection to the room service, kept for the whole process:
// the room a player is in outlives the lobby, the race and the result scenes.
//
// The client is the platform's, made on first use (platform::room_service():
// the room server's client, which serves from this game when no server
// answers on the machine; or the one a test put in its place). Once a frame, in the World's late
// hook, it is serviced and what arrived is queued; the scene controller of the
// moment takes the queue in its update(). Events wait in the queue across a
// scene load, so a call delivered while the next scene is being built (a
// player's ready announcement, say) reaches that scene's controller.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/multiplayer.h"

namespace game::online {

platform::Multiplayer& room_client();
// Replaces the client (tests, the harness); the old one is disconnected and
// its queued events dropped.
void set_room_client(std::unique_ptr<platform::Multiplayer> client);

// Connects to "multiplayer.host" and "multiplayer.port" with "app.version"
// and the nickname, as "multiplayer.server" says, with the
// "multiplayer.simulate" conditions; false when
// the connection could not even start (a bad address).
bool connect_room_client(std::string_view nickname);
// The application version sent to the service ("app.version").
std::string_view application_version();

// Every event since the last call, in order of arrival.
std::vector<platform::MultiplayerEvent> take_room_events();
// Welcomed by the server and not lost since.
bool connected_and_ready();

// Sends a remote call on the room (object 0) to every player in it, this one
// included, through the server.
void send_room_call(std::string_view name, std::vector<protocol::CallArg> args = {});

}  // namespace game::online
