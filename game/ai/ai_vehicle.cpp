/*
 * Drives the computer's car one physics step at a time by writing torque, steering and brake to
 * its wheel colliders. Each step turns the current waypoint into inputSteer and inputTorque, lets
 * the creeping, stuck and give-way rules override them in that order, and hands the result to
 * drive_wheels last. engineTorque scales the throttle; it stays 0 until the race manager releases
 * the cars, then goes from a launch value to the cruising one. Once the last waypoint is reached,
 * finished_ ends all further driving.
 */
#include "game/ai/ai_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/ai/ai_manager.h"
#include "game/profile/session_state.h"

namespace game {

namespace {

// Also the torque for backing up and for driving below a braking zone's target speed, where
// engineTorque may be reduced.
constexpr float kCruiseTorque = 150;
constexpr float kStuckSpeed = 1;  // m/s
// Takes the place of inputTorque, so it is a share of the drive torque, negative for backwards.
constexpr float kReverseTorque = -0.7f;
// The computer lifts off while the player's car (moving) is between these
// distances ahead of its centre and its lines overlap, rather than run into it.
constexpr float kGiveWayFrom = 3;  // metres: alongside, it holds its line
constexpr float kGiveWayAhead = 14;
constexpr float kGiveWayAcross = 2.6f;
constexpr float kGiveWayRivalSpeed = 5;  // m/s
// Slower than this with its waypoint well off the nose, the car would coast to
// a standstill and never move again: it creeps round on full lock instead.
constexpr float kCreepSpeed = 4;  // m/s
constexpr float kCreepThrottle = 0.4f;

// A smaller divisor means more drag: at 30 m/s "easylite" gets 30 / 600 = 0.05 and "hard" 30 / 300
// = 0.1. The 0 for an unknown name tells apply_drag to leave the drag alone.
float drag_divisor(const std::string& difficulty) {
  if (difficulty == "easylite") return 600;
  if (difficulty == "easy") return 500;
  if (difficulty == "medium") return 450;
  if (difficulty == "hard") return 300;
  return 0;
}

// For an unlisted car, current is normally the 0 that the steps before isgo left, so that car
// waits for launch_cruise to get torque.
float launch_torque(int car, float current) {
  switch (car) {
    case 1: return 95;
    case 2: return 135;
    case 3: return 146;
    case 4: return 145;
    case 5: return 180;
    default: return current;
  }
}

}  // namespace

AIVehicle::Style AIVehicle::style(const std::string& difficulty) {
  if (difficulty == "easylite") return {0.8f, 0.8f, 70};
  if (difficulty == "easy") return {0.85f, 0.85f, 75};
  if (difficulty == "hard") return {1.3f, 1.1f, 110};
  return {1, 1, 80};  // "medium", and any other name
}

void AIVehicle::register_operations(eng::OperationTable& ops) { ops.add("launch_cruise", &AIVehicle::launch_cruise); }

void AIVehicle::steer_towards(eng::Vec3 local, float& steer, float& torque) {
  const float length = local.length();
  // Written as a negated comparison so that a NaN length is caught too; dividing by it would send
  // NaN to the wheels.
  if (!(length > 1e-4f) || !std::isfinite(length)) {
    steer = 0;
    torque = 0;
    return;
  }
  steer = local.x / length;
  // For a point at (7, 0, 24) the length is 25: steer 0.28, throttle 0.96 − 0.28 = 0.68. Nearly
  // straight behind, z is negative and so is the throttle.
  torque = std::abs(steer) < 0.5f ? local.z / length - std::abs(steer) : 0;
}

// The player's car is looked up once, here; if none is tagged "Player" at this moment, the car
// never gives way.
void AIVehicle::start() {
  if (auto* body = game_object().get<eng::Rigidbody>()) body->set_center_of_mass(vehicleCenterOfMass);
  choose_variant();
  if (eng::GameObject* player = world().find_with_tag("Player")) rival_ = eng::Ref<eng::GameObject>(*player);
}

bool AIVehicle::rival_ahead() const {
  const eng::GameObject* rival = rival_.get();
  if (!rival || !rival->active_in_hierarchy()) return false;
  // A car standing in the road is driven round, or pushed, not waited behind for ever.
  const auto* body = rival->get<eng::Rigidbody>();
  if (!body || body->is_kinematic() || body->velocity().length() < kGiveWayRivalSpeed) return false;
  const eng::Vec3 local = transform().inverse_transform_point(rival->transform().position());
  // A rival at (1, 0, 8) counts; at (1, 0, 2) it is alongside, and at (3, 0, 8) it is in another
  // line.
  return local.z > kGiveWayFrom && local.z < kGiveWayAhead && std::abs(local.x) < kGiveWayAcross;
}

// Sets the flags that list_in_use reads, so it must run before the first step. The flag pointers
// and start values are both in level order: level 6 sets path3_inv to 1 and combination_no to "1".
// The ladder leaves combination_no alone.
void AIVehicle::choose_variant() {
  const int level = SessionState::ai_level_no;
  if (SessionState::isaimode) {
    int* flags[] = {&path2_inv, &path1_inv, &path2, &path1, &path3, &path3_inv};
    constexpr int kStart[] = {0, 0, 0, 0, 1, 1};
    // Keeps level − 1 inside both six-entry arrays.
    if (level < 1 || level > 6) return;
    *flags[level - 1] = kStart[level - 1];
    if (AiManager* m = AiManager::instance.get()) m->combination_no = std::to_string(kStart[level - 1]);
  } else if (SessionState::isofflinemode) {
    // The ladder's difficulty comes from its level (set by the race manager), not from parity here.
    if (level % 2 != 0) {
      path3_inv = 1;
    } else {
      path1_inv = 0;
    }
  }
}

// An empty list is returned as nullptr, so callers need one test and can index a list they get.
// isaimode wins if both modes are set.
const WaypointList* AIVehicle::list_in_use() const {
  const int level = SessionState::ai_level_no;
  auto pick = [](int flag, const WaypointList& off, const WaypointList& on) -> const WaypointList* {
    if (flag == 0) return &off;
    if (flag == 1) return &on;
    return nullptr;
  };
  const WaypointList* list = nullptr;
  if (SessionState::isaimode) {
    switch (level) {
      case 1: list = pick(path2_inv, waypoints_8, waypoints_9); break;
      case 2: list = pick(path1_inv, waypoints_6, waypoints_7); break;
      case 3: list = pick(path2, waypoints_2, waypoints_3); break;
      case 4: list = pick(path1, waypoints, waypoints_1); break;
      case 5: list = pick(path3, waypoints_4, waypoints_5); break;
      case 6: list = pick(path3_inv, waypoints_10, waypoints_11); break;
      default: break;
    }
  } else if (SessionState::isofflinemode) {
    list = level % 2 != 0 ? (path3_inv == 1 ? &waypoints_11 : nullptr) : (path1_inv == 0 ? &waypoints_6 : nullptr);
  }
  return list && !list->empty() ? list : nullptr;
}

// Uses the manager unchecked: fixed_update calls this only with one present. launced is set on the
// manager, so the launch happens once.
void AIVehicle::launch() {
  AiManager* m = AiManager::instance.get();
  m->launced = true;
  engineTorque = launch_torque(m->selected_car, engineTorque);
  invoke(&AIVehicle::launch_cruise, 0.5f);
}

void AIVehicle::launch_cruise() {
  // The delayed call can arrive after the finish and must not give the torque back.
  if (!finished_) engineTorque = kCruiseTorque;
}

void AIVehicle::apply_drag(eng::Rigidbody& rb) {
  const float speed = rb.velocity().length();
  if (SessionState::isofflinemode && !SessionState::isaimode) {
    if (const float d = drag_divisor(SessionState::ai_difficluty); d > 0) rb.drag = speed / d;
  } else if (SessionState::isaimode) {
    rb.drag = speed / 500;
  }
}

void AIVehicle::follow_waypoints() {
  const WaypointList* list = list_in_use();
  if (list && currentWaypoint < static_cast<int>(list->size())) {
    if (const eng::GameObject* wp = (*list)[static_cast<std::size_t>(currentWaypoint)].get()) {
      eng::Vec3 target = wp->transform().position();
      // Without this a height difference would lengthen the vector, weakening the steering and
      // delaying the switch to the next waypoint.
      target.y = transform().position().y;
      relativeWaypointPosition = transform().inverse_transform_point(target);
    }
  }
  steer_towards(relativeWaypointPosition, inputSteer, inputTorque);
  if (!list || relativeWaypointPosition.length() >= wayPointDistance) return;
  ++currentWaypoint;
  if (currentWaypoint >= static_cast<int>(list->size())) {
    engineTorque = 0;
    // Keeps the index valid for readers; finished_, not the index, says that the route is done.
    currentWaypoint = 0;
    finished_ = true;
    if (auto* body = game_object().get<eng::Rigidbody>()) body->set_kinematic(true);
  }
}

void AIVehicle::creep_round(float speed) {
  const eng::Vec3 to = relativeWaypointPosition;
  // Sine 0.5 is 30 degrees, the same limit at which steer_towards cuts the throttle.
  const bool well_off = std::abs(inputSteer) >= 0.5f || to.z < 0;
  if (!well_off || speed >= kCreepSpeed || !list_in_use() || !(to.length() > 1e-4f)) return;
  inputSteer = to.x >= 0 ? 1.0f : -1.0f;
  inputTorque = kCreepThrottle;
}

// Expects ratios from high to low. At 1100 wheel rpm in the first gear, 1100 · 3.0 = 3300 is over
// 3000, so the first fit going up is 2.4 (2640). At 450 in the last gear, 765 is under 1000, and
// the search from the top stops at 2.4 (1080). If no gear fits, the current one stays.
void AIVehicle::change_gear(float rpm_before) {
  const eng::WheelCollider* fl = frontLeftWheel.get();
  if (!fl || gearRatio.empty()) return;
  const float wheel_rpm = fl->rpm();
  const int gears = static_cast<int>(gearRatio.size());
  if (rpm_before >= maxEngineRPM) {
    for (int i = 0; i < gears; ++i) {
      if (wheel_rpm * gearRatio[static_cast<std::size_t>(i)] < maxEngineRPM) {
        currentGear = i;
        break;
      }
    }
  }
  if (rpm_before <= minEngineRPM) {
    for (int i = gears - 1; i >= 0; --i) {
      if (wheel_rpm * gearRatio[static_cast<std::size_t>(i)] > minEngineRPM) {
        currentGear = i;
        break;
      }
    }
  }
}

// Runs after the steering is worked out, since it reverses that steering and replaces the
// throttle.
void AIVehicle::watch_for_stuck(const eng::Rigidbody& rb, float dt) {
  if (reverse_left_ > 0) {
    reverse_left_ -= dt;
    inputTorque = kReverseTorque;
    inputSteer = -inputSteer;
    return;
  }
  // Without engine torque a standing car is waiting, not stuck, so the timer starts over.
  if (rb.velocity().length() < kStuckSpeed && engineTorque > 0) {
    stuck_for_ += dt;
  } else {
    stuck_for_ = 0;
  }
  if (stuck_for_ >= kStuckSeconds) {
    stuck_for_ = 0;
    reverse_left_ = kReverseSeconds;
  }
}

void AIVehicle::drive_wheels(float speed_kmh) {
  const float ratio = gearRatio.empty() ? 1 : gearRatio[static_cast<std::size_t>(currentGear)];
  const Style s = style(SessionState::isaimode ? std::string(kStandInDifficulty) : SessionState::ai_difficluty);
  // With a 50 km/h target, "easy" drives unbraked below 50 · 0.85 = 42.5 km/h. The engineTorque
  // test keeps a car that has not been released from driving off.
  const bool under_zone_speed = zoneTargetKmh > 0 && speed_kmh < zoneTargetKmh * s.corners && engineTorque > 0;
  const bool over_top = s.top_kmh > 0 && speed_kmh > s.top_kmh && reverse_left_ <= 0;
  // Backing out of trouble needs more than the idle torque a braking zone leaves.
  const float torque = over_top ? 0 : (reverse_left_ > 0 || under_zone_speed ? kCruiseTorque : engineTorque) * s.engine;
  // Backing up needs the brake off, or a braking zone would hold the car where it is stuck.
  const float brake = reverse_left_ > 0 || under_zone_speed ? 0 : brakePower * 0.5f;
  for (auto* w : {frontLeftWheel.get(), frontRightWheel.get()}) {
    if (!w) continue;
    // "easy" at cruise in first gear with throttle 0.68: 150 · 0.85 · 10 / 3 · 0.68 = 289.
    w->motor_torque = torque * 10 / ratio * inputTorque;
    w->steer_angle = steerPower * inputSteer;
  }
  for (auto* w : {rearLeftWheel.get(), rearRightWheel.get()})
    if (w) w->brake_torque = brake;
}

void AIVehicle::fixed_update() {
  auto* rb = game_object().get<eng::Rigidbody>();
  AiManager* m = AiManager::instance.get();
  if (!rb || finished_) return;
  if (!m || !m->isgo) {
    // Repeated on each waiting step, so torque set from elsewhere does not last before the start.
    engineTorque = 0;
  } else if (!m->launced) {
    launch();
  }
  apply_drag(*rb);
  follow_waypoints();
  if (finished_) {
    inputTorque = 0;
    // Zeroes the front motor torque once more, because later steps return early and the colliders
    // would keep their last value.
    drive_wheels(0);
    return;
  }
  const eng::WheelCollider* fl = frontLeftWheel.get();
  const eng::WheelCollider* fr = frontRightWheel.get();
  const float ratio = gearRatio.empty() ? 1 : gearRatio[static_cast<std::size_t>(currentGear)];
  engineRPM = fl && fr ? (fl->rpm() + fr->rpm()) * 0.5f * ratio : 0;
  change_gear(engineRPM);
  if (m && m->isgo) creep_round(rb->velocity().length());
  if (m && m->isgo) watch_for_stuck(*rb, world().time().fixed_delta_time);
  // Takes away forward drive only; a negative throttle is kept.
  if (reverse_left_ <= 0 && rival_ahead()) inputTorque = std::min(inputTorque, 0.0f);
  drive_wheels(rb->velocity().length() * 3.6f);
}

// Runs after the frame's updates, so the visible wheels follow the colliders' latest poses; a
// wheel lacking either part is skipped.
void AIVehicle::late_update() {
  const eng::Ref<eng::WheelCollider>* colliders[] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel,
                                                     &rearRightWheel};
  for (std::size_t i = 0; i < 4; ++i) {
    const eng::WheelCollider* w = colliders[i]->get();
    eng::GameObject* visual = wheelVisuals[i].get();
    if (!w || !visual) continue;
    eng::Vec3 p;
    eng::Quat q;
    w->get_world_pose(p, q);
    visual->transform().set_position_and_rotation(p, q);
  }
}

}  // namespace game
