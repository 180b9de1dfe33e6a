#pragma once
// A scene's sky and sun in one record, set up by one call: the skybox's three
// tints, the ambient light and a directional sun. Each scene names its own
// preset of it.
#include "engine/core/math.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

struct SceneLight {
  const char* sky_name;  // the skybox material's name
  eng::Color sky_tint;   // overhead
  eng::Color horizon;
  eng::Color ground;     // below the horizon
  eng::Color ambient;
  eng::Vec3 sun_angles;  // Euler angles in degrees: pitch down, heading
  float sun_intensity = 1;
};

// Sets the skybox and the ambient light (no fog) and creates the "Sun"
// object; returns the sun.
eng::GameObject& light_scene(eng::World& world, const SceneLight& light);

}  // namespace game
