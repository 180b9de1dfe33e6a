#include "engine/vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace eng {

float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::fabs(slip);
  float v;
  if (s <= extremum_slip) {
    v = extremum_slip > 0 ? extremum_value * s / extremum_slip : extremum_value;
  } else if (s < asymptote_slip) {
    const float t = (s - extremum_slip) / (asymptote_slip - extremum_slip);
    v = extremum_value + (asymptote_value - extremum_value) * t;
  } else {
    v = asymptote_value;
  }
  return v * std::max(0.0f, stiffness);
}

namespace tyre {
namespace {

constexpr float kMaxOmega = 400;  // rad/s; a runaway wheel in the air stops here

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// Signed grip force of a curve for a signed slip.
float curve_force(const WheelFrictionCurve& c, float slip, float load) { return -sign(slip) * c.evaluate(slip) * load; }

// A brake is friction on the spin: it takes up to `most` off the spin the other
// torques leave, towards zero, and holds a wheel at zero rather than reverse it.
float brake_spin(float omega, float most) { return std::fabs(omega) <= most ? 0.0f : omega - sign(omega) * most; }

// Scales (fx, fy) back onto the friction ellipse when outside it.
void keep_in_ellipse(float& fx, float& fy, float fx_max, float fy_max) {
  if (fx_max <= 0 || fy_max <= 0) return;
  const float e = std::sqrt((fx / fx_max) * (fx / fx_max) + (fy / fy_max) * (fy / fy_max));
  if (e > 1) {
    fx /= e;
    fy /= e;
  }
}

// The force that brings the contact to rest at the end of the step, ignoring
// what the slip curve would say: its speed answered with the contact's
// effective mass, the other forces' pull with the mass they act on.
float cancelling_force(float hold_mass, float share_mass, float v, float accel, float dt) {
  return -(hold_mass * v / dt + share_mass * accel);
}

}  // namespace

float static_grip_share(float contact_speed) {
  const float t = std::clamp((contact_speed - kStaticGripSpeed) / (kSlidingSpeed - kStaticGripSpeed), 0.0f, 1.0f);
  return 1 - t * t * (3 - 2 * t);
}

float slip_ratio(float omega, float radius, float v_long) {
  return (omega * radius - v_long) / std::max(std::fabs(v_long), kMinSlipSpeed);
}

float slip_angle(float v_long, float v_lat) { return std::atan2(v_lat, std::max(std::fabs(v_long), kMinSlipSpeed)); }

void spin_free(WheelState& w, const WheelSpec& spec, float dt) {
  const float inertia = std::max(spec.inertia, 1e-3f);
  // Bearings slow it a little on top of the brake.
  const float omega = brake_spin(w.omega + dt * spec.motor_torque / inertia, dt * (spec.brake_torque + 2.0f) / inertia);
  w.omega = std::clamp(omega, -kMaxOmega, kMaxOmega);
}

Result step(WheelState& w, const WheelSpec& spec, const Contact& c, float dt) {
  Result out;
  const float r = spec.radius;
  const float inertia = std::max(spec.inertia, 1e-3f);
  const float load = std::max(0.0f, c.normal_force);
  const float s = std::max(std::fabs(c.v_long), kMinSlipSpeed);
  const WheelFrictionCurve& fc = spec.forward;
  const float slope = fc.extremum_slip > 0 ? fc.extremum_value * std::max(0.0f, fc.stiffness) / fc.extremum_slip : 0;
  const float stiffness = load * slope;  // N per unit slip ratio in the linear part

  // Spin under motor, brake and ground, implicit in the stiff linear part of the
  // curve: ω' = ω + dt (T − B sgn ω' − C (ω' r − v) / s · r) / I. The brake sits
  // inside the solve: taken off afterwards, the ground would pass (1 + a)·B / r
  // to the car (a ≫ 1 at low speed) instead of at most B / r.
  const float brake = dt * spec.brake_torque / inertia;
  const float a = dt * stiffness * r * r / (s * inertia);
  const float rolling = (w.omega + dt * (spec.motor_torque + stiffness * c.v_long * r / s) / inertia) / (1 + a);
  float omega = brake_spin(rolling, brake / (1 + a));
  const float linear_slip = slip_ratio(omega, r, c.v_long);
  if (std::fabs(linear_slip) > fc.extremum_slip) {
    // Past the peak the tyre slides: the force is bounded, explicit is stable.
    // Never fall back inside the peak from there within one step.
    const float f = -curve_force(fc, linear_slip, load);
    const float sliding = brake_spin(w.omega + dt * (spec.motor_torque - f * r) / inertia, brake);
    const float peak_omega = (c.v_long + sign(linear_slip) * fc.extremum_slip * s) / r;
    omega = linear_slip > 0 ? std::max(sliding, peak_omega) : std::min(sliding, peak_omega);
  }
  w.omega = std::clamp(omega, -kMaxOmega, kMaxOmega);

  out.slip_ratio = slip_ratio(w.omega, r, c.v_long);
  out.slip_angle = slip_angle(c.v_long, c.v_lat);
  float fx = -curve_force(fc, out.slip_ratio, load);
  float fy = curve_force(spec.sideways, out.slip_angle, load);

  // Friction ellipse: the two directions share the grip.
  const float fx_max = fc.evaluate(fc.extremum_slip) * load;
  const float fy_max = spec.sideways.evaluate(spec.sideways.extremum_slip) * load;
  keep_in_ellipse(fx, fy, fx_max, fy_max);
  if (c.share_mass > 0 && dt > 0) {
    // Never push past a standstill of the sliding within one step.
    const float fx_stop = c.share_mass * std::fabs(w.omega * r - c.v_long) / dt;
    const float fy_stop = c.share_mass * std::fabs(c.v_lat) / dt;
    fx = std::clamp(fx, -fx_stop, fx_stop);
    fy = std::clamp(fy, -fy_stop, fy_stop);

    const float slip_speed = std::hypot(w.omega * r - c.v_long, c.v_lat);
    const float share = static_grip_share(std::max(slip_speed, std::fabs(c.v_long)));
    if (share > 0) {
      // A wheel the brake holds still grips along its heading as well, as hard
      // as the brake holds it against the motor: |T − F·r| ≤ B.
      const bool held = w.omega == 0 && spec.brake_torque > 0;
      float hx = fx;
      if (held) {
        hx = std::clamp(cancelling_force(c.hold_mass_long > 0 ? c.hold_mass_long : c.share_mass, c.share_mass, c.v_long,
                                         c.accel_long, dt),
                        (spec.motor_torque - spec.brake_torque) / r, (spec.motor_torque + spec.brake_torque) / r);
      }
      float hy = cancelling_force(c.hold_mass_lat > 0 ? c.hold_mass_lat : c.share_mass, c.share_mass, c.v_lat,
                                  c.accel_lat, dt);
      keep_in_ellipse(hx, hy, fx_max, fy_max);
      fx += share * (hx - fx);
      fy += share * (hy - fy);
    }
  }
  out.force_long = fx;
  out.force_lat = fy;
  return out;
}

}  // namespace tyre
}  // namespace eng
