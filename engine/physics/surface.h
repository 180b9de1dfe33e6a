#pragma once
// What the ground is made of, as a tyre feels it. Every collider carries one
// (Collider::surface, asphalt unless a scene says otherwise); the wheel
// colliders read it at their contact.
//
//   grip                multiplies the tyre's friction curves (dry asphalt 1)
//   rolling_resistance  added to the tyre's own: soft ground drags at the wheels
//   loose               grass, gravel and sand give way under the tyre, so a
//                       tread made for them (WheelCollider::loose_ground_grip)
//                       wins back part of what the surface takes
//
// The kerb is painted concrete flush with the road and grips like it, so a
// car running over it loses nothing.
#include <cstdint>

namespace eng {

enum class Surface : std::uint8_t { asphalt, kerb, grass, gravel, sand };

struct SurfaceGrip {
  float grip = 1;
  float rolling_resistance = 0;
  bool loose = false;
};

constexpr SurfaceGrip surface_grip(Surface s) {
  switch (s) {
    case Surface::asphalt:
    case Surface::kerb: return {1.0f, 0.0f, false};
    case Surface::grass: return {0.6f, 0.05f, true};
    case Surface::gravel: return {0.65f, 0.06f, true};
    case Surface::sand: return {0.5f, 0.1f, true};
  }
  return {};
}

// The grip and drag a tyre meets on `s`, after its tread wins back its share
// (0..1) of a loose surface's losses.
constexpr SurfaceGrip tyre_on(Surface s, float loose_ground_grip) {
  SurfaceGrip g = surface_grip(s);
  if (!g.loose) return g;
  const float k = loose_ground_grip < 0 ? 0 : loose_ground_grip > 1 ? 1 : loose_ground_grip;
  g.grip += (1 - g.grip) * k;
  g.rolling_resistance *= 1 - k;
  return g;
}

}  // namespace eng
