#pragma once
// The window and picture-quality entries of the configuration, and the window
// size the game remembers between runs.
//
//   [window]  width, height     size of the first window (pixels), unless a
//                               remembered size exists; at least
//                               kMinWindowWidth x kMinWindowHeight
//             fullscreen        start in borderless fullscreen (F11 toggles)
//             vsync             wait for the screen's refresh
//             max_fps           frame-rate cap, 0 for none
//             remember_size     keep the last windowed size and fullscreen
//                               state in the profile directory (window.txt)
//   [quality] preset            "auto" (the default), "low", "medium", "high"
//                               or "custom"
//             shadows, texture_size, anti_aliasing
//                               used by "custom" only: real shadows on/off;
//                               "full", "half", "quarter" or "eighth" texture
//                               sides; 0, 2, 4 or 8 samples
//
// Presets: low = blob shadows, half-size textures, no anti-aliasing;
// medium = shadow maps of 1024 texels filtered with 4 taps, full textures, no
// anti-aliasing; high = shadow maps of 2048 texels with 9 taps, full textures,
// 4 samples. Custom uses medium's shadow map. "auto" picks one of the three
// for the machine and the frame times it measures (auto_quality.h).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/config.h"

namespace kerbside {

void add_display_config(eng::ConfigSchema& schema);

// The smallest window the game opens or lets the player shrink it to: its
// screens are laid out for 1920x1080 and scaled down to fit, so below this
// their text stops being legible. Every size the window can take is one the
// game can remember.
constexpr int kMinWindowWidth = 640;
constexpr int kMinWindowHeight = 360;
constexpr int kMaxWindowSide = 16384;

struct WindowPlacement {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct QualityChoice {
  bool shadows = true;
  int texture_limit = 0;
  int anti_aliasing = 0;
  int shadow_map_limit = 1024;
  int shadow_filter_taps = 4;
  bool operator==(const QualityChoice&) const = default;
};

// Cheapest first, so stepping down is one less.
enum class QualityPreset { low, medium, high };
QualityChoice preset_choice(QualityPreset preset);
const char* preset_name(QualityPreset preset);

// What the configuration asks for: "auto", or a fixed choice (a preset or
// custom) with its name. An unknown preset or value is a warning naming it,
// and "auto" / the nearest valid value is used instead.
struct QualityRequest {
  bool automatic = true;
  std::string name = "auto";
  QualityChoice choice;  // the fixed choice; for "auto", what to draw with before the machine is known
  bool operator==(const QualityRequest&) const = default;
};
QualityRequest quality_request(const eng::Config& config);
void apply_quality(const QualityChoice& quality);

// The window size from the configuration, replaced by the remembered one
// when there is one and remembering is on.
WindowPlacement window_from_config(const eng::Config& config, const std::filesystem::path& profile_dir);

// window.txt in the profile directory: "width height fullscreen" (e.g.
// "1280 720 0"). A file that does not read as that is set aside as
// window.txt.broken-... (never overwritten) and nullopt is returned.
std::filesystem::path window_state_file(const std::filesystem::path& profile_dir);
std::optional<WindowPlacement> load_window_state(const std::filesystem::path& file);
// Writes the placement; on failure returns false and says in *why what went
// wrong (a size outside the window's limits, or the file that could not be written).
bool save_window_state(const std::filesystem::path& file, const WindowPlacement& placement, std::string* why = nullptr);

}  // namespace kerbside
