#pragma once
// A scene's sky and sun in one record, set up by one call: the skybox's three
// tints, the ambient light, a directional sun and, where the scene has one, a
// linear fog. Each scene names its own preset of it (a table row, where the
// scene has several looks).
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

// Fog that thickens linearly from `start` to `end` metres from the camera.
struct SceneFog {
  eng::Color color;
  float start = 0;
  float end = 0;
};

struct SceneLight {
  std::string sky_name;  // the skybox material's name
  eng::Color sky_tint;   // overhead
  eng::Color horizon;
  eng::Color ground;  // below the horizon
  eng::Color ambient;
  eng::Vec3 sun_angles;  // Euler angles in degrees: pitch down, heading
  float sun_intensity = 1;
  eng::Color sun_color = eng::Color::white();
  std::optional<SceneFog> fog;  // none: a clear view to the sky
};

// Sets the skybox, the ambient light and the fog (off without one) and creates
// the "Sun" object (under `parent`, when given); returns the sun.
eng::GameObject& light_scene(eng::World& world, const SceneLight& light, eng::GameObject* parent = nullptr);

}  // namespace game
