#pragma once
// The device's network reachability, as the online screens ask for it.
#include <optional>
#include <string_view>

namespace platform {

// True while any network interface other than loopback is up, unless
// "network.reachable" says "true" or "false" (the harness sets it with
// `net reachable true|false`).
bool network_reachable();

// The machine's own answer, from getifaddrs.
bool any_non_loopback_interface_up();

// "true" / "false" override the machine; "auto" (and anything else) does not.
std::optional<bool> parse_reachable_override(std::string_view setting);

}  // namespace platform
