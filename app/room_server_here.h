#pragma once
// Lets the game serve online races from its own process when no room server
// answers on this machine (multiplayer.server = "auto", platform/room_service.h):
// hands platform/ a starter that runs server/'s room server on a thread.
namespace kerbside {

void allow_serving_from_this_game();

}  // namespace kerbside
