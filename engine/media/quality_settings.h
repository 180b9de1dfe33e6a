#pragma once
// Device quality switches, process-wide. The splash loader lowers them on devices
// with little memory; the renderer reads them when it draws and uploads textures.
#include <algorithm>

namespace eng {

struct QualitySettings {
  static inline bool shadows = true;
  // Textures are uploaded at 1 / 2^limit of their size: 0 full, 1 half. Values
  // outside 0..3 are clamped by set_master_texture_limit.
  static inline int master_texture_limit = 0;
  // Multisample count: 0 (off), 2, 4 or 8.
  static inline int anti_aliasing = 0;
  // The shadow map's side at most (texels; the largest power of two not above
  // it, 256 to 4096), and how many times a surface samples it (1, 4 or 9).
  static inline int shadow_map_limit = 1024;
  static inline int shadow_filter_taps = 4;

  static void set_master_texture_limit(int limit) { master_texture_limit = std::clamp(limit, 0, 3); }
  // The side a texture of `side` pixels is uploaded at (never below 1).
  static int limited_side(int side) { return std::max(1, side >> std::clamp(master_texture_limit, 0, 3)); }

  static void reset() {
    shadows = true;
    master_texture_limit = 0;
    anti_aliasing = 0;
    shadow_map_limit = 1024;
    shadow_filter_taps = 4;
  }
};

}  // namespace eng
