#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "platform/platform_config.h"

namespace platform {

bool any_non_loopback_interface_up() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    eng::log::warning("network check: getifaddrs failed; reporting no connection");
    return false;
  }
  bool up = false;
  for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

std::optional<bool> parse_reachable_override(std::string_view setting) {
  if (setting == "true") return true;
  if (setting == "false") return false;
  return std::nullopt;
}

bool network_reachable() {
  const eng::Config& config = eng::config();
  if (config.find(kReachableKey)) {
    if (auto forced = parse_reachable_override(config.get_string(kReachableKey))) return *forced;
  }
  return any_non_loopback_interface_up();
}

}  // namespace platform
