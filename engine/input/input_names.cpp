/*
 * Decides whether a key or axis name is one the input devices write, by exact, case-sensitive
 * comparison. A key name is tried as a single character, then as a function key, then against a
 * fixed table; an axis name has only its table.
 */
#include "engine/input/input_names.h"

#include <array>

namespace eng {
namespace {

constexpr std::array<std::string_view, 26> named_keys = {
    "Escape",    "Space",        "Return",     "Tab",         "Backspace",        "Left",       "Right",
    "Up",        "Down",         "Left Shift", "Right Shift", "Left Ctrl",        "Right Ctrl", "Left Alt",
    "Right Alt", "Home",         "End",        "PageUp",      "PageDown",         "Insert",     "Delete",
    "CapsLock",  "Keypad Enter", "Menu",       "AC Back",     "Gamepad Handbrake"};

constexpr std::array<std::string_view, 8> axes = {"Horizontal",    "Vertical",         "Mouse X",       "Mouse Y",
                                                  "Gamepad Steer", "Gamepad Throttle", "Gamepad Brake", "Key Steer"};

bool is_function_key(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // The leading-zero test keeps one spelling per key: "F05" also adds up to 5 but is refused,
  // while "F12" gives 12 and passes.
  return name[1] != '0' && n >= 1 && n <= 12;
}

}  // namespace

bool is_known_key_name(std::string_view name) {
  // A one-character name is settled here, so "a" fails without a table search.
  if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
  if (is_function_key(name)) return true;
  for (std::string_view k : named_keys) {
    if (k == name) return true;
  }
  return false;
}

bool is_known_axis_name(std::string_view name) {
  for (std::string_view a : axes) {
    if (a == name) return true;
  }
  return false;
}

}  // namespace eng
