/*
 * Checks the text form of network conditions and the DelayLine that applies them to packets.
 * Parsing gives either conditions or an error that quotes the offending word. A line is given its
 * conditions, takes packets through push() with the current time in microseconds, and hands those
 * that are due to the callback of release().
 */
#include <gtest/gtest.h>

#include "protocol/net_conditions.h"

namespace protocol {
namespace {

TEST(NetConditions, ParsesTheConfigForm) {
  const auto parsed = parse_net_conditions("latency=120ms jitter=20ms loss=2%");
  ASSERT_TRUE(parsed.conditions) << parsed.error;
  EXPECT_EQ(*parsed.conditions, (NetConditions{120, 20, 0.02}));
  EXPECT_EQ(*parse_net_conditions("").conditions, NetConditions{});
  EXPECT_EQ(*parse_net_conditions("off").conditions, NetConditions{});
  EXPECT_EQ(*parse_net_conditions("loss=100%").conditions, (NetConditions{0, 0, 1}));
}

TEST(NetConditions, NamesTheWrongWord) {
  for (const char* bad :
       {"latency=120", "latency=-5ms", "loss=101%", "loss=2", "lag=5ms", "latency=ms", "jitter=1e9ms"}) {
    // A valid word comes first, so the error has to single out the second one.
    const auto parsed = parse_net_conditions(std::string("latency=10ms ") + bad);
    EXPECT_FALSE(parsed.conditions) << bad;
    EXPECT_NE(parsed.error.find(bad), std::string::npos) << parsed.error;
  }
}

TEST(DelayLine, HoldsPacketsForTheirLatencyAndKeepsReliableOrder) {
  DelayLine<int> line(7);
  line.set_conditions({100, 50, 0});
  for (int i = 0; i < 50; ++i) line.push(0, i, Bytes{static_cast<std::uint8_t>(i)}, true);
  std::vector<int> order;
  // Latency is in milliseconds and time in microseconds: 100 ms is due at 100000 at the earliest,
  // and 50 ms of jitter adds up to 150000 at most.
  line.release(99'999, [&](const auto& p) { order.push_back(p.target); });
  EXPECT_TRUE(order.empty()) << "released before the latency";
  line.release(150'000, [&](const auto& p) { order.push_back(p.target); });
  ASSERT_EQ(order.size(), 50u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(DelayLine, LosesUnreliablePacketsAtTheRateAndDelaysLostReliableOnes) {
  DelayLine<int> line(11);
  line.set_conditions({50, 0, 0.2});
  int delivered = 0;
  for (int i = 0; i < 10000; ++i) delivered += line.push(0, i, {}, false) ? 1 : 0;
  // The standard deviation is sqrt(10000 * 0.2 * 0.8) = 40, so the tolerance of 200 is five
  // deviations.
  EXPECT_NEAR(delivered, 8000, 200);
  DelayLine<int> reliable(11);
  reliable.set_conditions({50, 0, 0.2});
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(reliable.push(0, i, {}, true));
  EXPECT_EQ(reliable.lost(), 0u);
}

}  // namespace
}  // namespace protocol
