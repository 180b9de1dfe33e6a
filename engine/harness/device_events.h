#pragma once
// The harness's hands: what the mouse and keyboard would send, as SDL events
// posted to the attached DeviceInput (device_input.h), so a script's click,
// key or typing takes the same path into the game as a player's: into SDL's
// queue in a windowed run, into the same event handling in a headless one.
// Each returns a failure when no device input is attached (a World run
// without the game's front end).
#include <string_view>

#include "engine/core/math.h"
#include "engine/harness/script.h"

namespace eng {

// The left button over `pixels` (Input's screen, origin bottom-left): the
// pointer moves there, then the button goes down and/or up.
ScriptResult post_mouse(Vec2 pixels, bool down, bool up);
// A key by its SDL name ("Escape", "Up", "A"...), as a press and/or a release.
ScriptResult post_key(std::string_view name, bool down, bool up);
// Text as a keyboard types it: one text input event per character.
ScriptResult post_typed_text(std::string_view text);

}  // namespace eng
