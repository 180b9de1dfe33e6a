#pragma once
// Scene-wide lighting state the renderer reads each frame. Process-wide statics:
// a scene's lighting mood (the day-night cycle) sets them when it starts, and they
// keep their values across scene loads until something sets them again.
#include <memory>

#include "engine/core/math.h"
#include "engine/media/material.h"

namespace eng {

enum class FogMode { linear, exponential, exponential_squared };

struct RenderSettings {
  // The sky drawn behind everything; none clears to the camera's clear colour.
  static inline std::shared_ptr<Material> skybox;
  static inline bool fog = false;
  static inline FogMode fog_mode = FogMode::exponential_squared;
  static inline Color fog_color{0.5f, 0.5f, 0.5f, 1};
  // Used by the exponential modes.
  static inline float fog_density = 0.01f;
  // Used by the linear mode, in world units from the camera.
  static inline float fog_start_distance = 0;
  static inline float fog_end_distance = 300;
  static inline Color ambient_light{0.2f, 0.2f, 0.2f, 1};

  // Back to the start-up values (tests; a fresh process starts this way).
  static void reset() {
    skybox.reset();
    fog = false;
    fog_mode = FogMode::exponential_squared;
    fog_color = {0.5f, 0.5f, 0.5f, 1};
    fog_density = 0.01f;
    fog_start_distance = 0;
    fog_end_distance = 300;
    ambient_light = {0.2f, 0.2f, 0.2f, 1};
  }
};

}  // namespace eng
