#pragma once
// Harness commands for the platform stand-ins:
//   ads first|second interstitial|rewarded|banner fill on|off
//   ads second result finished|skipped|failed
//   focus lost|gained
//   net reachable true|false|auto
//   net latency|jitter|loss|connect|disconnect|lobby|until ...,
//   expect net ..., print net     the room service (net_script_commands.h)
//   expect event first NAME LEVEL          an event the first service got
//   expect event second NAME KEY VALUE     an event the second service got
// (events count from the start of the process, which is the script's start).
// The ad and network commands change the running configuration, so they act
// exactly as the same settings in the configuration file would.
#include "engine/harness/script.h"

namespace platform {

void add_platform_script_commands();

eng::ScriptResult ads_command(eng::ScriptContext& ctx);
eng::ScriptResult focus_command(eng::ScriptContext& ctx);
eng::ScriptResult net_command(eng::ScriptContext& ctx);
eng::ScriptResult expect_event_command(eng::ScriptContext& ctx);

}  // namespace platform
