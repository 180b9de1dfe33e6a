#pragma once
// The device's network reachability, as the online screens ask for it.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// A network interface as the check sees it (getifaddrs' IFF_UP, IFF_RUNNING
// and IFF_LOOPBACK flags).
struct NetInterface {
  bool up = false;
  bool running = false;  // a link (a cable in, an associated access point)
  bool loopback = false;
};

// True while any interface other than loopback is up and running, unless
// "network.reachable" says "true" or "false" (the harness sets it with
// `net reachable true|false`).
bool network_reachable();

// The same decision for a given setting and list of interfaces.
bool network_reachable(std::string_view setting, std::span<const NetInterface> interfaces);

// The machine's interfaces, from getifaddrs; none (with a warning) when it fails.
std::vector<NetInterface> machine_interfaces();

// "true" / "false" override the machine; "auto" (and anything else) does not.
std::optional<bool> parse_reachable_override(std::string_view setting);

}  // namespace platform
