/*
 * Decides whether the device counts as online. The setting is consulted first and, unless it
 * forces an answer, the flags of the machine's interfaces decide; the overload taking both as
 * arguments does so without touching configuration or system.
 */
#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <string>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "platform/platform_config.h"

namespace platform {

std::vector<NetInterface> machine_interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    eng::log::warning("network check: getifaddrs failed; reporting no connection");
    return {};
  }
  std::vector<NetInterface> interfaces;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    // getifaddrs lists an entry per address, so one interface can appear several times; that does
    // not matter to a test for any match.
    interfaces.push_back({(flags & IFF_UP) != 0, (flags & IFF_RUNNING) != 0, (flags & IFF_LOOPBACK) != 0});
  }
  freeifaddrs(list);
  return interfaces;
}

std::optional<bool> parse_reachable_override(std::string_view setting) {
  if (setting == "true") return true;
  if (setting == "false") return false;
  return std::nullopt;
}

bool network_reachable(std::string_view setting, std::span<const NetInterface> interfaces) {
  if (auto forced = parse_reachable_override(setting)) return *forced;
  // An empty list, as after a getifaddrs failure, gives false.
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetInterface& i) { return i.up && i.running && !i.loopback; });
}

bool network_reachable() {
  const eng::Config& config = eng::config();
  const std::string setting = config.find(kReachableKey) ? config.get_string(kReachableKey) : "auto";
  if (auto forced = parse_reachable_override(setting)) return *forced;  // without asking the machine
  return network_reachable(setting, machine_interfaces());
}

}  // namespace platform
