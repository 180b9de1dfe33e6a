// kerbside-server: the room service for online races.
//   kerbside-server [--config FILE] [--port N] [--bind ADDRESS] [--version V] [--simulate "latency=120ms jitter=20ms
//   loss=2%"]
//                   [--hosts N] [--max-peers N] [--per-address N] [--call-rate-scale F]
//   kerbside-server --check-config FILE
// --port 0 picks a free port; the line "listening on ADDRESS:PORT" says which.
// Options given on the command line win over the settings file's values.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "protocol/messages.h"
#include "protocol/net_conditions.h"
#include "server/enet_host.h"
#include "server/server_config.h"

namespace {

// The handler only sets this flag, because the C++ standard lets a signal handler do little more
// than write a volatile sig_atomic_t. main polls it every 20 ms and does the real shutdown on its
// own thread.
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

// Printed through data() as a C string, which works because the view covers a whole literal with
// its terminating zero. A view cut out of a longer text would print past its end.
constexpr std::string_view kUsage =
    "Usage: kerbside-server [--config FILE] [--port N] [--bind ADDRESS] [--version V] [--simulate CONDITIONS]\n"
    "                       [--hosts N] [--max-peers N] [--per-address N] [--call-rate-scale F]\n"
    "  or:  kerbside-server --check-config FILE\n"
    "Serves the rooms of Kerbside's online races over UDP (ENet).\n"
    "\n"
    "Options:\n"
    "  --config FILE        settings file (TOML: port, bind, version, simulate, hosts, [limits] max_peers);\n"
    "                       options given here win over its values\n"
    "  --check-config FILE  check a settings file, print what it sets and exit (status 1 when it is wrong)\n"
    "  --port N             UDP port to listen on (default 7777; 0 picks a free one)\n"
    "  --bind ADDRESS       IPv4 address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN)\n"
    "  --version V          application version the server accepts (default the game's own)\n"
    "  --simulate TEXT      network conditions, e.g. \"latency=120ms jitter=20ms loss=2%\"\n"
    "  --hosts N            ENet hosts on the port, each on a thread of its own (default one per core,\n"
    "                       at most 64); players of one room may be on different hosts\n"
    "  --max-peers N        connections each host holds at most (default 4000, at most 4095)\n"
    "  --per-address N      connections one address may hold (default 32)\n"
    "  --call-rate-scale F  multiplies the calls and bytes a second a player may send (default 1)\n";

// Returns 2, so a script can tell a wrong command line from the 1 that main returns for a bad
// settings file or a server that cannot start.
int usage_error(const std::string& what) {
  std::fprintf(stderr, "kerbside-server: %s\n%s", what.c_str(), kUsage.data());
  return 2;
}

// The options as given, before the settings file is read.
struct CommandLine {
  // An unset optional means the option was not given and leaves the settings alone; an empty
  // string is still a given value. Keeping the raw text lets main read the settings file first and
  // lay these over it.
  std::optional<std::string> config, check_config, port, bind, version, simulate, hosts, max_peers, per_address,
      call_rate_scale;
};

// A whole number from `low` to `high`, or nothing.
std::optional<long> number_in(const std::string& text, long low, long high) {
  char* end = nullptr;
  // strtol leaves `end` at the first character it cannot use, so "80x" is refused at the x. An
  // empty text would read as 0 with `end` on the terminator, hence its own test. A number too big
  // for long comes back as the largest long, which is above the `high` of every caller here.
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < low || n > high) return std::nullopt;
  return n;
}

// The command line's options; nullopt after printing the usage or a usage error (its status in `status`).
std::optional<CommandLine> parse_command_line(int argc, char** argv, int& status) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes effect as soon as it is reached; an unknown option before it has already ended the
    // loop with an error.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage.data(), stdout);
      status = 0;
      return std::nullopt;
    }
    // Points at the field the value goes into, null for an unknown option. A repeated option
    // overwrites the earlier one: "--port 1 --port 2" leaves 2.
    std::optional<std::string>* slot = arg == "--config"            ? &line.config
                                       : arg == "--check-config"    ? &line.check_config
                                       : arg == "--port"            ? &line.port
                                       : arg == "--bind"            ? &line.bind
                                       : arg == "--version"         ? &line.version
                                       : arg == "--simulate"        ? &line.simulate
                                       : arg == "--hosts"           ? &line.hosts
                                       : arg == "--max-peers"       ? &line.max_peers
                                       : arg == "--per-address"     ? &line.per_address
                                       : arg == "--call-rate-scale" ? &line.call_rate_scale
                                                                    : nullptr;
    if (!slot) {
      status = usage_error("unknown option \"" + std::string(arg) + "\"");
      return std::nullopt;
    }
    // The next argument is the value whatever it looks like: "--port --bind" gives port the text
    // "--bind", which number_in refuses later.
    if (i + 1 >= argc) {
      status = usage_error("\"" + std::string(arg) + "\" needs a value");
      return std::nullopt;
    }
    *slot = argv[++i];
  }
  return line;
}

// The command line's values over `settings`; an empty string, or the message of a usage error.
std::string apply_command_line(const CommandLine& line, server::HostSettings& settings) {
  // Options are applied one after another, so an error can leave `settings` half changed; main
  // then exits without using them.
  if (line.port) {
    const auto port = number_in(*line.port, 0, 65535);
    if (!port) return "--port \"" + *line.port + "\" is not a port number from 0 to 65535";
    settings.port = static_cast<std::uint16_t>(*port);
  }
  if (line.hosts) {
    const auto n = number_in(*line.hosts, 1, static_cast<long>(server::kMaxHosts));
    if (!n) return "--hosts \"" + *line.hosts + "\" is not a number from 1 to " + std::to_string(server::kMaxHosts);
    settings.hosts = static_cast<std::size_t>(*n);
  }
  server::ServerLimits& limits = settings.limits;
  if (line.max_peers) {
    const auto n = number_in(*line.max_peers, 1, 4095);  // ENet's most peers a host
    if (!n) return "--max-peers \"" + *line.max_peers + "\" is not a number from 1 to 4095";
    limits.max_peers = static_cast<std::size_t>(*n);
    // Shrinks the reserve with the host: 100 slots keep at most 25 for greeted players, 3 slots
    // keep none. Otherwise a small --max-peers could fall below the reserve, and RoomServer would
    // have no slot for a peer that has yet to greet.
    limits.reserved_slots = std::min(limits.reserved_slots, limits.max_peers / 4);
  }
  if (line.per_address) {
    const auto n = number_in(*line.per_address, 1, 1'000'000);
    if (!n) return "--per-address \"" + *line.per_address + "\" is not a number from 1 to 1000000";
    limits.per_address = static_cast<std::size_t>(*n);
  }
  if (line.call_rate_scale) {
    const std::string& value = *line.call_rate_scale;
    char* end = nullptr;
    // strtod also reads "nan" and "inf". The test below negates "inside the range" so that NaN,
    // for which both comparisons are false, is refused too.
    const double f = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !(f >= 0.01 && f <= 10000))
      return "--call-rate-scale \"" + value + "\" is not a number from 0.01 to 10000";
    // Scales whatever the defaults or the settings file left here. Rates and bursts grow together,
    // so an empty bucket takes as long to fill as before.
    limits.calls_per_second *= f, limits.call_burst *= f, limits.call_bytes_per_second *= f,
        limits.call_byte_burst *= f;
  }
  // Not checked here: an address that cannot be bound shows up as an exception from
  // EnetRoomServer's constructor.
  if (line.bind) settings.bind_address = *line.bind;
  if (line.version) settings.application_version = *line.version;
  if (line.simulate) {
    const auto parsed = protocol::parse_net_conditions(*line.simulate);
    if (!parsed.conditions) return "--simulate: " + parsed.error;
    // Replaces the earlier conditions as a whole; nothing from the settings file's text is merged
    // in.
    settings.conditions = *parsed.conditions;
  }
  return {};
}

server::HostSettings default_settings() {
  server::HostSettings settings;
  settings.port = 7777;
  settings.hosts = server::hosts_for_this_machine();
  settings.application_version = std::string(protocol::kApplicationVersion);
  return settings;
}

// Starts from the same defaults as a normal start, but builds no server, so a valid file may still
// name an address or port that cannot be bound.
int check_config(const std::string& file) {
  const auto result = server::apply_config_file(file, default_settings());
  if (!result.settings) {
    std::fprintf(stderr, "kerbside-server: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("kerbside-server: %s is valid: %s\n", file.c_str(), server::describe(*result.settings).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Whole lines at once, also into a pipe or the journal.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int status = 0;
  const auto line = parse_command_line(argc, argv, status);
  // The message is already printed: status is 0 after --help and 2 after an error.
  if (!line) return status;
  if (line->check_config) {
    // argc counts the program's name, so the option and its file make exactly 3.
    if (argc != 3) return usage_error("--check-config takes the file and no other option");
    return check_config(*line->check_config);
  }
  // The order gives the precedence: defaults, then the settings file, then the command line, each
  // over the one before.
  server::HostSettings settings = default_settings();
  if (line->config) {
    auto result = server::apply_config_file(*line->config, settings);
    if (!result.settings) {
      std::fprintf(stderr, "kerbside-server: %s\n", result.error.c_str());
      return 1;
    }
    settings = *result.settings;
  }
  if (const std::string error = apply_command_line(*line, settings); !error.empty()) return usage_error(error);

  try {
    // The constructor binds the port, so a port in use throws here, before anything claims to be
    // listening. The destructor, which tells the peers, runs at the end of this block.
    server::EnetRoomServer server(settings);
    // Until here a Ctrl-C still ends the process by the default action.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Prints server.port() because settings.port stays 0 when a free port was asked for. The
    // temporary string from to_string lives until printf has returned, so its c_str() stays valid.
    std::printf("kerbside-server: listening on %s:%u (version %s, %zu hosts of %zu connections%s%s)\n",
                settings.bind_address.c_str(), server.port(), settings.application_version.c_str(), server.hosts(),
                settings.limits.max_peers, settings.conditions.active() ? ", simulating " : "",
                settings.conditions.active() ? protocol::to_string(settings.conditions).c_str() : "");
    std::fflush(stdout);
    server.start();
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Stopped before the counts are read, so the totals printed are the final ones.
    server.stop();
    const server::ServerStats s = server.stats();
    // uint64_t is unsigned long on some platforms and unsigned long long on others; the cast makes
    // %llu right on both.
    const auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf(
        "kerbside-server: stopped; %llu malformed packets dropped, %llu peers disconnected for them, "
        "%llu for their call rate, %llu dropped before greeting, %llu connections refused\n",
        n(s.malformed), n(s.disconnected_for_malformed), n(s.disconnected_for_rate), n(s.dropped_ungreeted),
        n(s.refused_connections));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kerbside-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
