#pragma once
// kerbside-server's settings file, TOML; a service reads /etc/kerbside/server.toml.
//
//   port = 7777          UDP port to listen on, 0 to 65535 (0 picks a free one)
//   bind = "0.0.0.0"     IPv4 address to listen on, in dotted form
//   version = "1.1"      application version the server accepts; a game of
//                        another version is refused (default the game's own)
//   simulate = ""        network conditions on what the server sends, as
//                        --simulate takes them ("latency=120ms loss=2%")
//   hosts = 8            ENet hosts on the port, one thread each, 1 to
//                        kMaxHosts (default one per core)
//   [limits]
//   max_peers = 4000     connections each host holds at once, 1 to kMaxPeersPerHost
//
// Every key may be left out, and keeps the value it had before the file. An
// unknown key or table, a value of the wrong type or outside its range, or a
// file that does not parse is refused whole: the error names the file, the
// line and the key, and nothing of the file is used.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/enet_host.h"

namespace server {

// ENet serves at most this many peers on one host.
inline constexpr std::size_t kMaxPeersPerHost = 4095;

struct ConfigResult {
  std::optional<HostSettings> settings;  // the settings with the file's values; nullopt on an error
  std::string error;                     // "FILE:LINE: ..." when settings is nullopt
};

// `base` with the values of the TOML `text`; `source` names it in errors.
ConfigResult apply_config_text(std::string_view text, std::string_view source, HostSettings base);
// The same for a file, which must exist and be readable.
ConfigResult apply_config_file(const std::filesystem::path& file, HostSettings base);

// One line for --check-config: "0.0.0.0:7777, version 1.1, 8 hosts of at most 4000 connections".
std::string describe(const HostSettings& settings);

}  // namespace server
