#pragma once
// What the windowed benchmarks share: one hidden 1280x720 window with the
// renderer (opened on first use; run with SDL_VIDEODRIVER=offscreen for
// llvmpipe without X), a timed frame, the quality a case runs at, the loop
// that settles a case and then times its frames, and the figures of a set of
// frame times.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/auto_quality.h"
#include "app/display_settings.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace bench {

inline constexpr int kWidth = 1280, kHeight = 720;
inline constexpr double kFrame = 1.0 / 60;  // the frame the game steps in a window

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
  // The renderer; null, with the case marked skipped, when there is no window.
  static eng::Renderer* renderer_or_skip(benchmark::State& state) {
    eng::Renderer* r = get().renderer.get();
    if (!r) state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return r;
  }
};

// The value below which a share `p` (0 to 1) of `v` lies.
inline double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}
inline double median(const std::vector<double>& v) { return percentile(v, 0.5); }
inline double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Where a frame's milliseconds went: the world's tick, the renderer's calls,
// the blit of the picture to the window and the swap, and the wait in
// glFinish while the driver's threads finish drawing.
struct FrameParts {
  double tick = 0, draw = 0, present = 0, finish = 0;
};

// One frame as the player gets it, in milliseconds: `before` (the change the
// frame is to measure, such as a click), the world's tick, the renderer's
// frame, its blit to the window and the swap, as the game's window does every
// frame, up to glFinish; its parts into `parts` when given.
inline double timed_frame(eng::World& world, eng::Renderer& renderer, const std::function<void()>& before = {},
                          FrameParts* parts = nullptr) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  const auto t0 = Clock::now();
  if (before) before();
  world.tick(kFrame);
  const auto t1 = Clock::now();
  renderer.draw_frame(world, kWidth, kHeight);
  const auto t2 = Clock::now();
  renderer.present(kWidth, kHeight);
  Gl::get().window->swap_buffers();
  const auto t3 = Clock::now();
  glFinish();
  const auto t4 = Clock::now();
  if (parts) *parts = {ms(t0, t1), ms(t1, t2), ms(t2, t3), ms(t3, t4)};
  return ms(t0, t4);
}

// The processor time of the whole process so far (every thread), in milliseconds.
inline double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The quality a case runs at: the game's "auto" (a negative preset), which
// judges the frame times as the windowed game does and may step the preset,
// or a fixed preset (0 low, 1 medium, 2 high). Applied when made.
struct Quality {
  std::optional<kerbside::AutoQuality> automatic;
  kerbside::QualityPreset fixed = kerbside::QualityPreset::low;

  Quality(int preset, std::string_view gl_renderer) {
    if (preset < 0) {
      automatic.emplace(gl_renderer);
      kerbside::apply_quality(kerbside::preset_choice(automatic->preset()));
    } else {
      fixed = static_cast<kerbside::QualityPreset>(preset);
      kerbside::apply_quality(kerbside::preset_choice(fixed));
    }
  }
  void judge(double frame_ms) {
    if (automatic && automatic->record_frame(frame_ms))
      kerbside::apply_quality(kerbside::preset_choice(automatic->preset()));
  }
  kerbside::QualityPreset in_force() const { return automatic ? automatic->preset() : fixed; }
  // The frames before timing starts: those "auto" judges, else `warm_up`.
  int settle_frames(int warm_up) const {
    return automatic ? kerbside::AutoQuality::kWarmUpFrames + kerbside::AutoQuality::kJudgedFrames : warm_up;
  }
  // "auto chose medium" or "preset medium".
  std::string label() const {
    return std::string(automatic ? "auto chose " : "preset ") + kerbside::preset_name(in_force());
  }
};

// Runs a case's frames: `settle` frames first, then one frame for each of the
// benchmark's iterations, each frame (those too) timed as timed_frame() does and
// judged by `quality`. `before_frame(n)` runs ahead of frame n (from 0, settling
// frames counted), outside the timing. Reports fps, p50_ms, p99_ms and the
// triangles of the last frame; the median tick_ms, draw_ms, present_ms and
// finish_ms of FrameParts; and cpu_ms, the process's processor time per timed frame (with a
// software renderer, the work the picture costs on every core, which a busy
// machine stretches less than the wall clock); and of the last frame, its draw
// calls, UI graphics, shadow casters and cameras. Returns the timed frames.
inline std::vector<double> time_frames(benchmark::State& state, eng::World& world, eng::Renderer& renderer,
                                       Quality& quality, int settle,
                                       const std::function<void(int)>& before_frame = {}) {
  int frame = 0;
  FrameParts parts;
  auto one_frame = [&] {
    if (before_frame) before_frame(frame);
    ++frame;
    const double ms = timed_frame(world, renderer, {}, &parts);
    quality.judge(ms);
    return ms;
  };
  for (int i = 0; i < settle; ++i) one_frame();
  std::vector<double> frames, ticks, draws, presents, finishes;
  const double cpu_before = process_cpu_ms();
  for (auto _ : state) {
    frames.push_back(one_frame());
    ticks.push_back(parts.tick);
    draws.push_back(parts.draw);
    presents.push_back(parts.present);
    finishes.push_back(parts.finish);
  }
  state.counters["cpu_ms"] =
      (process_cpu_ms() - cpu_before) / static_cast<double>(std::max<std::size_t>(frames.size(), 1));
  state.counters["tick_ms"] = median(ticks);
  state.counters["draw_ms"] = median(draws);
  state.counters["present_ms"] = median(presents);
  state.counters["finish_ms"] = median(finishes);
  double total = 0;
  for (double ms : frames) total += ms;
  state.counters["fps"] = static_cast<double>(frames.size()) * 1000.0 / std::max(total, 1e-9);
  state.counters["p50_ms"] = percentile(frames, 0.5);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  const eng::RenderStats& stats = renderer.stats();
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["ui_graphics"] = stats.ui_graphics;
  state.counters["shadow_casters"] = stats.shadow_casters;
  state.counters["cameras"] = stats.cameras;
  return frames;
}

}  // namespace bench
