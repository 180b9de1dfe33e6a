#include "app/sound_library_log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace kerbside {
namespace {

// snd_lib_error_handler_t of alsa/error.h, declared here so the game needs
// no ALSA headers: SDL loads the library itself, at run time.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

std::mutex mutex;  // ALSA may call from SDL's audio thread as well
std::string first_message;
int caught = 0;
bool reported = false;

void on_alsa_error(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::lock_guard lock(mutex);
  if (caught++ == 0) {
    first_message = std::string(text) + " (" + (file ? file : "?") + ":" + std::to_string(line) + " " +
                    (function ? function : "?") + (err ? ", error " + std::to_string(err) : std::string()) + ")";
  }
}

}  // namespace

void catch_sound_library_errors() {
  // The same library SDL opens later (by soname), so the handler stays set.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(on_alsa_error);
}

void report_sound_library_errors(bool device_opened) {
  std::lock_guard lock(mutex);
  if (reported || caught == 0) return;
  reported = true;
  const std::string more = caught > 1 ? " (and " + std::to_string(caught - 1) + " more messages)" : "";
  // Without a device the game's own "no sound" warning already says what matters.
  const eng::log::Level level = device_opened ? eng::log::Level::warning : eng::log::Level::info;
  eng::log::write(level, "sound library: " + first_message + more);
}

}  // namespace kerbside
