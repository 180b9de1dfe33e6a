/*
 * Turns a renderer name and a stream of frame times into a quality preset. The constructor sets
 * the ceiling from the name; record_frame then drops the warm-up frames, fills a window and moves
 * the preset at most one step by that window's 90th percentile. A change restarts the warm-up,
 * while a window that changes nothing is followed directly by the next. The caller has to apply
 * the new preset itself when record_frame returns true.
 */
#include "app/auto_quality.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace kerbside {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

QualityPreset step(QualityPreset p, int by) {
  return static_cast<QualityPreset>(std::clamp(static_cast<int>(p) + by, 0, static_cast<int>(QualityPreset::high)));
}

double percentile_90(std::vector<double> v) {
  // For 30 frames the index is 27, the 28th smallest, so two long stalls in a window cannot lower
  // the preset. An empty vector would have no element to read.
  auto at = v.begin() + static_cast<std::ptrdiff_t>((v.size() * 9) / 10);
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

}  // namespace

bool is_software_renderer(std::string_view gl_renderer) {
  const std::string r = lower(gl_renderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software", "lavapipe"}) {
    if (r.find(name) != std::string::npos) return true;
  }
  return false;
}

AutoQuality::AutoQuality(std::string_view gl_renderer) {
  const std::string name = gl_renderer.empty() ? "an unnamed renderer" : std::string(gl_renderer);
  if (is_software_renderer(gl_renderer)) {
    ceiling_ = QualityPreset::medium;
    reason_ = fmt::format("auto: {} draws in software, so no multisampling and the lighter shadows", name);
  } else {
    ceiling_ = QualityPreset::high;
    reason_ = fmt::format("auto: {} is a graphics card", name);
  }
  preset_ = scene_ceiling_ = ceiling_;
}

// The preset stays as the last scene left it; only the ceiling is restored, so climbing back still
// takes a window under kRoomMs.
void AutoQuality::scene_changed() {
  scene_ceiling_ = ceiling_;
  judged_ = 0;
  restart_window();
}

void AutoQuality::restart_window() {
  window_.clear();
  warm_up_left_ = kWarmUpFrames;
}

void AutoQuality::change_to(QualityPreset preset, std::string reason) {
  preset_ = preset;
  reason_ = std::move(reason);
  restart_window();
}

bool AutoQuality::record_frame(double busy_ms) {
  if (settled()) return false;
  if (warm_up_left_ > 0) {
    --warm_up_left_;
    return false;
  }
  ++judged_;
  window_.push_back(busy_ms);
  if (static_cast<int>(window_.size()) < kWindowFrames) return false;
  const double p90 = percentile_90(window_);
  window_.clear();
  if (p90 > kBudgetMs && preset_ != QualityPreset::low) {
    // Lowering the ceiling with the preset stops it swinging back: 20 ms at high gives medium, and
    // 8 ms there then finds no higher preset to try.
    scene_ceiling_ = step(preset_, -1);
    change_to(scene_ceiling_, fmt::format("auto: frames took {:.1f} ms at {}, over the {:.1f} ms of 60 per second", p90,
                                          preset_name(preset_), kBudgetMs));
    return true;
  }
  if (p90 < kRoomMs && preset_ != scene_ceiling_) {
    const QualityPreset up = step(preset_, 1);
    change_to(
        up, fmt::format("auto: frames took {:.1f} ms at {}, room for {}", p90, preset_name(preset_), preset_name(up)));
    return true;
  }
  return false;
}

}  // namespace kerbside
