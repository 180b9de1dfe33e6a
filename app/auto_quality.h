#pragma once
// The "auto" picture quality: a preset chosen for the machine, then stepped by
// the frame times it measures.
//
// It starts from the GL renderer: a software renderer (llvmpipe, softpipe,
// SwiftShader...) shades every pixel on the processor, so it starts at medium
// and never goes above it (no multisampling, the lighter shadow map); a
// graphics card starts at high. Then, in the first seconds of every scene
// (kJudgedFrames frames after kWarmUpFrames that load and upload), it judges
// windows of kWindowFrames frames by their 90th-percentile frame time:
//   - over kBudgetMs (a 60 Hz frame missed): one preset down, and the preset
//     that missed is not tried again in this scene;
//   - under kRoomMs with a preset above that may be tried: one preset up.
// reason() says, for the F3 overlay and the log, why the preset is in force.
#include <string>
#include <string_view>
#include <vector>

#include "app/display_settings.h"

namespace kerbside {

// Whether the GL_RENDERER string names a renderer that draws on the processor.
bool is_software_renderer(std::string_view gl_renderer);

class AutoQuality {
 public:
  static constexpr double kBudgetMs = 1000.0 / 60;
  static constexpr double kRoomMs = 10;
  static constexpr int kWarmUpFrames = 30;
  static constexpr int kWindowFrames = 30;
  static constexpr int kJudgedFrames = 360;

  explicit AutoQuality(std::string_view gl_renderer);

  QualityPreset preset() const { return preset_; }
  const std::string& reason() const { return reason_; }
  // A frame's busy time: simulating and drawing it, not the frame cap's wait.
  // True when the preset changed (apply preset_choice(preset())).
  bool record_frame(double busy_ms);
  // A new scene is judged afresh, from its own warm-up on.
  void scene_changed();
  // No more judging until the next scene.
  bool settled() const { return judged_ >= kJudgedFrames; }

 private:
  void restart_window();
  void change_to(QualityPreset preset, std::string reason);

  QualityPreset preset_;
  QualityPreset ceiling_;        // the machine's highest
  QualityPreset scene_ceiling_;  // lowered by misses in this scene
  std::string reason_;
  std::vector<double> window_;
  int warm_up_left_ = kWarmUpFrames;
  int judged_ = 0;
};

}  // namespace kerbside
