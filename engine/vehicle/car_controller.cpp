#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/vehicle_settings.h"
#include "engine/vehicle/wheel_collider.h"

namespace eng {
namespace {

constexpr float kStandstill = 0.5f;  // m/s
// Impact speed (m/s along the contact) of a crash at full volume: about
// 60 km/h, the hardest hit a car meets in a level. Volume grows as a power of
// the impact speed under 1, so a bump is heard and a big hit is clearly bigger.
constexpr float kFullCrashSpeed = 16;
constexpr float kCrashCurve = 0.7f;
// A slide squeals from half its level at a crawl up to its full level at this
// speed, and its pitch rises with slip and speed by up to these amounts.
constexpr float kFullSqueal = 15;  // m/s
constexpr float kSquealLowPitch = 0.85f;
constexpr float kSquealPitchBySlip = 0.3f;
constexpr float kSquealPitchBySpeed = 0.25f;

}  // namespace

void CarController::register_operations(OperationTable& ops) {
  ops.add("set_drive_selector", &CarController::set_drive_selector);
}

Rigidbody* CarController::body() const { return game_object().get<Rigidbody>(); }

float CarController::speed() const {
  Rigidbody* b = body();
  return b ? dot(b->velocity(), transform().forward()) : 0.0f;
}

float CarController::speed_kmh() const {
  Rigidbody* b = body();
  return b ? b->velocity().length() * 3.6f : 0.0f;
}

void CarController::set_drive_selector(int value) {
  drive_selector = std::clamp(value, -1, 1);
  reversing_ = false;
}

bool CarController::rest_on_ground() {
  Rigidbody* b = body();
  if (!b || b->is_kinematic()) return false;
  PhysicsWorld& physics = PhysicsWorld::of(world());
  physics.prepare();
  const Vec3 up = transform().up();
  // The rays start a little above the mounts, so a wheel sunk to its hub still
  // finds the ground; anything closer above the mount is inside the car.
  constexpr float kProbe = 0.5f;
  float lift = 0;
  int grounded = 0;
  for (const CarWheel& cw : wheels) {
    const WheelCollider* w = cw.collider.get();
    if (!w) continue;
    const float travel = std::max(0.0f, w->suspension_distance);
    const Vec3 mount = w->transform().transform_point(w->center);
    RaycastHit hit;
    if (!physics.raycast(mount + up * kProbe, -up, kProbe + travel + w->radius, &hit, Physics::kAllLayers, false, b))
      continue;
    const float rest = w->radius + travel * (1 - w->suspension_spring.target_position);
    lift += rest - (hit.distance - kProbe);
    ++grounded;
  }
  if (grounded == 0) return false;
  lift /= static_cast<float>(grounded);
  if (lift > 0) b->teleport(b->position() + up * lift, b->rotation());
  return true;
}

void CarController::rest_on_ground_if_placed(const Rigidbody& b) {
  if (b.is_kinematic()) return;  // a display car, or one held for its start
  const bool placed = !stepped_ || distance(b.position(), expected_position_) > kPlacedJump;
  stepped_ = true;
  if (placed) rest_on_ground();
}

void CarController::choose_direction(const DriverInput& in, float v) {
  if (drive_selector != 1 || !auto_reverse) {
    reversing_ = false;
    return;
  }
  if (!reversing_ && in.brake > 0.1f && in.throttle < 0.05f && v < kStandstill) reversing_ = true;
  if (reversing_ && in.throttle > 0.1f && v > -kStandstill) reversing_ = false;
}

float CarController::road_rpm(int gear, float v) const {
  float radius = 0.33f;
  for (const CarWheel& w : wheels) {
    if (w.power && w.collider) {
      radius = w.collider->radius;
      break;
    }
  }
  const float wheel_rpm = std::fabs(v) / std::max(0.05f, radius) * 60.0f / (2 * kPi);
  return engine.idle_rpm + wheel_rpm * std::fabs(engine.gear_ratio(gear) * engine.final_drive);
}

float CarController::driven_wheel_rpm() const {
  float sum = 0;
  int n = 0;
  for (const CarWheel& w : wheels) {
    if (!w.power || !w.collider) continue;
    sum += w.collider->rpm();
    ++n;
  }
  return n ? sum / static_cast<float>(n) : 0.0f;
}

float CarController::engine_braking_torque(const WheelCollider& w, float ratio, int powered) const {
  if (drive_selector == 0 || shift_timer_ > 0 || ratio == 0 || powered == 0) return 0;
  // Drag grows with the revs the wheel turns the engine at; proportional to the
  // wheel's spin, it fades smoothly to nothing at a standstill.
  const float omega = w.rpm() * 2 * kPi / 60.0f;
  const float span = std::max(1.0f, engine.max_rpm - engine.idle_rpm) * 2 * kPi / 60.0f;
  const float revs = std::clamp(omega * std::fabs(ratio) / span, -1.2f, 1.2f);
  return -engine.engine_braking * engine.max_torque * revs * std::fabs(ratio) / static_cast<float>(powered);
}

void CarController::update_gear(float dt, float v) {
  shift_timer_ = std::max(0.0f, shift_timer_ - dt);
  if (reversing()) {
    gear_ = -1;
    return;
  }
  if (gear_ < 1) gear_ = 1;
  if (shift_timer_ > 0) return;
  // Shifts follow the road speed, so wheelspin does not run the gears up.
  const float up_rpm = road_rpm(gear_, v);
  const bool up = up_rpm > engine.shift_up_fraction * engine.max_rpm && gear_ < engine.gear_count();
  const bool down = gear_ > 1 && road_rpm(gear_ - 1, v) < engine.shift_up_fraction * engine.max_rpm * 0.9f &&
                    up_rpm < engine.shift_down_fraction * engine.max_rpm;
  if (!up && !down) return;
  gear_ += up ? 1 : -1;
  shift_timer_ = engine.shift_time;
  if (AudioSource* s = gear_shift_sound.get(); s && gear_shift_clip)
    s->play_one_shot(gear_shift_clip, VehicleSettings::max_gear_shift_sound_volume * sound_level);
}

void CarController::follow_for_sounds(const Rigidbody& b) {
  const float dt = world().time().fixed_delta_time;
  const float v = dot(b.velocity(), transform().forward());
  update_gear(dt, v);
  float torque = 0, slip = 0;
  int powered = 0;
  for (const CarWheel& w : wheels) {
    const WheelCollider* c = w.collider.get();
    if (!c) continue;
    if (w.power) {
      torque += std::max(0.0f, c->motor_torque);
      ++powered;
    }
    WheelHit hit;
    if (c->get_ground_hit(hit))
      slip = std::max({slip, std::fabs(hit.forward_slip) - 0.3f, std::fabs(hit.sideways_slip) * 2 - 0.3f});
  }
  throttle_ = powered > 0 ? clamp01(torque / static_cast<float>(powered) / std::max(1.0f, engine.max_torque)) : 0;
  const float ratio = engine.gear_ratio(gear_) * engine.final_drive;
  const float target = std::max(engine.idle_rpm + std::fabs(driven_wheel_rpm()) * std::fabs(ratio), road_rpm(gear_, v));
  rpm_ = std::clamp(rpm_ + (target - rpm_) * std::min(1.0f, dt * 12), engine.idle_rpm, engine.max_rpm);
  skid_slip_ = clamp01(slip);
}

void CarController::fixed_update() {
  Rigidbody* b = body();
  if (!b) return;
  if (sounds_only) {
    follow_for_sounds(*b);
    return;
  }
  const float dt = world().time().fixed_delta_time;
  rest_on_ground_if_placed(*b);
  if (InputTap* tap = input_tap.get()) tap->at_step(input);
  const DriverInput in = can_control ? input : DriverInput{};
  if (!(in == DriverInput{})) b->wake_up();
  // The body does not move inside fixed_update: its velocity is read once.
  const Vec3 vel = b->velocity();
  const float v = dot(vel, transform().forward());
  const float kmh = vel.length() * 3.6f;
  choose_direction(in, v);

  float throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  float brake = std::clamp(in.brake, 0.0f, 1.0f);
  if (reversing_) std::swap(throttle, brake);
  if (drive_selector == 0) {
    throttle = 0;
    brake = 1;
  }
  // Braking against the direction of travel; throttle in the drive direction.
  const int direction = reversing() ? -1 : 1;
  if (v * static_cast<float>(direction) < -kStandstill && throttle > 0) {
    brake = std::max(brake, throttle);
    throttle = 0;
  }
  update_gear(dt, v);

  const float ratio = engine.gear_ratio(gear_) * engine.final_drive;
  const float coupled = engine.idle_rpm + std::fabs(driven_wheel_rpm()) * std::fabs(ratio);
  const float free_rev = engine.idle_rpm + throttle * (engine.max_rpm - engine.idle_rpm) * 0.6f;
  const float target =
      shift_timer_ > 0 ? free_rev : std::max({coupled, road_rpm(gear_, v), engine.idle_rpm + throttle * 1200});
  rpm_ = std::clamp(rpm_ + (target - rpm_) * std::min(1.0f, dt * 12), engine.idle_rpm, engine.max_rpm);
  throttle_ = throttle;

  int powered = 0;
  for (const CarWheel& w : wheels) powered += w.power && w.collider;
  float drive = 0;
  if (shift_timer_ <= 0 && kmh < top_speed_kmh && powered > 0)
    drive = engine.torque_at(rpm_) * throttle * ratio * engine.efficiency / static_cast<float>(powered);

  const float lock = max_steer_angle + (high_speed_steer_angle - max_steer_angle) * clamp01(kmh / high_speed_steer_kmh);
  const float steer = std::clamp(in.steer, -1.0f, 1.0f) * lock;
  const float handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
  const std::vector<float> brake_share = brake_shares();
  const bool moving = std::fabs(v) > kStandstill;
  float slip = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    CarWheel& w = wheels[i];
    WheelCollider* c = w.collider.get();
    if (!c) continue;
    WheelHit last;
    const bool on_ground = c->get_ground_hit(last);
    // Traction control: ease the drive on a wheel spinning far past its grip.
    const float spin = on_ground ? last.forward_slip : 0.0f;
    float motor = drive * (spin * (drive > 0 ? 1.0f : -1.0f) > 0.25f ? 0.4f : 1.0f);
    if (w.power && launch_control) motor = drive;
    if (w.power) motor += (1 - throttle) * engine_braking_torque(*c, ratio, powered);
    // Launch control never gives a wheel more than its load lets the tyre put
    // down at its peak (pulling or, off the throttle, engine braking), so a
    // hard start pulls at the grip instead of spinning.
    if (launch_control && on_ground) {
      const float most = peak_grip_torque(*c, last.force);
      motor = std::clamp(motor, -most, most);
    }
    c->motor_torque = w.power ? motor : 0.0f;
    // Anti-lock lets go of the foot brake on a wheel locking past its grip; a
    // locked wheel needs the brake off to spin up again (eased, the lightly
    // loaded rear stays locked under weight transfer). On the move it also
    // never asks a wheel for more than its load lets the tyre pass on at its
    // peak grip, so the wheel is held at the peak rather than locked; a car
    // at rest keeps its whole brake, to hold it on a slope. The handbrake is
    // meant to lock the rear, so it is left alone.
    float bt = brake * max_brake_torque;
    if (moving && on_ground) bt = std::min(bt * brake_share[i], peak_grip_torque(*c, last.force));
    if (spin < -0.25f) bt = 0;
    if (w.handbrake) bt = std::max(bt, handbrake * handbrake_torque);
    c->brake_torque = bt;
    if (w.steer) c->steer_angle = steer;
    if (on_ground)
      slip = std::max({slip, std::fabs(last.forward_slip) - 0.3f, std::fabs(last.sideways_slip) * 2 - 0.3f});
  }
  expected_position_ = b->position() + vel * dt;
  // The car's own drag: it never keeps a car at rest from falling asleep.
  b->add_step_force(vel * (-aero_drag * vel.length()), {});
  skid_slip_ = clamp01(slip);
}

float CarController::peak_grip_torque(const WheelCollider& w, float load) {
  const WheelFrictionCurve& f = w.forward_friction;
  return std::max(0.0f, load) * f.evaluate(f.extremum_slip) * w.ground_grip() * w.radius;
}

std::vector<float> CarController::brake_shares() const {
  // The wheels' loads as the last step left them: braking moves weight onto
  // the front, and the brakes follow it, so the front does the work it can
  // grip for and the unloaded rear does not lock first. At rest, or with no
  // wheel on the ground, every wheel gets the same.
  std::vector<float> share(wheels.size(), 1.0f);
  float total = 0;
  int counted = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const WheelCollider* c = wheels[i].collider.get();
    WheelHit hit;
    share[i] = c && c->get_ground_hit(hit) ? std::max(0.0f, hit.force) : 0.0f;
    total += share[i];
    counted += c ? 1 : 0;
  }
  if (total <= 0 || counted == 0) return std::vector<float>(wheels.size(), 1.0f);
  for (float& s : share) s *= static_cast<float>(counted) / total;
  return share;
}

void CarController::update() {
  const float span = std::max(1.0f, engine.max_rpm - engine.idle_rpm);
  const float revs = clamp01((rpm_ - engine.idle_rpm) / span);
  engine_volume_ = lerp(min_engine_sound_volume, max_engine_sound_volume, throttle_);
  idle_volume_ = idle_engine_sound_volume * (1 - revs);
  engine_pitch_ = lerp(min_engine_pitch, max_engine_pitch, revs);
  wind_volume_ = clamp01(speed_kmh() / std::max(1.0f, top_speed_kmh)) * VehicleSettings::max_wind_sound_volume;
  const float pace = clamp01(speed_kmh() / 3.6f / kFullSqueal);
  skid_volume_ = skid_slip_ * (0.5f + 0.5f * pace) * VehicleSettings::max_brake_sound_volume;
  skid_pitch_ = kSquealLowPitch + kSquealPitchBySlip * skid_slip_ + kSquealPitchBySpeed * pace;
  // Both engine layers play one loop: pitched together they are one engine,
  // not two a few semitones apart beating against each other.
  for (AudioSource* s : {engine_sound.get(), idle_sound.get()}) {
    if (s) s->pitch = engine_pitch_;
  }
  if (AudioSource* s = engine_sound.get()) s->volume = engine_volume_ * sound_level;
  if (AudioSource* s = idle_sound.get()) s->volume = idle_volume_ * sound_level;
  if (AudioSource* s = skid_sound.get()) {
    s->volume = skid_volume_ * sound_level;
    s->pitch = skid_pitch_;
  }
  if (AudioSource* s = wind_sound.get()) s->volume = wind_volume_ * sound_level;
  place_sounds();
}

void CarController::place_sounds() {
  // The driver's own car sits at one level in both ears; any other car is
  // heard from where it is.
  const float blend = PlayerCarRegistry::is_current_car(game_object()) ? 0.0f : 1.0f;
  for (const Ref<AudioSource>& r : {engine_sound, idle_sound, skid_sound, wind_sound, crash_sound, gear_shift_sound}) {
    if (AudioSource* s = r.get()) s->spatial_blend = blend;
  }
}

void CarController::late_update() {
  for (const CarWheel& w : wheels) {
    WheelCollider* c = w.collider.get();
    GameObject* visual = w.visual.get();
    if (!c || !visual) continue;
    Vec3 p;
    Quat q;
    c->get_world_pose(p, q);
    visual->transform().set_position_and_rotation(p, q);
  }
}

float CarController::crash_volume(float impact_speed) {
  return std::pow(clamp01(impact_speed / kFullCrashSpeed), kCrashCurve);
}

void CarController::on_collision_enter(const Contact& c) {
  AudioSource* s = crash_sound.get();
  Rigidbody* b = body();
  if (!s || !crash_clip || !b) return;
  const float strength = crash_volume(c.impulse / b->mass());
  if (strength > 0.02f) s->play_one_shot(crash_clip, strength * VehicleSettings::max_crash_sound_volume * sound_level);
}

}  // namespace eng
