// Network reachability: the configuration's override and the machine's answer.
#include <gtest/gtest.h>

#include "platform/network.h"
#include "standin_fixture.h"

namespace {

using standin_test::StandinWorld;

TEST(ReachableOverride, OnlyTrueAndFalseOverride) {
  EXPECT_EQ(platform::parse_reachable_override("true"), true);
  EXPECT_EQ(platform::parse_reachable_override("false"), false);
  EXPECT_EQ(platform::parse_reachable_override("auto"), std::nullopt);
  EXPECT_EQ(platform::parse_reachable_override("yes"), std::nullopt);
}

TEST_F(StandinWorld, ConfigurationOverridesTheMachine) {
  config.set_string(platform::kReachableKey, "false");
  EXPECT_FALSE(platform::network_reachable());
  config.set_string(platform::kReachableKey, "true");
  EXPECT_TRUE(platform::network_reachable());
  config.set_string(platform::kReachableKey, "auto");
  EXPECT_EQ(platform::network_reachable(), platform::any_non_loopback_interface_up());
}

}  // namespace
