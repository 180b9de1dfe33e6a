/*
 * Opens the window and its renderer, runs the windowed part of each frame, and feeds the frame's
 * timing back into the picture quality. The caller's order is pump(), the world's tick,
 * record_simulation(), then draw(), which combines the recorded tick with its own time for the
 * overlay's averages and the quality judgement. Presets are applied to the engine's shared
 * settings, while their name and reason stay here for the log and the overlay.
 */
#include "app/front_end.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app_identity.h"
#include "engine/app/config.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/art/pictures.h"
#include "platform/focus.h"

namespace kerbside {

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The window shows the menu entry's icon, drawn by the same art code, in its
// title bar and task switcher; the theme's icon stands in only where the
// desktop matches the window to its entry.
void show_icon(SDL_Window* window) {
  constexpr int kSide = 64;
  const auto icon = game::art::app_icon(kSide);
  // Texture rows run bottom-up, a surface's top-down.
  std::vector<std::uint8_t> rows(icon->rgba.size());
  const std::size_t row_bytes = kSide * 4;
  // Row y is copied from row 63 - y, so the surface's top row is the picture's last. Each row is
  // 64 * 4 = 256 bytes.
  for (int y = 0; y < kSide; ++y)
    std::copy_n(icon->rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes * (kSide - 1 - y)), row_bytes,
                rows.begin() + static_cast<std::ptrdiff_t>(row_bytes * y));
  // The surface borrows the memory of rows without copying it, so rows must live until
  // SDL_FreeSurface.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;  // the window keeps the desktop's default icon
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}
}  // namespace

void ApplicationFocus::window_focus_changed(bool has_focus) { platform::report_application_focus(has_focus); }

std::unique_ptr<FrontEnd> FrontEnd::open(const eng::Config& config, const std::filesystem::path& profile_dir,
                                         std::string* error) {
  WindowPlacement placement = window_from_config(config, profile_dir);
  eng::WindowSettings settings;
  settings.title = kAppIdentity.title;
  settings.width = placement.width;
  settings.height = placement.height;
  settings.fullscreen = placement.fullscreen;
  settings.vsync = config.get_bool("window.vsync");
  settings.min_width = kMinWindowWidth;
  settings.min_height = kMinWindowHeight;
  std::unique_ptr<FrontEnd> f(new FrontEnd());
  f->window_ = eng::Window::open(settings, error);
  if (!f->window_) return nullptr;
  show_icon(f->window_->sdl_window());
  if (!f->renderer_.init(error)) return nullptr;
  eng::log::info("window {}x{}, {}", placement.width, placement.height, f->window_->gl_description());
  f->choose_quality(config);
  f->devices_ = std::make_unique<eng::DeviceInput>();
  // The sink is a plain pointer into this object. focus_ is declared before devices_, so it is
  // destroyed after them.
  f->devices_->set_focus_sink(&f->focus_);
  f->devices_->attach();
  f->state_file_ = window_state_file(profile_dir);
  f->remember_ = config.get_bool("window.remember_size");
  f->max_fps_ = static_cast<int>(std::max<std::int64_t>(0, config.get_int("window.max_fps")));
  eng::PixelSize size = f->window_->drawable_size();
  eng::Input::instance().set_screen_size(static_cast<float>(size.width), static_cast<float>(size.height));
  return f;
}

// This body runs before the members are destroyed, so the window can still be asked for its size.
// window_ is null when it never opened.
FrontEnd::~FrontEnd() {
  if (window_) remember_size();
}

void FrontEnd::remember_size() {
  if (!remember_ || !window_) return;
  eng::PixelSize size = window_->windowed_size();
  std::string why;
  if (!save_window_state(state_file_, {size.width, size.height, window_->fullscreen()}, &why)) {
    eng::log::warning("the window size was not remembered: {}", why);
  }
}

bool FrontEnd::pump() {
  eng::WindowEvents events = devices_->pump(*window_);
  if (events.toggle_fullscreen) window_->toggle_fullscreen();
  window_->hold_minimum_size();
  if (events.toggle_overlay) overlay_ = !overlay_;
  return !events.quit;
}

// Needs an initialised renderer, since "auto" starts from its GL renderer string. In that case the
// request's own choice is ignored and AutoQuality's starting preset is applied.
void FrontEnd::choose_quality(const eng::Config& config) {
  QualityRequest request = quality_request(config);
  if (!request.automatic) {
    quality_name_ = request.name;
    quality_reason_ = "set in the configuration";
    apply_quality(request.choice);
  } else {
    auto_quality_.emplace(renderer_.gl_renderer());
    quality_name_ = preset_name(auto_quality_->preset());
    quality_reason_ = auto_quality_->reason();
    apply_quality(preset_choice(auto_quality_->preset()));
  }
  eng::log::info("quality {} ({})", quality_name_, quality_reason_);
}

void FrontEnd::scene_loaded(eng::World& world) {
  const eng::PixelSize size = window_->drawable_size();
  renderer_.prepare_scene(world, size.width, size.height);
  if (auto_quality_) auto_quality_->scene_changed();
}

// record_frame() returns true only when the preset changed, so other frames stop here. draw()
// calls this after the swap, so a new preset first shows in the next frame.
void FrontEnd::judge_quality(Clock::duration busy) {
  if (!auto_quality_ || !auto_quality_->record_frame(ms(busy))) return;
  quality_name_ = preset_name(auto_quality_->preset());
  quality_reason_ = auto_quality_->reason();
  apply_quality(preset_choice(auto_quality_->preset()));
  eng::log::info("quality {} ({})", quality_name_, quality_reason_);
}

std::vector<std::string> FrontEnd::overlay_lines() const {
  const eng::RenderStats& s = renderer_.stats();
  return {fmt::format("{:.0f} fps", split_.fps),
          fmt::format("simulation {:.2f} ms, drawing {:.2f} ms", split_.simulation_ms, split_.drawing_ms),
          fmt::format("{} draw calls, {} triangles", s.draw_calls, s.triangles),
          fmt::format("quality {} ({})", quality_name_, quality_reason_)};
}

void FrontEnd::draw(eng::World& world) {
  auto start = Clock::now();
  // The lines are built before this frame is drawn, so their timings come from earlier frames. An
  // empty list stands for no overlay.
  renderer_.set_overlay(overlay_ ? overlay_lines() : std::vector<std::string>{});
  eng::PixelSize size = window_->drawable_size();
  renderer_.draw_frame(world, size.width, size.height);
  renderer_.present(size.width, size.height);
  window_->swap_buffers();
  const Clock::duration drawing = Clock::now() - start;
  update_split(drawing);
  // last_sim_ is whatever record_simulation() stored last; without that call before draw(), an
  // older tick's time would be judged.
  judge_quality(last_sim_ + drawing);
}

// Closes a window at the first frame that reaches half a second and divides by the time that
// really passed: 30 frames in 0.6 s give 50 fps, and 90 ms of ticks among them give 3 ms each.
// frames_ is raised before the divisions, so it is at least 1.
void FrontEnd::update_split(Clock::duration draw_time) {
  draw_accum_ += draw_time;
  ++frames_;
  auto now = Clock::now();
  double seconds = std::chrono::duration<double>(now - window_start_).count();
  if (seconds < 0.5) return;
  split_ = {frames_ / seconds, ms(sim_accum_) / frames_, ms(draw_accum_) / frames_};
  frames_ = 0;
  sim_accum_ = draw_accum_ = {};
  window_start_ = now;
}

// Skips present() and the buffer swap, and its drawing time is not passed on to the quality
// judgement.
bool FrontEnd::capture(eng::World& world, const std::filesystem::path& file, std::string* error) {
  eng::PixelSize size = window_->drawable_size();
  renderer_.draw_frame(world, size.width, size.height);
  return renderer_.save_screenshot(file, error);
}

}  // namespace kerbside
