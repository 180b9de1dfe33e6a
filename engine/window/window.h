#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context made current
// on the calling thread (function pointers come through libepoxy, so the same
// code runs on GLX and EGL contexts, including SDL_VIDEODRIVER=offscreen with
// no X server at all).
//
// Sizes: window_size() is in window coordinates (what SDL's mouse events use),
// drawable_size() in framebuffer pixels; they differ on high-density screens.
// The window is resizable; F11 handling and remembering the size are the
// front end's (window_state.h), the window only applies them. Fullscreen is
// borderless at the screen's size: asked of the window manager, or, on an X
// display with none running, done by the window itself (no border, placed
// over the whole screen), so the picture fills the screen either way.
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowSettings {
  std::string title;  // the application's name for the window
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // borderless desktop fullscreen
  bool vsync = false;
  bool hidden = false;  // tests and benchmarks: nothing is shown
  // The player cannot shrink the window below this (0: no limit).
  int min_width = 0;
  int min_height = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

class Window {
 public:
  // Opens the window and its context. Returns nullptr and sets *error (naming
  // what SDL or GL refused) when there is no display or no GL 3.3.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the frame drawn; the first one logs kFirstFrameShown, which timed
  // runs of the game watch for.
  void swap_buffers();
  static constexpr const char* kFirstFrameShown = "the first frame is on screen";
  PixelSize window_size() const;
  PixelSize drawable_size() const;
  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
  // Size of the window when not fullscreen (what is remembered).
  PixelSize windowed_size() const;
  // Window managers keep the window at least WindowSettings' minimum; with
  // none, nothing does, so the front end calls this once a frame to grow a
  // window made smaller back to it.
  void hold_minimum_size();
  void set_vsync(bool on);
  SDL_Window* sdl_window() const { return window_; }
  // "4.5 (Core Profile) Mesa 22.3.6" and the renderer name, for the log.
  std::string gl_description() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // Without a window manager: the border off and the window over the whole screen, or back.
  void cover_screen_by_hand(bool on);

  bool fullscreen_ = false;
  bool covers_screen_by_hand_ = false;
  bool shown_a_frame_ = false;
  PixelSize windowed_size_;
  PixelSize minimum_;
  int windowed_x_ = 0;
  int windowed_y_ = 0;
};

}  // namespace eng
