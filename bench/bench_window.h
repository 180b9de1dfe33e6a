#pragma once
// What the windowed benchmarks share: one hidden 1280x720 window with the
// renderer (opened on first use; run with SDL_VIDEODRIVER=offscreen for
// llvmpipe without X), and a percentile of measured frame times.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace bench {

inline constexpr int kWidth = 1280, kHeight = 720;

struct Gl {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;  // null when no GL 3.3 window could be opened
  static Gl& get() {
    static Gl gl = [] {
      Gl g;
      eng::WindowSettings s;
      s.width = kWidth;
      s.height = kHeight;
      s.hidden = true;
      std::string error;
      g.window = eng::Window::open(s, &error);
      if (g.window) {
        g.renderer = std::make_unique<eng::Renderer>();
        if (!g.renderer->init(&error)) g.renderer.reset();
      }
      return g;
    }();
    return gl;
  }
};

// The value below which a share `p` (0 to 1) of `v` lies.
inline double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace bench
