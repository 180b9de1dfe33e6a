#pragma once
// How script words name things: an object path ("Canvas/menu_panel/garage_btn")
// or `tag:NAME` for the first active object with that tag; operation arguments.
#include <optional>
#include <string>

#include "engine/core/operations.h"

namespace eng {

class World;
class GameObject;
class UiEvents;

// The UI routing the harness reads and acts through: the router attached to
// the running frame loop, or one of its own for a World without one (made on
// first use, kept until another World asks).
UiEvents& harness_ui_events(World& world);

struct ResolvedTarget {
  GameObject* object = nullptr;
  std::string why;  // what was found instead, when object is null
};
ResolvedTarget resolve_target(World& world, const std::string& words);

// Parses a script word into an argument of `kind`; an object argument is a
// target as above. `present` says whether a word was given at all.
std::optional<OpArg> parse_operation_arg(World& world, ArgKind kind, const std::string& word, bool present);

}  // namespace eng
