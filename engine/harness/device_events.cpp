/*
 * Turns a script's mouse, key and text requests into SDL events and hands them to the attached
 * DeviceInput. Every function looks that up first and fails without posting anything when there is
 * none. The events are only posted here, so a caller runs a frame afterwards for the game to
 * react.
 */
#include "engine/harness/device_events.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/window/device_input.h"

namespace eng {

namespace {

ScriptResult no_devices() {
  return script_fail("the game's input devices to send the event through", "no device input attached");
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

ScriptResult post_mouse(Vec2 pixels, bool down, bool up) {
  DeviceInput* devices = DeviceInput::attached();
  if (!devices) return no_devices();
  const Vec2 at = devices->to_window(pixels);
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Sint32>(std::lround(at.x));
  e.motion.y = static_cast<Sint32>(std::lround(at.y));
  devices->post(e);
  // Press comes before release, so both flags make a full click. With down false and up true only
  // the release is posted, and with both false only the motion.
  for (bool press : {true, false}) {
    if ((press && !down) || (!press && !up)) continue;
    SDL_Event b{};
    b.button.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = e.motion.x;
    b.button.y = e.motion.y;
    devices->post(b);
  }
  return {};
}

ScriptResult post_key(std::string_view name, bool down, bool up) {
  DeviceInput* devices = DeviceInput::attached();
  if (!devices) return no_devices();
  // SDL needs a NUL-terminated name, which a string_view does not promise.
  const std::string key_name(name);
  const SDL_Keycode sym = SDL_GetKeyFromName(key_name.c_str());
  if (sym == SDLK_UNKNOWN) return script_fail("a key of the keyboard", fmt::format("\"{}\"", name));
  for (bool press : {true, false}) {
    if ((press && !down) || (!press && !up)) continue;
    SDL_Event k{};
    k.key.type = press ? SDL_KEYDOWN : SDL_KEYUP;
    k.key.state = press ? SDL_PRESSED : SDL_RELEASED;
    k.key.keysym.sym = sym;
    k.key.keysym.scancode = SDL_GetScancodeFromName(key_name.c_str());
    devices->post(k);
  }
  return {};
}

ScriptResult post_typed_text(std::string_view text) {
  DeviceInput* devices = DeviceInput::attached();
  if (!devices) return no_devices();
  for (std::size_t i = 0; i < text.size();) {
    // The first byte is taken whatever it is, so the loop advances even on a stray continuation
    // byte. For "é" (C3 A9) n grows to 2 and one event carries both bytes.
    std::size_t n = 1;
    while (i + n < text.size() && is_continuation_byte(text[i + n])) ++n;
    SDL_Event t{};
    t.text.type = SDL_TEXTINPUT;
    // One byte stays free, so the zeroed event keeps its terminating NUL.
    std::memcpy(t.text.text, text.data() + i, std::min(n, sizeof(t.text.text) - 1));
    devices->post(t);
    i += n;
  }
  return {};
}

}  // namespace eng
