/*
 * Feeds tables of stored values through the conversions that apply when a preference is read as
 * another type than it was written. Integers, floats and strings go in, and the results are
 * compared exactly, without a tolerance. A last test checks that a float's text form is short and
 * still reads back to the same float.
 */
#include "engine/prefs/pref_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

struct IntCase {
  PrefValue stored;
  std::int32_t expected;
};

// Fractions are cut toward zero, so -2.5 gives -2, and values out of range stop at the nearest
// limit. Text counts up to the first character that doesn't fit: "12abc" is 12, "abc" is 0. The
// lowest value is written as -2147483647 - 1 because 2147483648 doesn't fit in an int.
TEST(PrefConversion, ReadAsInt) {
  const IntCase cases[] = {
      {0.07f, 0},
      {3.99f, 3},
      {-2.5f, -2},
      {1e20f, 2147483647},
      {-1e20f, -2147483647 - 1},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::string("12abc"), 12},
      {std::string("  -7 cars"), -7},
      {std::string("+5"), 5},
      {std::string("3.9"), 3},
      {std::string("abc"), 0},
      {std::string(""), 0},
      {std::string("99999999999"), 2147483647},
      {std::string("-99999999999"), -2147483647 - 1},
      {std::int32_t{42}, 42},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pref_to_int(c.stored), c.expected) << "stored " << pref_to_string(c.stored);
  }
}

struct FloatCase {
  PrefValue stored;
  float expected;
};

// The words "nan" and "inf" count as text without a number and give 0, while "1e60" is a number
// too large for a float and becomes infinity.
TEST(PrefConversion, ReadAsFloat) {
  const FloatCase cases[] = {
      {std::int32_t{3}, 3.0f},
      {std::int32_t{-1000}, -1000.0f},
      {std::string("0.5x"), 0.5f},
      {std::string(" -2.25"), -2.25f},
      {std::string(".5"), 0.5f},
      {std::string("1e3"), 1000.0f},
      {std::string("x1"), 0.0f},
      {std::string("nan"), 0.0f},
      {std::string("inf"), 0.0f},
      {std::string("1e60"), std::numeric_limits<float>::infinity()},
      {0.07f, 0.07f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pref_to_float(c.stored), c.expected) << "stored " << pref_to_string(c.stored);
  }
}

TEST(PrefConversion, NumbersAsStringUseShortestText) {
  EXPECT_EQ(pref_to_string(std::int32_t{-15}), "-15");
  EXPECT_EQ(pref_to_string(0.07f), "0.07");
  EXPECT_EQ(pref_to_string(0.5f), "0.5");
  // 16777217 has no exact float and is already rounded to 16777216 before the conversion, so the
  // comparison is with the rounded value.
  EXPECT_EQ(pref_to_string(1.0f), "1");
  // Shortest text still reads back to the same float.
  for (float f : {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-30f}) EXPECT_EQ(pref_to_float(pref_to_string(f)), f);
}

}  // namespace
}  // namespace eng
