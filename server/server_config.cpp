/*
 * Turns TOML text into a HostSettings, starting from a base the caller passes in.
 * apply_config_file reads the file whole and hands its text to apply_config_text, which parses it
 * and gives each top-level entry to apply_key; the limits table goes on from there to
 * apply_limits. The helpers write into the settings as they go and return nullopt when a value was
 * taken or a Refusal when it was not, and the first Refusal ends the run. Since the base is passed
 * by value, a half-changed copy is dropped with the error and the caller's settings stay as they
 * were.
 */
#include "server/server_config.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <toml++/toml.h>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "protocol/net_conditions.h"

namespace server {

namespace {

// A refused value: where it is and why.
struct Refusal {
  // Points into the parsed table, so a Refusal must be turned into text while that table is still
  // alive.
  const toml::node* node;
  std::string why;
};

std::string where(std::string_view source, const toml::node* node) {
  return node ? fmt::format("{}:{}", source, node->source().begin.line) : std::string(source);
}

// Both bounds are allowed values. A value of another type, such as 7777.0 or "7777", gets the same
// message as one out of range, and `out` is written only on success.
std::optional<Refusal> read_integer(const toml::node& node, std::string_view key, std::int64_t low, std::int64_t high,
                                    std::int64_t& out) {
  const auto* value = node.as_integer();
  if (!value || value->get() < low || value->get() > high)
    return Refusal{&node, fmt::format("{} must be a whole number from {} to {}", key, low, high)};
  out = value->get();
  return std::nullopt;
}

std::optional<Refusal> read_string(const toml::node& node, std::string_view key, std::string& out) {
  const auto* value = node.as_string();
  if (!value) return Refusal{&node, fmt::format("{} must be a string in double quotes", key)};
  out = value->get();
  return std::nullopt;
}

// inet_pton returns 1 only for a full dotted address, so host names, "::1" and an empty string are
// all turned down here rather than when the socket is opened.
bool is_ipv4(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::optional<Refusal> apply_limits(const toml::node& node, HostSettings& settings) {
  const auto* limits = node.as_table();
  if (!limits) return Refusal{&node, "limits must be a table ([limits])"};
  for (const auto& [key, value] : *limits) {
    std::int64_t number = 0;
    if (key.str() == "max_peers") {
      if (auto refused = read_integer(value, "limits.max_peers", 1, kMaxPeersPerHost, number)) return refused;
      settings.limits.max_peers = static_cast<std::size_t>(number);
      // The reserve shrinks with a small host, to at most a quarter of its slots: max_peers = 100
      // gives min(64, 25) = 25 and leaves 75 for peers that have not greeted, while 4000 keeps the
      // default 64. Left at 64, it would exceed the whole of a 50-slot host.
      settings.limits.reserved_slots = std::min(settings.limits.reserved_slots, settings.limits.max_peers / 4);
    } else {
      return Refusal{&value, fmt::format("unknown key \"limits.{}\"", key.str())};
    }
  }
  return std::nullopt;
}

std::optional<Refusal> apply_key(std::string_view key, const toml::node& node, HostSettings& settings) {
  std::int64_t number = 0;
  std::string text;
  if (key == "port") {
    // The range check has to come before the cast below, which would otherwise wrap 65536 to port
    // 0.
    if (auto refused = read_integer(node, key, 0, 65535, number)) return refused;
    settings.port = static_cast<std::uint16_t>(number);
  } else if (key == "bind") {
    if (auto refused = read_string(node, key, text)) return refused;
    if (!is_ipv4(text)) return Refusal{&node, fmt::format("bind \"{}\" is not an IPv4 address such as 0.0.0.0", text)};
    settings.bind_address = text;
  } else if (key == "version") {
    if (auto refused = read_string(node, key, text)) return refused;
    if (text.empty()) return Refusal{&node, "version must not be empty"};
    settings.application_version = text;
  } else if (key == "simulate") {
    if (auto refused = read_string(node, key, text)) return refused;
    const auto parsed = protocol::parse_net_conditions(text);
    if (!parsed.conditions) return Refusal{&node, "simulate: " + parsed.error};
    settings.conditions = *parsed.conditions;
  } else if (key == "hosts") {
    if (auto refused = read_integer(node, key, 1, static_cast<std::int64_t>(kMaxHosts), number)) return refused;
    settings.hosts = static_cast<std::size_t>(number);
  } else if (key == "limits") {
    return apply_limits(node, settings);
  } else {
    return Refusal{&node, fmt::format("unknown key \"{}\"", key)};
  }
  return std::nullopt;
}

}  // namespace

ConfigResult apply_config_text(std::string_view text, std::string_view source, HostSettings base) {
  toml::table table;
  try {
    table = toml::parse(text, source);
  } catch (const toml::parse_error& e) {
    return {std::nullopt, fmt::format("{}:{}: {}", source, e.source().begin.line, e.description())};
  }
  for (const auto& [key, value] : table) {
    if (auto refused = apply_key(key.str(), value, base))
      return {std::nullopt, fmt::format("{}: {}", where(source, refused->node), refused->why)};
  }
  return {std::move(base), {}};
}

ConfigResult apply_config_file(const std::filesystem::path& file, HostSettings base) {
  std::error_code ec;
  // The error_code overload keeps a failed lookup from throwing. A directory also ends here, with
  // the same message.
  if (!std::filesystem::is_regular_file(file, ec))
    return {std::nullopt, fmt::format("{}: no such file", file.string())};
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Checked before parsing because a file that did not open yields empty text, which is valid TOML
  // and would pass as a file that changes nothing.
  if (!in.is_open() || in.bad()) return {std::nullopt, fmt::format("{}: cannot be read", file.string())};
  return apply_config_text(text, file.string(), std::move(base));
}

std::string describe(const HostSettings& settings) {
  return fmt::format("{}:{}, version {}, {} host{} of at most {} connections{}{}", settings.bind_address, settings.port,
                     settings.application_version, settings.hosts, settings.hosts == 1 ? "" : "s",
                     settings.limits.max_peers, settings.conditions.active() ? ", simulating " : "",
                     settings.conditions.active() ? protocol::to_string(settings.conditions) : "");
}

}  // namespace server
