/*
 * Reads a stored preference value as the type the caller asks for. The pref_to_ functions check
 * which alternative the variant holds and pass a mismatched one to the private helpers, which
 * yield a number even for malformed text. Nothing is cached, and the stored value is not changed
 * by a read.
 */
#include "engine/prefs/pref_value.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

std::int32_t float_to_int(float f) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(f)) return 0;
  // 2^31 is exactly representable; anything at or above it saturates.
  if (f >= 2147483648.0f) return int_max;
  if (f < -2147483648.0f) return int_min;
  return static_cast<std::int32_t>(f);
}

std::size_t skip_spaces(std::string_view s, std::size_t i = 0) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

std::int32_t parse_leading_int(std::string_view s) {
  std::size_t i = skip_spaces(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t magnitude = 0;
  // The negative limit is one larger, so int_min can be reached. Clamping at each digit keeps the
  // 64-bit product from overflowing: "-3000000000" stops at 2147483648 and returns -2147483648.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(int_min) : int_max;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    magnitude = std::min<std::int64_t>(magnitude * 10 + (s[i] - '0'), limit);
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

bool is_digit_at(std::string_view s, std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

float parse_leading_float(std::string_view s) {
  std::size_t i = skip_spaces(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Only plain decimal numbers count; "inf" and "nan" texts read as 0.
  if (!is_digit_at(s, i) && !(i < s.size() && s[i] == '.' && is_digit_at(s, i + 1))) return 0.0f;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  float f = 0.0f;
  auto [ptr, ec] = std::from_chars(first, last, f, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves f untouched when out of range, so a double tells too large from too small:
    // "1e50" gives infinity, "1e-50" gives 0.
    double d = 0.0;
    std::from_chars(first, last, d, std::chars_format::general);
    f = std::abs(d) > 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ec != std::errc{}) {
    f = 0.0f;
  }
  return negative ? -f : f;
}

}  // namespace

PrefType pref_type_of(const PrefValue& value) {
  // The cases follow the order of the alternatives in PrefValue; reordering that variant would
  // mislabel values.
  switch (value.index()) {
    case 0: return PrefType::int_type;
    case 1: return PrefType::float_type;
    default: return PrefType::string_type;
  }
}

std::int32_t pref_to_int(const PrefValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (auto* f = std::get_if<float>(&value)) return float_to_int(*f);
  return parse_leading_int(std::get<std::string>(value));
}

float pref_to_float(const PrefValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&value)) return *f;
  return parse_leading_float(std::get<std::string>(value));
}

std::string pref_to_string(const PrefValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return fmt::format("{}", *i);
  if (auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return std::get<std::string>(value);
}

// Variants holding different types are unequal, so int 3 and float 3.0 differ and a change of type
// alone still counts.
bool pref_same(const PrefValue& a, const PrefValue& b) { return a == b; }

}  // namespace eng
