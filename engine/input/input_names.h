#pragma once
// The key and axis names the input devices write (engine/window's keyboard,
// mouse and game controller, the on-screen controls), so a script or a tool
// can refuse a name nothing would ever press.
#include <string_view>

namespace eng {

// SDL's names of the keys a player is likely to press ("A".."Z", "0".."9",
// "F1".."F12", "Escape", "Space", "Return", "Left", "Left Shift"...) and
// "Gamepad Handbrake".
bool is_known_key_name(std::string_view name);
// "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Gamepad Steer",
// "Gamepad Throttle", "Gamepad Brake", "Key Steer".
bool is_known_axis_name(std::string_view name);

}  // namespace eng
