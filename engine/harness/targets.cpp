/*
 * Turns script words into engine values: a path or tag into an object, and an argument word into
 * the kind an operation declares. Object arguments go through the same lookup as targets.
 */
#include "engine/harness/targets.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/harness/script.h"

namespace eng {

ResolvedTarget resolve_target(World& world, const std::string& words) {
  if (words.rfind("tag:", 0) == 0) {
    std::string tag = words.substr(4);
    if (GameObject* o = world.find_with_tag(tag)) return {o, {}};
    return {nullptr, fmt::format("no active object tagged \"{}\"", tag)};
  }
  if (GameObject* o = world.find(words)) return {o, {}};
  return {nullptr, "nothing"};
}

std::optional<OpArg> parse_operation_arg(World& world, ArgKind kind, const std::string& word, bool present) {
  switch (kind) {
    case ArgKind::none:
      // Any given word is refused here, even an empty quoted one.
      if (present) return std::nullopt;
      return OpArg{};
    case ArgKind::int_: {
      auto n = parse_number(word);
      if (!n || *n != static_cast<double>(static_cast<int>(*n))) return std::nullopt;
      return OpArg{static_cast<int>(*n)};
    }
    case ArgKind::float_: {
      auto n = parse_number(word);
      if (!n) return std::nullopt;
      return OpArg{static_cast<float>(*n)};
    }
    case ArgKind::bool_:
      if (word == "true") return OpArg{true};
      if (word == "false") return OpArg{false};
      return std::nullopt;
    case ArgKind::string:
      // "" is a valid string, so only `present` can tell it from a missing word; the number and
      // bool kinds refuse an empty word by themselves.
      if (!present) return std::nullopt;
      return OpArg{word};
    case ArgKind::object: {
      GameObject* o = resolve_target(world, word).object;
      if (!o) return std::nullopt;
      return OpArg{Ref<GameObject>(o)};
    }
  }
  // Reached only if `kind` matches none of the cases above.
  return std::nullopt;
}

}  // namespace eng
