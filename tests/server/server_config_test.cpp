// kerbside-server's settings file: what each value sets, and every way a file
// is refused with the line and key named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "server/server_config.h"

namespace {

using server::apply_config_text;
using server::HostSettings;

// Checks how settings text is laid over a set of starting values. These defaults are the base for
// every case, so a key missing from the text must come out as given here or as HostSettings itself
// initialises it. Two tables of rows feed the parameterised tests, one for texts that yield
// settings and one for texts that yield an error instead. The last two tests go through a real
// path on disk and also check the one-line description of the result.
HostSettings defaults() {
  HostSettings s;
  s.port = 7777;
  s.application_version = "1.1";
  return s;
}

// One row holds a text and the complete outcome expected from it, including values the text does
// not mention, so a setting changed by accident shows up too.
struct Accepted {
  const char* name;
  const char* text;
  std::uint16_t port;
  const char* bind;
  const char* version;
  std::size_t max_peers;
  bool simulating;
  // Stays last with a default so that rows which do not set hosts can leave it out; a field added
  // after it would need a default as well.
  std::size_t hosts = 1;
};

class AcceptedConfig : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedConfig, SetsWhatItNamesAndKeepsTheRest) {
  const Accepted& c = GetParam();
  const auto result = apply_config_text(c.text, "server.toml", defaults());
  // Must be fatal: the lines below dereference settings, which is empty when the text was refused.
  ASSERT_TRUE(result.settings) << result.error;
  EXPECT_EQ(result.settings->port, c.port);
  EXPECT_EQ(result.settings->bind_address, c.bind);
  EXPECT_EQ(result.settings->application_version, c.version);
  EXPECT_EQ(result.settings->limits.max_peers, c.max_peers);
  EXPECT_EQ(result.settings->conditions.active(), c.simulating);
  EXPECT_EQ(result.settings->hosts, c.hosts);
}

// The rows sit on the accepted edges: ports 0 and 65535, peers 1 and 4095, hosts up to 64.
// limits.max_peers as a dotted key means the same as max_peers under [limits]. Each row's name
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    ServerConfig, AcceptedConfig,
    ::testing::Values(
        Accepted{"empty", "", 7777, "127.0.0.1", "1.1", 4000, false},
        Accepted{"comments_only", "# nothing set\n", 7777, "127.0.0.1", "1.1", 4000, false},
        Accepted{"the_shipped_file", "port = 7800\nbind = \"0.0.0.0\"\n[limits]\nmax_peers = 4000\n", 7800, "0.0.0.0",
                 "1.1", 4000, false},
        Accepted{"free_port", "port = 0", 0, "127.0.0.1", "1.1", 4000, false},
        Accepted{"highest_port_and_fewest_peers", "port = 65535\n[limits]\nmax_peers = 1", 65535, "127.0.0.1", "1.1", 1,
                 false},
        Accepted{"most_peers_one_host_serves", "limits.max_peers = 4095", 7777, "127.0.0.1", "1.1", 4095, false},
        Accepted{"another_version", "version = \"1.2\"", 7777, "127.0.0.1", "1.2", 4000, false},
        Accepted{"simulated_network", "simulate = \"latency=120ms loss=2%\"", 7777, "127.0.0.1", "1.1", 4000, true},
        Accepted{"eight_hosts", "hosts = 8", 7777, "127.0.0.1", "1.1", 4000, false, 8},
        Accepted{"most_hosts", "hosts = 64\n[limits]\nmax_peers = 4095", 7777, "127.0.0.1", "1.1", 4095, false, 64}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
  const char* name;
  const char* text;
  const char* line;  // "server.toml:N"
  const char* says;
};

class RefusedConfig : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedConfig, NamesTheLineAndTheKey) {
  const Refused& c = GetParam();
  const auto result = apply_config_text(c.text, "server.toml", defaults());
  ASSERT_FALSE(result.settings);
  EXPECT_EQ(result.error.rfind(std::string(c.line) + ": ", 0), 0u) << result.error;
  EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
}

// Several rows lie one step past an accepted edge: port 65536, 4096 peers, 65 hosts. Where the
// faulty key sits on the second line, as after the leading newline in port_too_high, the row
// proves that lines are really counted rather than always given as 1.
INSTANTIATE_TEST_SUITE_P(
    ServerConfig, RefusedConfig,
    ::testing::Values(
        Refused{"not_toml", "port = 7777\nport 7778\n", "server.toml:2", ""},
        Refused{"unknown_key", "port = 7777\nprot = 7778\n", "server.toml:2", "unknown key \"prot\""},
        Refused{"unknown_limit", "[limits]\nmax_rooms = 10\n", "server.toml:2", "unknown key \"limits.max_rooms\""},
        Refused{"port_as_text", "port = \"7777\"", "server.toml:1", "port must be a whole number from 0 to 65535"},
        Refused{"port_too_high", "\nport = 65536", "server.toml:2", "from 0 to 65535"},
        Refused{"port_negative", "port = -1", "server.toml:1", "from 0 to 65535"},
        Refused{"port_fraction", "port = 7777.5", "server.toml:1", "whole number"},
        Refused{"bind_name", "bind = \"localhost\"", "server.toml:1", "not an IPv4 address"},
        Refused{"bind_ipv6", "bind = \"::1\"", "server.toml:1", "not an IPv4 address"},
        Refused{"bind_number", "bind = 0", "server.toml:1", "bind must be a string"},
        Refused{"empty_version", "version = \"\"", "server.toml:1", "version must not be empty"},
        Refused{"bad_simulation", "simulate = \"latency=fast\"", "server.toml:1", "simulate: "},
        Refused{"no_peers", "[limits]\nmax_peers = 0", "server.toml:2",
                "limits.max_peers must be a whole number from 1"},
        Refused{"more_peers_than_a_host_serves", "[limits]\nmax_peers = 4096", "server.toml:2", "to 4095"},
        Refused{"limits_not_a_table", "limits = 5", "server.toml:1", "limits must be a table"},
        Refused{"no_hosts", "hosts = 0", "server.toml:1", "hosts must be a whole number from 1 to 64"},
        Refused{"more_hosts_than_allowed", "port = 1\nhosts = 65", "server.toml:2", "from 1 to 64"},
        Refused{"hosts_as_text", "hosts = \"all\"", "server.toml:1", "hosts must be a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

// The temporary directory does exist, yet it must give the same message as a missing path, with
// the path in front in place of a line number.
TEST(ServerConfigFile, AFileThatIsMissingOrAFolderIsRefusedByName) {
  for (const std::filesystem::path& file :
       {std::filesystem::path("/nonexistent/server.toml"), std::filesystem::temp_directory_path()}) {
    const auto result = server::apply_config_file(file, defaults());
    EXPECT_FALSE(result.settings);
    EXPECT_EQ(result.error, file.string() + ": no such file");
  }
}

TEST(ServerConfigFile, AFileIsReadWhole) {
  // The process id keeps test programs running at the same time from sharing one file.
  const auto file =
      std::filesystem::temp_directory_path() / ("kerbside-server-" + std::to_string(::getpid()) + ".toml");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(file) << "port = 7801\nhosts = 3\n[limits]\nmax_peers = 12\n";
  const auto result = server::apply_config_file(file, defaults());
  // Removed before the first assertion, so a failing ASSERT does not leave the file behind.
  std::filesystem::remove(file);
  ASSERT_TRUE(result.settings) << result.error;
  EXPECT_EQ(result.settings->port, 7801);
  EXPECT_EQ(result.settings->limits.max_peers, 12u);
  // The address and version are not in the file, so they show the defaults surviving. The limit of
  // 12 is worded per host, not as a total over the 3.
  EXPECT_EQ(server::describe(*result.settings), "127.0.0.1:7801, version 1.1, 3 hosts of at most 12 connections");
  HostSettings one = *result.settings;
  // Changing only the count on a copy isolates the wording: one host must read "1 host", not "1
  // hosts".
  one.hosts = 1;
  EXPECT_EQ(server::describe(one), "127.0.0.1:7801, version 1.1, 1 host of at most 12 connections");
}

}  // namespace
