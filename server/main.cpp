// kerbside-server: the room service for online races.
//   kerbside-server [--port N] [--bind ADDRESS] [--version V] [--simulate "latency=120ms jitter=20ms loss=2%"]
// --port 0 picks a free port; the line "listening on ADDRESS:PORT" says which.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "protocol/messages.h"
#include "protocol/net_conditions.h"
#include "server/enet_host.h"

namespace {

// The handler only sets this flag, of a type a signal handler may write. The main loop looks at it
// between serve() calls, so the shutdown itself runs in ordinary code.
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

constexpr std::string_view kUsage =
    "usage: kerbside-server [--port N] [--bind ADDRESS] [--version V] [--simulate CONDITIONS]\n"
    "  --port N          UDP port to listen on (default 7777; 0 picks a free one)\n"
    "  --bind ADDRESS    IPv4 address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN)\n"
    "  --version V       application version the server accepts (default the game's own)\n"
    "  --simulate TEXT   network conditions, e.g. \"latency=120ms jitter=20ms loss=2%\"\n";

// Exit code 2 means a bad command line; a failure while starting or running returns 1.
int usage_error(const std::string& what) {
  std::fprintf(stderr, "kerbside-server: %s\n%s", what.c_str(), kUsage.data());
  return 2;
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
    // This runs before the option's name is looked at, so a last argument without a value gets the
    // same message whether it is known or not.
    if (i + 1 >= argc) return usage_error("\"" + std::string(arg) + "\" needs a value or is unknown");
    const std::string value = argv[++i];
    if (arg == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value.c_str(), &end, 10);
      // An empty value needs its own test, since strtol then leaves end on the terminator as after
      // a full parse. "77x" stops at the x, and a number too large for a long comes back as its
      // limit, which the range test refuses.
      if (value.empty() || *end != '\0' || port < 0 || port > 65535)
        return usage_error("--port \"" + value + "\" is not a port number from 0 to 65535");
      settings.port = static_cast<std::uint16_t>(port);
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
    // The constructor throws when it cannot listen, so the line below is printed only once the
    // port is bound.
    server::EnetRoomHost host(settings);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // host.port() is the port really bound, which differs from settings.port when that is 0.
    std::printf("kerbside-server: listening on %s:%u (version %s%s%s)\n", settings.bind_address.c_str(), host.port(),
                settings.application_version.c_str(), settings.conditions.active() ? ", simulating " : "",
                settings.conditions.active() ? protocol::to_string(settings.conditions).c_str() : "");
    // Output to a pipe is usually buffered, so without the flush a program waiting for this line
    // to learn the port could wait until exit.
    std::fflush(stdout);
    while (!g_stop) host.serve(5);
    // The stats belong to the host, so they are printed before it goes out of scope.
    const auto& s = host.rooms().stats();
    std::printf("kerbside-server: stopped; %llu malformed packets dropped, %llu peers disconnected for them\n",
                static_cast<unsigned long long>(s.malformed),
                static_cast<unsigned long long>(s.disconnected_for_malformed));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kerbside-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
