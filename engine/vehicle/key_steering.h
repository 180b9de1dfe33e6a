#pragma once
// Steering from keys: a key says only "left", "right" or "neither", so the
// steering eases towards what it asks instead of jumping to full lock, and a
// key asks for less lock the faster the car goes. A short tap then gives a
// small correction and a held key a smooth turn-in, as a keyboard driver of
// any racing game expects; the stick, the on-screen controls and the steering
// wheel are analogue already and do not pass through here.
//
// The value is the fraction of the car's own lock (-1 left .. 1 right); the
// car narrows its lock with speed on top (car_controller.h).
namespace eng {

class KeySteering {
 public:
  // Centre to full lock with a key held at a standstill. Long enough that a
  // tap (about a tenth of a second) steers a third of the way, short enough
  // that a hairpin is not missed.
  static constexpr float kRiseSeconds = 0.30f;
  // Full lock back to the centre once the key is let go (and towards the
  // centre first when the other key is pressed): quicker than turning in, as
  // a wheel springs back, so the car straightens without weaving.
  static constexpr float kReturnSeconds = 0.15f;
  // Keys ask for the whole lock up to kFullLockKmh, then less and less, down
  // to kLockAtSpeed of it from kReducedLockKmh: at speed a full key press
  // would otherwise throw the car into a spin.
  static constexpr float kFullLockKmh = 20;
  static constexpr float kReducedLockKmh = 120;
  static constexpr float kLockAtSpeed = 0.4f;

  // The share of the lock a held key asks for at this speed (km/h, any sign).
  static float lock_at(float speed_kmh);

  // Moves the steering `dt` seconds towards `keys` (-1, 0 or 1; values between
  // are taken as a partial press) at `speed_kmh`; returns the new value.
  float step(float keys, float dt, float speed_kmh);
  float value() const { return value_; }
  void reset() { value_ = 0; }

 private:
  float value_ = 0;
};

}  // namespace eng
