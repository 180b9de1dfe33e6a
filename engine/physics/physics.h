#pragma once
// The physics facade game code talks to: gravity and ray casts against the
// physics of the current World.
//
// The simulation runs in the World's fixed steps (0.02 s, 50 Hz): every
// component's fixed_update() runs first, then the physics step, then the trigger
// and collision callbacks of that step (see physics_world.h). Units are metres,
// kilograms and seconds; the world is y-up.
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

enum class ForceMode {
  force,            // newtons, spread over the step
  acceleration,     // m/s², spread over the step, mass ignored
  impulse,          // N·s, at once
  velocity_change,  // m/s, at once, mass ignored
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  GameObject* object = nullptr;    // the collider's object
};

struct Physics {
  // Applied to every body with use_gravity at each step; changes take effect at
  // the next step. Process-wide, like the rest of the physics settings.
  static inline Vec3 gravity{0, -9.81f, 0};

  // Resting bodies sleep, as in any game engine: a dynamic body whose speed
  // stays under sleep_velocity (m/s) and whose spin stays under
  // sleep_angular_velocity (rad/s) for sleep_time seconds, together with every
  // body it rests on or against, stops being simulated (velocities read zero)
  // until something touches it: game code (see Rigidbody) or a body colliding
  // with it. Sleeping bodies keep their trigger and collision stay callbacks.
  // Kinematic bodies never sleep. sleep_time <= 0 keeps every body awake.
  // Changes take effect at the next step.
  static inline float sleep_velocity = 0.05f;
  static inline float sleep_angular_velocity = 0.05f;
  static inline float sleep_time = 1.0f;

  // Everything on every layer.
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;

  // Closest solid hit along the ray within max_distance, on objects whose layer
  // bit is in layer_mask. Triggers are skipped unless hit_triggers; `ignore`
  // (and every collider attached to it) is never hit. false when nothing is hit
  // or the current World has no physics.
  static bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit = nullptr,
                      std::uint32_t layer_mask = kAllLayers, bool hit_triggers = false,
                      const Rigidbody* ignore = nullptr);
};

}  // namespace eng
