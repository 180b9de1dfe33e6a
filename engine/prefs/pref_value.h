#pragma once
// A stored preference value and the conversions used when a key is read with a
// type other than the one it was written with.
#include "engine/prefs/pref_type.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefType pref_type_of(const PrefValue& value);

// Cross-type reads, so a key written once as a float and read as an int (the
// beginner "xp" marker) still gives a sensible number:
// - float -> int truncates toward zero (0.07 -> 0), saturates at the int32
//   range, NaN -> 0;
// - string -> int parses a leading integer after optional spaces and sign
//   ("12abc" -> 12, "3.9" -> 3, "abc" -> 0), saturating;
// - int -> float is the nearest float;
// - string -> float parses a leading decimal number ("0.5x" -> 0.5, "x" -> 0);
// - a number -> string is its shortest decimal text that reads back exactly
//   (3 -> "3", 0.5f -> "0.5", 0.07f -> "0.07").
std::int32_t pref_to_int(const PrefValue& value);
float pref_to_float(const PrefValue& value);
std::string pref_to_string(const PrefValue& value);

// Exact comparison used to skip writes that would not change anything. Two NaNs
// compare unequal, so writing NaN is always stored.
bool pref_same(const PrefValue& a, const PrefValue& b);

struct PrefEntry {
  std::string key;
  PrefValue value;
  PrefType type() const { return pref_type_of(value); }
};

}  // namespace eng
