// The keys' steering ramp as a keyboard driver meets it: how long a held key
// takes to full lock, how fast the wheel comes back, how much lock a key asks
// for at speed (the free drive's car steering through it: playground_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/key_steering.h"

namespace {

constexpr float kStep = 1.0f / 60;

// Seconds of 60 Hz frames until the steering comes within 1% of `value`.
float seconds_to_reach(eng::KeySteering& s, float keys, float kmh, float value) {
  for (int frame = 1; frame <= 600; ++frame) {
    if (std::fabs(s.step(keys, kStep, kmh) - value) < 0.01f) return static_cast<float>(frame) * kStep;
  }
  return 1e9f;
}

struct RampCase {
  const char* name;
  float from;  // steering before, reached by holding its key
  float keys;  // what the keys then ask for
  float kmh;
  float settles_at;
  float seconds;  // to settle there, to within a frame
};

const RampCase kRamps[] = {
    {"full_lock_from_the_centre", 0, 1, 0, 1, 0.30f},
    {"full_left_lock_from_the_centre", 0, -1, 0, -1, 0.30f},
    {"back_to_the_centre_on_release", 1, 0, 0, 0, 0.15f},
    {"across_to_the_other_lock", 1, -1, 0, -1, 0.45f},
    {"lock_at_town_speed", 0, 1, 20, 1, 0.30f},
    {"lock_at_70_kmh", 0, 1, 70, 0.7f, 0.21f},
    {"lock_at_120_kmh", 0, 1, 120, 0.4f, 0.12f},
    {"lock_at_200_kmh", 0, 1, 200, 0.4f, 0.12f},
    {"lock_backing_up_at_70", 0, 1, -70, 0.7f, 0.21f},
    {"speeding_up_with_full_lock_eases_it_back", 1, 1, 120, 0.4f, 0.09f},
};

class Ramp : public ::testing::TestWithParam<RampCase> {};

TEST_P(Ramp, SettlesWhereAndWhenAKeyboardDriverExpects) {
  const RampCase& c = GetParam();
  eng::KeySteering s;
  if (c.from != 0) {
    ASSERT_LT(seconds_to_reach(s, c.from, 0, c.from), 1.0f);
  }
  const float t = seconds_to_reach(s, c.keys, c.kmh, c.settles_at);
  EXPECT_NEAR(t, c.seconds, kStep + 1e-4f);
  for (int i = 0; i < 30; ++i) s.step(c.keys, kStep, c.kmh);
  EXPECT_FLOAT_EQ(s.value(), c.settles_at) << "it stays there while the keys stay";
}

INSTANTIATE_TEST_SUITE_P(KeySteering, Ramp, ::testing::ValuesIn(kRamps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeySteering, ATapGivesASmallCorrection) {
  eng::KeySteering s;
  for (int i = 0; i < 6; ++i) s.step(1, kStep, 0);  // a tenth of a second
  EXPECT_NEAR(s.value(), 1.0f / 3, 0.01f);
  EXPECT_NEAR(seconds_to_reach(s, 0, 0, 0), 0.05f, kStep);
}

}  // namespace
