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
//
// A slip curve alone has no static grip: it only pushes back once the tyre
// slides, so a car held on a slope would creep down it at the speed whose slip
// balances the slope. Near a standstill the tyre therefore grips statically:
// it gives the force that brings the contact to rest within the step (the
// contact speed over the step on the mass the contact answers with, plus what
// the car's other forces add to it), inside the friction ellipse. Across the wheel
// it always does; along it only while the brake holds the wheel still, and no
// harder than the brake can hold against the motor. It blends into the slip
// curve between kStaticGripSpeed and kSlidingSpeed of contact speed (the
// larger of the slip speed and the rolling speed), so anything faster than a
// crawl runs on the slip curve alone.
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

inline constexpr float kMinSlipSpeed = 1.0f;     // m/s
inline constexpr float kStaticGripSpeed = 0.1f;  // m/s; all static grip at or below
inline constexpr float kSlidingSpeed = 0.3f;     // m/s; all slip curve at or above

struct WheelState {
  float omega = 0;  // wheel spin, rad/s, positive rolling forward
};

struct Contact {
  float normal_force = 0;  // N
  float v_long = 0;        // contact speed along the wheel's heading, m/s
  float v_lat = 0;         // contact speed across it, m/s
  float share_mass = 0;    // the body's mass carried by this wheel, kg
  // Static grip. What the car's other forces will do over the next step to the
  // mass this wheel holds, in the contact plane (m/s² on share_mass): gravity,
  // this wheel's spring leaning with the body, and along the heading the share
  // of wheels that roll freely and so leave it to the held ones.
  float accel_long = 0;
  float accel_lat = 0;
  // The mass the contact's speed answers with along / across the heading: the
  // body's effective mass at the contact (its spin included) shared among the
  // wheels that hold it. 0 means share_mass.
  float hold_mass_long = 0;
  float hold_mass_lat = 0;
};

struct WheelSpec {
  float radius = 0.35f;
  float inertia = 1.2f;    // kg·m²
  float motor_torque = 0;  // N·m
  float brake_torque = 0;  // N·m, magnitude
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
// The slip curve's forces never exceed what would stop the sliding within the
// step (no overshoot at a standstill; at a crawl this trims the brake force too);
// near a standstill static grip takes over (see the top of this file). All of it
// stays inside the friction ellipse of the two curves.
Result step(WheelState& wheel, const WheelSpec& spec, const Contact& contact, float dt);

// How much of the tyre's force is static grip at a contact speed: 1 up to
// kStaticGripSpeed, easing to 0 at kSlidingSpeed.
float static_grip_share(float contact_speed);

// A wheel in the air: spin changes by its torques only, slowly losing speed.
void spin_free(WheelState& wheel, const WheelSpec& spec, float dt);

}  // namespace tyre
}  // namespace eng
