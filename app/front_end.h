#pragma once
// The windowed front end of the game: the window, the renderer and the input
// devices, and what a player does to the window itself (close it, F11 for
// fullscreen, F3 for the frame-time overlay, resize it, switch away from it).
//
// Each frame: pump() before the world's tick feeds Input and delivers focus
// changes; draw() after it renders the world and shows it. The frame-time
// overlay (F3) shows frames per second and how a frame splits between the
// simulation (the tick) and the drawing, averaged over half a second.
// Screenshots are the last drawn picture (screenshot()) or a fresh one
// (capture()).
//
// The picture quality is the configuration's; with "auto" (auto_quality.h)
// every drawn frame's busy time (tick and drawing) is judged and a preset
// change is applied before the next frame. The overlay names the preset in
// force and why, and the log records every change.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/auto_quality.h"
#include "app/display_settings.h"
#include "engine/render/renderer.h"
#include "engine/window/device_input.h"
#include "engine/window/window.h"

namespace eng {
class Config;
class World;
}  // namespace eng

namespace kerbside {

// The window's focus changes, reported as the platform reports an app going to
// the background and back: to the Application and the current world's objects.
class ApplicationFocus final : public eng::FocusSink {
 public:
  void window_focus_changed(bool has_focus) override;
};

struct FrameSplit {
  double fps = 0;
  double simulation_ms = 0;
  double drawing_ms = 0;
};

class FrontEnd {
 public:
  // Opens the window of the configuration (or the remembered size) and the
  // renderer. nullptr with *error when there is no display or no GL 3.3.
  static std::unique_ptr<FrontEnd> open(const eng::Config& config, const std::filesystem::path& profile_dir,
                                        std::string* error);
  ~FrontEnd();

  // Window events into Input; returns false when the player closed the window.
  bool pump();
  void draw(eng::World& world);
  // Adds the tick's time to the overlay's figures.
  void record_simulation(std::chrono::steady_clock::duration d) {
    sim_accum_ += d;
    last_sim_ = d;
  }
  // A scene was loaded: the renderer readies what its first frames draw
  // (Renderer::prepare_scene), and "auto" judges it afresh.
  void scene_loaded(eng::World& world);
  // The preset in force and why ("medium", "auto: llvmpipe draws in software...").
  const std::string& quality_name() const { return quality_name_; }
  const std::string& quality_reason() const { return quality_reason_; }
  // Draws the world now and saves the picture.
  bool capture(eng::World& world, const std::filesystem::path& file, std::string* error);
  int max_fps() const { return max_fps_; }
  bool overlay_shown() const { return overlay_; }
  void set_overlay_shown(bool on) { overlay_ = on; }
  const FrameSplit& split() const { return split_; }
  eng::Renderer& renderer() { return renderer_; }
  eng::Window& window() { return *window_; }
  // Saves the window size for the next run (when remembering is on).
  void remember_size();

 private:
  FrontEnd() = default;
  void update_split(std::chrono::steady_clock::duration draw_time);
  void choose_quality(const eng::Config& config);
  void judge_quality(std::chrono::steady_clock::duration busy);
  std::vector<std::string> overlay_lines() const;

  std::unique_ptr<eng::Window> window_;
  eng::Renderer renderer_;
  ApplicationFocus focus_;
  std::unique_ptr<eng::DeviceInput> devices_;
  std::filesystem::path state_file_;
  bool remember_ = true;
  int max_fps_ = 0;
  bool overlay_ = false;
  FrameSplit split_;
  int frames_ = 0;
  std::chrono::steady_clock::duration sim_accum_{}, draw_accum_{}, last_sim_{};
  std::optional<AutoQuality> auto_quality_;
  std::string quality_name_, quality_reason_;
  std::chrono::steady_clock::time_point window_start_ = std::chrono::steady_clock::now();
};

}  // namespace kerbside
