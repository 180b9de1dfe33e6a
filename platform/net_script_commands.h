#pragma once
// Harness commands for the room service's connection (room_service.h):
//   net latency MS | net jitter MS | net loss PERCENT
//                          the simulator on what this game sends, through
//                          multiplayer.simulate (so they act as the same
//                          setting in the configuration file would, at once)
//   net connect [NICKNAME] connects as the configuration says (app.version)
//   net disconnect
//   net lobby              joins the lobby (and asks for its figures again)
//   net until connected|online N|rooms N [within S]
//                          runs frames until the connection is welcomed, or
//                          until the lobby counts N players online or N rooms
//                          on the server (asked again every half second); the
//                          frames run at real time, since the network does,
//                          and it fails after S real seconds (default 10).
//                          `rooms` lets a second game stake only once the
//                          first one's room is there to be joined
//   expect net connected|hosting true|false
//                          welcomed; serving online races from this game
//   expect net ping MIN MAX  the smoothed ping, in milliseconds
//   expect net online N
//   print net              the connection in one line
// The network runs on real time while a headless script's frames run back to
// back: a script that plays against another game runs its frames at real time
// (`pace real`, the application's) or waits in `net until`.
#include "engine/harness/script.h"

namespace platform {

inline constexpr const char* kNetCommandUsage =
    "net reachable true|false|auto | net latency MS | net jitter MS | net loss PERCENT | net connect [NICKNAME] | "
    "net disconnect | net lobby | net until connected|online N|rooms N [within S]";

// The words after "net" other than "reachable".
eng::ScriptResult room_net_command(eng::ScriptContext& ctx);
void add_net_script_commands();

}  // namespace platform
