/*
 * Checks that recorded driver inputs come back from the track's bytes exactly as the car was given
 * them, within a byte budget, and that malformed bytes are refused. record() returns the rounded
 * input the car drives with, so the round trip compares decoded steps with that value and not with
 * the raw input. The step count travels beside the bytes, and decode_track needs both.
 */
#include "game/replay/input_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game::replay {
namespace {

using eng::DriverInput;

// Each row is a run of inputs held for a number of steps, as a driver gives them.
struct Held {
  DriverInput in;
  int steps;
};
struct TrackCase {
  std::string name;
  std::vector<Held> run;
  std::size_t max_bytes;  // what the track may take
};

// A run of {a, 2}, {b, 1} becomes a, a, b: one entry per step, as record() takes them.
std::vector<DriverInput> expand(const std::vector<Held>& run) {
  std::vector<DriverInput> out;
  for (const Held& h : run) out.insert(out.end(), static_cast<std::size_t>(h.steps), h.in);
  return out;
}

// What a control can be: within its range, and nothing for a value that is not a number.
float in_range(float v, float low) { return std::isfinite(v) ? std::clamp(v, low, 1.0f) : 0.0f; }

class TrackRoundTrip : public testing::TestWithParam<TrackCase> {};

TEST_P(TrackRoundTrip, GivesBackWhatTheCarDroveWithInFewBytes) {
  const std::vector<DriverInput> steps = expand(GetParam().run);
  InputTrack track;
  std::vector<DriverInput> driven;
  driven.reserve(steps.size());
  for (const DriverInput& in : steps) driven.push_back(track.record(in));
  ASSERT_EQ(track.steps(), steps.size());
  EXPECT_LE(track.byte_size(), GetParam().max_bytes);
  const auto decoded = decode_track(track.bytes(), track.steps());
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Bit for bit what the car was given at the step, and within a step of the input.
    ASSERT_EQ(unpack((*decoded)[i]), driven[i]) << "step " << i;
    // One stored step of throttle is 1/255, so rounding to the nearest is off by at most 0.5/255;
    // the extra 0.01 leaves room for float error. Steer uses steps of 1/127.
    EXPECT_NEAR(driven[i].throttle, in_range(steps[i].throttle, 0), 0.51f / 255) << "step " << i;
    EXPECT_NEAR(driven[i].steer, in_range(steps[i].steer, -1), 0.51f / 127) << "step " << i;
  }
}

// Steer goes from 0/20 to 20/20 in 21 single steps. The first repeats the steer already held, so
// 20 of them change it, which is the costly case between two cheap holds.
std::vector<Held> easing_steer() {
  std::vector<Held> run{{{1, 0, 0, 0}, 100}};
  for (int i = 0; i <= 20; ++i) run.push_back({{1, 0, static_cast<float>(i) / 20, 0}, 1});
  run.push_back({{0.5f, 0, 1, 0}, 300});
  return run;
}

// The budgets make size follow changes, not time: 3000 untouched steps may take no bytes, and
// 100000 steps after one press may take 8. In the last row a throttle of 2 counts as 1, a steer of
// -7 as -1 and a NAN throttle as 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, TrackRoundTrip,
    testing::Values(TrackCase{"nothing_pressed", {{{}, 3000}}, 0},
                    TrackCase{"a_long_hold_after_a_press", {{{1, 0, 0, 0}, 1}, {{}, 100000}}, 8},
                    TrackCase{
                        "keyboard_taps", {{{1, 0, 0, 0}, 40}, {{1, 0, -1, 0}, 14}, {{0, 1, 0, 1}, 30}, {{}, 3}}, 16},
                    TrackCase{"eased_steering", easing_steer(), 50},
                    TrackCase{"out_of_range_and_nan", {{{2, -1, 5, NAN}, 10}, {{NAN, 0, -7, 3}, 10}}, 12}),
    [](const testing::TestParamInfo<TrackCase>& info) { return info.param.name; });

struct BadTrack {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::uint32_t steps;
};

class TrackRefused : public testing::TestWithParam<BadTrack> {};

TEST_P(TrackRefused, IsNotDecoded) { EXPECT_FALSE(decode_track(GetParam().bytes, GetParam().steps)); }

INSTANTIATE_TEST_SUITE_P(Bytes, TrackRefused,
                         testing::Values(BadTrack{"empty_change", {0x30}, 10},
                                         BadTrack{"value_missing", {0x05, 0x10}, 10},
                                         BadTrack{"change_past_the_end", {0x91, 0x10}, 5},
                                         BadTrack{"varint_never_ends", {0xF1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 100},
                                         BadTrack{"hold_past_the_end", {0xF1, 0x7F, 0x01}, 50}),
                         [](const testing::TestParamInfo<BadTrack>& info) { return info.param.name; });

TEST(TrackDecode, StepsAfterTheLastChangeRepeatIt) {
  InputTrack track;
  track.record({0.5f, 0, 0, 0});
  const auto decoded = decode_track(track.bytes(), 4);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 4u);
  // 0.5 of 255 is 127.5, stored as 128. Only the first of the four steps was recorded, so this one
  // comes from the hold.
  EXPECT_EQ(decoded->back().throttle, 128);
}

}  // namespace
}  // namespace game::replay
