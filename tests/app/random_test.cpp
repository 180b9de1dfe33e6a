/*
 * Checks that a seeded random generator repeats itself exactly and respects its ranges. The
 * sequence tests put generators through the same mixed series of calls and compare the results as
 * vectors. The range tests use fixed seeds, so their outcome does not vary between runs.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

std::vector<double> draws(eng::Random& random, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) {
    // The three kinds of draw are interleaved, so a difference in any one of them shows in the
    // comparison.
    out.push_back(random.range_int(-5, 100));
    out.push_back(random.range_float(-1.0f, 1.0f));
    out.push_back(random.value01());
  }
  return out;
}

TEST(Random, TheSameSeedRepeatsTheSequence) {
  eng::Random a(42), b(42), c(43);
  std::vector<double> first = draws(a, 100);
  EXPECT_EQ(first, draws(b, 100));
  EXPECT_NE(first, draws(c, 100));
  a.reseed(42);
  EXPECT_EQ(first, draws(a, 100));
  EXPECT_EQ(a.seed(), 42u);
}

TEST(Random, RangesStayInsideTheirBoundsAndCoverThem) {
  eng::Random random(7);
  std::set<int> dice;
  float low = 1, high = 0;
  for (int i = 0; i < 5000; ++i) {
    int die = random.range_int(1, 7);
    ASSERT_GE(die, 1);
    ASSERT_LT(die, 7);
    dice.insert(die);
    float f = random.range_float(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    float u = random.value01();
    low = std::min(low, u);
    high = std::max(high, u);
  }
  EXPECT_EQ(dice.size(), 6u);
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
}

TEST(Random, EmptyAndExtremeIntegerRanges) {
  eng::Random random(1);
  EXPECT_EQ(random.range_int(5, 5), 5);
  // Empty and reversed ranges both give the lower bound.
  EXPECT_EQ(random.range_int(5, 2), 5);
  EXPECT_EQ(random.range_int(3, 4), 3);
  for (int i = 0; i < 100; ++i) {
    // The span here is 4294967295, more than an int can hold; the upper bound stays excluded.
    int v = random.range_int(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, DefaultGeneratorFollowsTheGivenSeed) {
  std::uint64_t seed = eng::seed_default_random(99);
  EXPECT_EQ(seed, 99u);
  std::vector<double> first = draws(eng::default_random(), 20);
  eng::seed_default_random(99);
  EXPECT_EQ(first, draws(eng::default_random(), 20));
  EXPECT_EQ(eng::default_random().seed(), 99u);
}

}  // namespace
