// kerbside-server: the room service for online races.
//   kerbside-server [--port N] [--bind ADDRESS] [--version V] [--simulate "latency=120ms jitter=20ms loss=2%"]
//                   [--max-peers N] [--per-address N] [--call-rate-scale F]
// --port 0 picks a free port; the line "listening on ADDRESS:PORT" says which.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/messages.h"
#include "protocol/net_conditions.h"
#include "server/enet_host.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

constexpr std::string_view kUsage =
    "usage: kerbside-server [--port N] [--bind ADDRESS] [--version V] [--simulate CONDITIONS]\n"
    "                       [--max-peers N] [--per-address N] [--call-rate-scale F]\n"
    "  --port N          UDP port to listen on (default 7777; 0 picks a free one)\n"
    "  --bind ADDRESS    IPv4 address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN)\n"
    "  --version V       application version the server accepts (default the game's own)\n"
    "  --simulate TEXT   network conditions, e.g. \"latency=120ms jitter=20ms loss=2%\"\n"
    "  --max-peers N     connections the server holds at most (default 4000, at most 4095)\n"
    "  --per-address N   connections one address may hold (default 32)\n"
    "  --call-rate-scale F  multiplies the calls and bytes a second a player may send (default 1)\n";

int usage_error(const std::string& what) {
  std::fprintf(stderr, "kerbside-server: %s\n%s", what.c_str(), kUsage.data());
  return 2;
}

// A whole number from `low` to `high`, or nothing.
std::optional<long> number_in(const std::string& text, long low, long high) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < low || n > high) return std::nullopt;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  server::HostSettings settings;
  settings.port = 7777;
  settings.application_version = std::string(protocol::kApplicationVersion);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (i + 1 >= argc) return usage_error("\"" + std::string(arg) + "\" needs a value or is unknown");
    const std::string value = argv[++i];
    if (arg == "--port") {
      const auto port = number_in(value, 0, 65535);
      if (!port) return usage_error("--port \"" + value + "\" is not a port number from 0 to 65535");
      settings.port = static_cast<std::uint16_t>(*port);
    } else if (arg == "--max-peers") {
      const auto n = number_in(value, 1, 4095);  // ENet's most peers a host
      if (!n) return usage_error("--max-peers \"" + value + "\" is not a number from 1 to 4095");
      settings.limits.max_peers = static_cast<std::size_t>(*n);
      settings.limits.reserved_slots = std::min(settings.limits.reserved_slots, settings.limits.max_peers / 4);
    } else if (arg == "--call-rate-scale") {
      char* end = nullptr;
      const double f = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !(f >= 0.01 && f <= 10000))
        return usage_error("--call-rate-scale \"" + value + "\" is not a number from 0.01 to 10000");
      server::ServerLimits& l = settings.limits;
      l.calls_per_second *= f, l.call_burst *= f, l.call_bytes_per_second *= f, l.call_byte_burst *= f;
    } else if (arg == "--per-address") {
      const auto n = number_in(value, 1, 1'000'000);
      if (!n) return usage_error("--per-address \"" + value + "\" is not a number from 1 to 1000000");
      settings.limits.per_address = static_cast<std::size_t>(*n);
    } else if (arg == "--bind") {
      settings.bind_address = value;
    } else if (arg == "--version") {
      settings.application_version = value;
    } else if (arg == "--simulate") {
      const auto parsed = protocol::parse_net_conditions(value);
      if (!parsed.conditions) return usage_error("--simulate: " + parsed.error);
      settings.conditions = *parsed.conditions;
    } else {
      return usage_error("unknown option \"" + std::string(arg) + "\"");
    }
  }

  try {
    server::EnetRoomHost host(settings);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::printf("kerbside-server: listening on %s:%u (version %s%s%s)\n", settings.bind_address.c_str(), host.port(),
                settings.application_version.c_str(), settings.conditions.active() ? ", simulating " : "",
                settings.conditions.active() ? protocol::to_string(settings.conditions).c_str() : "");
    std::fflush(stdout);
    while (!g_stop) host.serve(5);
    const auto& s = host.rooms().stats();
    const auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("kerbside-server: stopped; %llu malformed packets dropped, %llu peers disconnected for them, "
                "%llu for their call rate, %llu dropped before greeting, %llu connections refused\n",
                n(s.malformed), n(s.disconnected_for_malformed), n(s.disconnected_for_rate), n(s.dropped_ungreeted),
                n(s.refused_connections));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kerbside-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
