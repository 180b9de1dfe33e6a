/*
 * Declares the window and quality entries of the configuration, turns their values into engine
 * settings, and keeps the window's last placement in a small text file. add_display_config has to
 * fill the schema before the configuration is loaded, because the readers here ask for the same
 * dotted names. quality_request only decides; apply_quality writes the decision to the engine's
 * shared settings. Loading and saving a placement use the same plausible() limits, so a size that
 * was saved is within bounds when it is read back.
 */
#include "app/display_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/media/quality_settings.h"
#include "engine/prefs/broken_file.h"

namespace kerbside {

namespace {

// The result counts how often a texture's side is halved: "quarter" gives 2, so a side of 1024
// becomes 256.
int texture_limit_named(const std::string& name) {
  if (name == "full") return 0;
  if (name == "half") return 1;
  if (name == "quarter") return 2;
  if (name == "eighth") return 3;
  eng::log::warning("quality.texture_size \"{}\" is not full, half, quarter or eighth; using full", name);
  return 0;
}

// Compares in 64 bits and returns the matching list entry, so a value too big for an int is never
// narrowed. Nothing is rounded to a neighbour: 3 gives 0, not 2.
int valid_samples(std::int64_t samples) {
  for (int s : {0, 2, 4, 8}) {
    if (samples == s) return s;
  }
  eng::log::warning("quality.anti_aliasing {} is not 0, 2, 4 or 8; using 0", samples);
  return 0;
}

bool plausible(const WindowPlacement& p) {
  return p.width >= kMinWindowWidth && p.height >= kMinWindowHeight && p.width <= kMaxWindowSide &&
         p.height <= kMaxWindowSide;
}

}  // namespace

void add_display_config(eng::ConfigSchema& schema) {
  schema.set_section_comment("window", "The game window");
  schema.add_int("window.width", 1280, "Width of the first window in pixels (a remembered size wins)",
                 eng::config_range(std::int64_t{kMinWindowWidth}, std::int64_t{kMaxWindowSide}));
  schema.add_int("window.height", 720, "Height of the first window in pixels (a remembered size wins)",
                 eng::config_range(std::int64_t{kMinWindowHeight}, std::int64_t{kMaxWindowSide}));
  schema.add_bool("window.fullscreen", false, "Start in borderless fullscreen; F11 toggles it");
  schema.add_bool("window.vsync", true, "Wait for the screen's refresh between frames");
  schema.add_int("window.max_fps", 120, "Frame-rate cap; 0 for none",
                 eng::config_range(std::int64_t{0}, std::int64_t{1000}));
  schema.add_bool("window.remember_size", true, "Keep the last window size and fullscreen state in the profile");
  schema.set_section_comment("quality", "Picture quality");
  schema.add_string("quality.preset", "auto",
                    "auto (chosen for the machine and its frame times), low, medium, high or custom (custom reads "
                    "the entries below)",
                    eng::config_one_of(std::vector<std::string>{"auto", "low", "medium", "high", "custom"}));
  schema.add_bool("quality.shadows", true, "custom: real shadows (off: soft patches under the cars)");
  schema.add_string("quality.texture_size", "full", "custom: full, half, quarter or eighth",
                    eng::config_one_of(std::vector<std::string>{"full", "half", "quarter", "eighth"}));
  schema.add_int("quality.anti_aliasing", 0, "custom: multisample count, 0, 2, 4 or 8",
                 eng::config_one_of(std::vector<std::int64_t>{0, 2, 4, 8}));
}

// The values follow QualityChoice's field order: shadows, texture limit, samples, shadow map
// limit, filter taps. Swapping two int fields in the struct would silently change the presets.
QualityChoice preset_choice(QualityPreset preset) {
  switch (preset) {
    case QualityPreset::low: return {false, 1, 0, 1024, 1};
    case QualityPreset::medium: return {true, 0, 0, 1024, 4};
    case QualityPreset::high: return {true, 0, 4, 2048, 9};
  }
  return {};
}

const char* preset_name(QualityPreset preset) {
  switch (preset) {
    case QualityPreset::low: return "low";
    case QualityPreset::medium: return "medium";
    case QualityPreset::high: return "high";
  }
  return "?";
}

QualityRequest quality_request(const eng::Config& config) {
  const std::string& preset = config.get_string("quality.preset");
  for (QualityPreset p : {QualityPreset::low, QualityPreset::medium, QualityPreset::high}) {
    if (preset == preset_name(p)) return {false, preset, preset_choice(p)};
  }
  if (preset == "custom") {
    // Starting from medium fills the two fields that have no configuration entry, the shadow map
    // limit (1024) and the filter taps (4).
    QualityChoice c = preset_choice(QualityPreset::medium);
    c.shadows = config.get_bool("quality.shadows");
    c.texture_limit = texture_limit_named(config.get_string("quality.texture_size"));
    c.anti_aliasing = valid_samples(config.get_int("quality.anti_aliasing"));
    return {false, preset, c};
  }
  if (preset != "auto")
    eng::log::warning("quality.preset \"{}\" is not auto, low, medium, high or custom; using auto", preset);
  // Medium is provisional: a window's AutoQuality replaces it once the renderer is known, and a
  // run without a window keeps it.
  return {true, "auto", preset_choice(QualityPreset::medium)};
}

void apply_quality(const QualityChoice& q) {
  eng::QualitySettings::shadows = q.shadows;
  eng::QualitySettings::set_master_texture_limit(q.texture_limit);
  eng::QualitySettings::anti_aliasing = q.anti_aliasing;
  eng::QualitySettings::shadow_map_limit = q.shadow_map_limit;
  eng::QualitySettings::shadow_filter_taps = q.shadow_filter_taps;
}

std::filesystem::path window_state_file(const std::filesystem::path& profile_dir) { return profile_dir / "window.txt"; }

std::optional<WindowPlacement> load_window_state(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing file is normal on a first run, so nothing is logged. An error from exists() ends
  // here too, with the file left in place.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::istringstream words(text.str());
  WindowPlacement p;
  // Read as an int so that only 0 and 1 pass; a 2 is refused. The attempt to read a fourth word
  // has to fail, so "1280 720 0 5" counts as broken too.
  int fullscreen = -1;
  std::string extra;
  bool ok = static_cast<bool>(words >> p.width >> p.height >> fullscreen) && !(words >> extra) &&
            (fullscreen == 0 || fullscreen == 1) && plausible(p);
  if (ok) {
    p.fullscreen = fullscreen == 1;
    return p;
  }
  std::string error;
  std::filesystem::path moved = eng::set_aside_broken(file, error);
  if (moved.empty()) {
    eng::log::warning("the remembered window size in {} is unreadable and could not be set aside: {}", file.string(),
                      error);
  } else {
    eng::log::warning("the remembered window size in {} is unreadable; kept as {}", file.string(), moved.string());
  }
  return std::nullopt;
}

// The new text goes to a .tmp file beside the old one, which then takes its name by a rename, so
// the old placement is not touched before that step. why may be null.
bool save_window_state(const std::filesystem::path& file, const WindowPlacement& p, std::string* why) {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!plausible(p)) {
    return fail(fmt::format("{}x{} is outside the window's limits ({}x{} to {}x{})", p.width, p.height, kMinWindowWidth,
                            kMinWindowHeight, kMaxWindowSide, kMaxWindowSide));
  }
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << p.width << ' ' << p.height << ' ' << (p.fullscreen ? 1 : 0) << '\n';
    if (!out) return fail(fmt::format("{} could not be written", temp.string()));
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) return fail(fmt::format("{} could not replace {}: {}", temp.string(), file.string(), ec.message()));
  return true;
}

WindowPlacement window_from_config(const eng::Config& config, const std::filesystem::path& profile_dir) {
  WindowPlacement p;
  // Clamped as a 64-bit value before the cast, so a huge number becomes 16384 and not whatever its
  // low bits hold.
  p.width = static_cast<int>(std::clamp<std::int64_t>(config.get_int("window.width"), kMinWindowWidth, kMaxWindowSide));
  p.height =
      static_cast<int>(std::clamp<std::int64_t>(config.get_int("window.height"), kMinWindowHeight, kMaxWindowSide));
  p.fullscreen = config.get_bool("window.fullscreen");
  if (config.get_bool("window.remember_size")) {
    // The remembered placement replaces all three fields: with "1280 720 0" saved, the game starts
    // windowed even if window.fullscreen is true.
    if (auto remembered = load_window_state(window_state_file(profile_dir))) p = *remembered;
  }
  return p;
}

}  // namespace kerbside
