#pragma once
// The car controller: turns the driver input record into wheel torques and steer
// angles through an engine, a gearbox and brakes, and drives the car's sounds.
//
// Driving: the drive selector is 1 (drive), -1 (reverse) or 0 (park: no drive,
// brakes held). In drive with auto_reverse, holding the brake at a standstill
// engages reverse, in which the brake input drives backwards and the throttle
// brakes; pressing the throttle at a standstill goes back to drive. Above
// top_speed_kmh the engine gives no torque. Steering lock narrows with speed.
// Gears shift on road speed; traction control eases the drive on a wheel
// spinning far past its grip; the foot brake is shared out by the weight each
// wheel carries (so it follows the weight thrown forward under braking), and
// anti-lock lets go of it on a wheel locking far past its grip until it rolls
// again (the handbrake is left to lock).
// Off the throttle in gear, the engine brakes the driven wheels (CarEngine).
// While can_control is off the car gets no throttle, no brake and no steering.
// A car whose driver input is not all zero never falls asleep (physics.h).
// A car that appears (its first step, or a jump of more than kPlacedJump metres
// from where its last step left it) with its wheels pressed into the ground
// deeper than its springs hold them at rest is lifted until they rest there, so
// the taller cars do not spring up off their spawn points.
//
// Sounds (each optional): the engine loop's volume goes from the minimum to the
// maximum engine volume with throttle and its pitch with revs; the idle loop
// fades out with revs at the same pitch; the tyre squeal's level follows the
// wheels' slip and the car's speed and its pitch rises with both; a crash's
// volume grows with the impact speed up to about 60 km/h (crash_volume); skid,
// wind, crash and gear-shift volumes are capped by VehicleSettings. The sounds
// of the car driven here (PlayerCarRegistry) play at their own level; every
// other car's sounds are placed where that car is.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/audio_clip.h"
#include "engine/vehicle/car_engine.h"
#include "engine/vehicle/driver_input.h"
#include "engine/vehicle/input_tap.h"

namespace eng {

class AudioSource;
class GameObject;
class Rigidbody;
class WheelCollider;

struct CarWheel {
  Ref<WheelCollider> collider;
  Ref<GameObject> visual;  // follows the wheel's world pose, if set
  bool steer = false;
  bool power = false;
  bool handbrake = false;
};

class CarController : public Component {
  KB_COMPONENT(CarController)
 public:
  DriverInput input;
  // Sees `input` at every step before the car uses it (a replay's recorder or player).
  Ref<InputTap> input_tap;
  bool can_control = true;
  int drive_selector = 1;
  bool auto_reverse = true;
  // A car another driver moves by working its wheels directly (the
  // computer's): the controller gives it no torque, brake or steering and
  // only follows it for its sounds, revs from the driven wheels and throttle
  // from their motor torque.
  bool sounds_only = false;

  CarEngine engine;
  std::vector<CarWheel> wheels;
  float max_steer_angle = 35;         // degrees at standstill
  float high_speed_steer_angle = 10;  // degrees at high_speed_steer_kmh and above
  float high_speed_steer_kmh = 130;
  float max_brake_torque = 2200;  // N·m per wheel
  // In place of traction control's cut: the drive on each wheel held at what
  // its tyre grips for (a fast car's launch control).
  bool launch_control = false;
  float handbrake_torque = 5000;
  float top_speed_kmh = 180;
  float aero_drag = 0.42f;  // N per (m/s)²

  float idle_engine_sound_volume = 0.6f;
  float min_engine_sound_volume = 0.25f;
  float max_engine_sound_volume = 0.9f;
  float min_engine_pitch = 0.8f;
  float max_engine_pitch = 2.0f;
  // The car's place in the mix: every one of its sounds plays at this share of
  // the volumes above, so the engine sits under the music and the interface
  // rather than over them.
  float sound_level = 0.5f;
  Ref<AudioSource> engine_sound, idle_sound, skid_sound, wind_sound, crash_sound, gear_shift_sound;
  std::shared_ptr<AudioClip> crash_clip, gear_shift_clip;

  // Read back.
  float speed() const;      // m/s along the car's forward axis (negative backing up)
  float speed_kmh() const;  // |velocity| in km/h
  float engine_rpm() const { return rpm_; }
  int gear() const { return gear_; }  // -1 reverse, 1.. forward
  bool reversing() const { return reversing_ || drive_selector == -1; }
  float engine_sound_volume() const { return engine_volume_; }
  float idle_sound_volume() const { return idle_volume_; }
  float engine_sound_pitch() const { return engine_pitch_; }
  float skid_sound_volume() const { return skid_volume_; }
  float wind_sound_volume() const { return wind_volume_; }
  float skid_sound_pitch() const { return skid_pitch_; }
  // Crash volume 0..1 for an impact at `impact_speed` m/s.
  static float crash_volume(float impact_speed);
  Rigidbody* body() const;

  void set_drive_selector(int value);  // clamped to -1..1
  // Lifts the car until its grounded wheels rest at their springs' rest
  // compression (never lowers it); false if no wheel is near the ground.
  bool rest_on_ground();
  static constexpr float kPlacedJump = 2;  // m
  static void register_operations(OperationTable& ops);

  void on_collision_enter(const Contact& c) override;

 protected:
  void fixed_update() override;
  void update() override;
  void late_update() override;

 private:
  void choose_direction(const DriverInput& in, float v);
  void update_gear(float dt, float v);
  float driven_wheel_rpm() const;
  float road_rpm(int gear, float v) const;
  void rest_on_ground_if_placed(const Rigidbody& b);  // revs a forward speed of v m/s gives in that gear
  float engine_braking_torque(const WheelCollider& w, float ratio, int powered) const;
  // Each wheel's part of the foot brake, 1 being an even split.
  std::vector<float> brake_shares() const;
  // The brake or drive torque at which a wheel carrying `load` newtons grips
  // hardest, on the ground it last touched.
  static float peak_grip_torque(const WheelCollider& w, float load);
  void place_sounds();
  void follow_for_sounds(const Rigidbody& b);

  float rpm_ = 0;
  int gear_ = 1;
  bool reversing_ = false;
  float shift_timer_ = 0;
  bool stepped_ = false;
  Vec3 expected_position_;  // where the last step's velocity takes the body
  float throttle_ = 0;      // what the engine got after direction choice
  float engine_volume_ = 0, idle_volume_ = 0, engine_pitch_ = 1, skid_volume_ = 0, wind_volume_ = 0;
  float skid_slip_ = 0, skid_pitch_ = 1;
};

}  // namespace eng
