#pragma once
// The tyre model of our wheel colliders, as plain functions so it can be tested
// on its own.
//
// A friction curve gives grip (as a multiple of the normal load) for an amount of
// slip: it rises in a straight line to its extremum, falls in a straight line to
// its asymptote and stays there. Longitudinal slip is the slip ratio
// (ω·r − v) / max(|v|, v_min); lateral slip is the slip angle in radians. Below
// v_min the slip is measured against v_min, so a car standing still or creeping
// gets a bounded, damping force instead of a division by zero.
#include "engine/core/math.h"

namespace eng {

struct WheelFrictionCurve {
  float extremum_slip = 0.15f;
  float extremum_value = 1.0f;
  float asymptote_slip = 0.6f;
  float asymptote_value = 0.75f;
  float stiffness = 1.0f;  // multiplies the whole curve: the grip of the tyre
  // Grip for a slip amount (sign ignored), stiffness included.
  float evaluate(float slip) const;
};

namespace tyre {

inline constexpr float kMinSlipSpeed = 1.0f;  // m/s

struct WheelState {
  float omega = 0;  // wheel spin, rad/s, positive rolling forward
};

struct Contact {
  float normal_force = 0;   // N
  float v_long = 0;         // contact speed along the wheel's heading, m/s
  float v_lat = 0;          // contact speed across it, m/s
  float share_mass = 0;     // the body's mass carried by this wheel, kg
};

struct WheelSpec {
  float radius = 0.35f;
  float inertia = 1.2f;     // kg·m²
  float motor_torque = 0;   // N·m
  float brake_torque = 0;   // N·m, magnitude
  WheelFrictionCurve forward;
  WheelFrictionCurve sideways;
};

struct Result {
  float force_long = 0;  // N along the heading
  float force_lat = 0;   // N across it
  float slip_ratio = 0;
  float slip_angle = 0;  // radians
};

float slip_ratio(float omega, float radius, float v_long);
float slip_angle(float v_long, float v_lat);

// Advances the wheel's spin by dt under its torques and the ground, and returns
// the force the ground puts on the car. The brake torque is friction on the
// spin, solved with the ground's answer to it: it slows the wheel towards zero
// and holds it there but never reverses it, and a rolling wheel passes at most
// brake_torque / radius to the road (less what slowing the wheel itself takes).
// Forces never exceed what would stop the sliding within the step (no overshoot
// at a standstill; at a crawl this trims the brake force too) and stay inside
// the friction ellipse of the two curves.
Result step(WheelState& wheel, const WheelSpec& spec, const Contact& contact, float dt);

// A wheel in the air: spin changes by its torques only, slowly losing speed.
void spin_free(WheelState& wheel, const WheelSpec& spec, float dt);

}  // namespace tyre
}  // namespace eng
