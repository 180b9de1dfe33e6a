// Network reachability: the configuration's override and the machine's interfaces.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/network.h"
#include "standin_fixture.h"

namespace {

using platform::NetInterface;
using standin_test::StandinWorld;

// The three flags are, in order, switched on, link present and loopback. An interface counts as a
// connection only with the first two set and the third clear.
constexpr NetInterface kLoopback{true, true, true};
constexpr NetInterface kWifiConnected{true, true, false};
constexpr NetInterface kCableOut{true, false, false};  // up, no link
constexpr NetInterface kSwitchedOff{false, true, false};

struct ReachableCase {
  const char* name;
  const char* setting;
  std::vector<NetInterface> interfaces;
  bool reachable;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of ReachableCase. It
// makes failures show the case's name.
void PrintTo(const ReachableCase& c, std::ostream* os) { *os << c.name; }

// The names become test names, so they must be unique and free of spaces and hyphens. The unknown
// setting needs both of its rows: either one alone would also pass if "yes" simply gave a fixed
// answer.
const ReachableCase kReachableCases[] = {
    {"auto_no_interfaces", "auto", {}, false},
    {"auto_loopback_only", "auto", {kLoopback}, false},
    {"auto_cable_out", "auto", {kLoopback, kCableOut}, false},
    {"auto_interface_switched_off", "auto", {kSwitchedOff}, false},
    {"auto_wifi_connected", "auto", {kLoopback, kCableOut, kWifiConnected}, true},
    {"true_without_a_connection", "true", {kLoopback}, true},
    {"false_with_a_connection", "false", {kWifiConnected}, false},
    {"unknown_setting_follows_a_connection", "yes", {kWifiConnected}, true},
    {"unknown_setting_follows_no_connection", "yes", {kLoopback}, false},
};

class Reachable : public ::testing::TestWithParam<ReachableCase> {};

TEST_P(Reachable, SettingAndInterfacesDecide) {
  const ReachableCase& c = GetParam();
  EXPECT_EQ(platform::network_reachable(c.setting, c.interfaces), c.reachable);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reachable, ::testing::ValuesIn(kReachableCases),
                         [](const ::testing::TestParamInfo<ReachableCase>& p) { return std::string(p.param.name); });

// An empty optional means that the interfaces decide. It is not equal to false, so "false" has to
// yield a real value.
TEST(ReachableOverride, OnlyTrueAndFalseOverride) {
  EXPECT_EQ(platform::parse_reachable_override("true"), true);
  EXPECT_EQ(platform::parse_reachable_override("false"), false);
  EXPECT_EQ(platform::parse_reachable_override("auto"), std::nullopt);
  EXPECT_EQ(platform::parse_reachable_override("yes"), std::nullopt);
}

// Whatever the machine's real state, one of the two settings contradicts it, so the pair proves
// the override. "auto" is left out because its result would vary with the machine.
TEST_F(StandinWorld, ConfigurationOverridesTheMachine) {
  config.set_string(platform::kReachableKey, "false");
  EXPECT_FALSE(platform::network_reachable());
  config.set_string(platform::kReachableKey, "true");
  EXPECT_TRUE(platform::network_reachable());
}

}  // namespace
