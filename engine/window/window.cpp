#include "engine/window/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <link.h>

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"

namespace eng {

namespace {

// Tries with controllers first, then without them, so the error text describes the second attempt.
bool init_sdl_video(std::string* error) {
  // Touches stay touches and the mouse stays the mouse: the UI routes both, and
  // synthesised copies would press a button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without this a fullscreen window could minimise itself when the player switches to another
  // window.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    // Controllers are optional; a machine without joystick support still plays.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error) *error = fmt::format("SDL could not start its video: {}", SDL_GetError());
      return false;
    }
  }
  return true;
}

// Mesa unloads its driver with the last context and loads it again with the
// next one; keeping it mapped for the life of the process makes reopening the
// window cheap and lets leak checkers name the driver's own allocations
// (which it keeps until exit) instead of "<unknown module>".
int keep_driver_library(dl_phdr_info* info, std::size_t, void*) {
  std::string_view name = info->dlpi_name ? info->dlpi_name : "";
  bool driver = name.find("/dri/") != std::string_view::npos || name.find("libLLVM") != std::string_view::npos ||
                name.find("libgallium") != std::string_view::npos || name.find("_mesa") != std::string_view::npos;
  // RTLD_NOLOAD touches only libraries that are already mapped, and RTLD_NODELETE keeps them so.
  // Returning 0 below lets the walk go on to the next library.
  if (driver) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

// Borderless fullscreen is a request to the window manager. With none running
// on an X display nobody grants it: the window keeps its size while SDL reports
// the screen's, and the frame drawn for the screen shows only in a corner.
bool lacks_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &left, &data);
  const bool found = status == Success && data && count == 1;
  if (data) XFree(data);
  return !found;
#else
  (void)window;
  return false;
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string* error) {
  if (!init_sdl_video(error)) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
  if (!w->window_) {
    if (error)
      *error = fmt::format("SDL could not open a {}x{} window: {}", settings.width, settings.height, SDL_GetError());
    return nullptr;
  }
  w->minimum_ = {settings.min_width, settings.min_height};
  if (settings.min_width > 0 && settings.min_height > 0)
    SDL_SetWindowMinimumSize(w->window_, settings.min_width, settings.min_height);
  w->windowed_size_ = {settings.width, settings.height};
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    if (error)
      *error =
          fmt::format("OpenGL 3.3 is needed, the driver gives {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  w->set_vsync(settings.vsync);
  // Opened as a window first, so fullscreen is entered the same way with or without a window manager.
  if (settings.fullscreen) w->set_fullscreen(true);
  dl_iterate_phdr(keep_driver_library, nullptr);
  return w;
}

Window::~Window() {
  // The context goes before its window, and SDL's subsystems last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void Window::swap_buffers() {
  SDL_GL_SwapWindow(window_);
  if (shown_a_frame_) return;
  shown_a_frame_ = true;
  log::info("{}", kFirstFrameShown);
}

PixelSize Window::window_size() const {
  PixelSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

PixelSize Window::drawable_size() const {
  PixelSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

PixelSize Window::windowed_size() const {
  if (fullscreen_) return windowed_size_;
  return window_size();
}

void Window::set_fullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    windowed_size_ = window_size();
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
  }
  const bool by_hand = on ? lacks_window_manager(window_) : covers_screen_by_hand_;
  if (by_hand) {
    cover_screen_by_hand(on);
  } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning("fullscreen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (!on) SDL_SetWindowSize(window_, windowed_size_.width, windowed_size_.height);
}

void Window::cover_screen_by_hand(bool on) {
  covers_screen_by_hand_ = on;
  SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
  if (!on) {
    SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
    return;
  }
  SDL_Rect screen{0, 0, 0, 0};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &screen) != 0) {
    log::warning("fullscreen: the screen's size is unknown: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
  SDL_RaiseWindow(window_);
}

void Window::hold_minimum_size() {
  if (fullscreen_ || minimum_.width <= 0 || minimum_.height <= 0) return;
  const PixelSize now = window_size();
  if (now.width >= minimum_.width && now.height >= minimum_.height) return;
  SDL_SetWindowSize(window_, std::max(now.width, minimum_.width), std::max(now.height, minimum_.height));
}

void Window::set_vsync(bool on) {
  // Only a refusal to turn vsync on is logged.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) log::warning("vsync is not available: {}", SDL_GetError());
}

std::string Window::gl_description() const {
  // glGetString() gives null when no context is current, hence the "?" fallbacks.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return fmt::format("OpenGL {} on {}", version ? version : "?", renderer ? renderer : "?");
}

}  // namespace eng
