#pragma once
// The three kinds of value a preference can hold. Kept free of any other engine
// header so game-side key catalogues can name types without linking the store.
#include <string_view>

namespace eng {

enum class PrefType { int_type, float_type, string_type };

// "int", "float" or "string": the word used in dumps and in the database.
constexpr std::string_view pref_type_name(PrefType type) {
  switch (type) {
    case PrefType::int_type: return "int";
    case PrefType::float_type: return "float";
    case PrefType::string_type: return "string";
  }
  return "?";
}

}  // namespace eng
