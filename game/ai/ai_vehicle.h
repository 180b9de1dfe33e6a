#pragma once
// The computer's driver. It drives four wheel colliders and the car's body
// directly (the player's car controller stays off on its car): it steers
// towards the next waypoint of the list its mode selects, sets throttle from
// how straight ahead that waypoint lies (coasting through sharp turns), picks
// the gear from wheel speed, and limits its top speed by a drag proportional to
// speed, stronger on the harder difficulties. Braking zones set `brakePower`
// and `engineTorque` while the car is inside them.
//
// Each physics step:
//   - until the race manager's `isgo`, engineTorque is 0; on the first step
//     with it, the launch torque of the player's car (car 1: 95, 2: 135,
//     3: 146, 4: 145, 5: 180; others keep the current torque) and 150 half a
//     second later;
//   - drag: in the ladder, speed / 600 ("easylite"), 500 ("easy"), 450
//     ("medium"), 300 ("hard"), unchanged for other names; in the fallback race
//     speed / 500;
//   - target: the current waypoint at the car's own height, in the car's frame;
//     inputSteer = x / length, inputTorque = z / length − |inputSteer| while
//     |inputSteer| < 0.5, else 0. A target on the car (length 0) steers
//     straight and gives no throttle. Within wayPointDistance the next waypoint
//     is taken; after the last the car stops where it is (its body turns
//     kinematic) and engineTorque is 0;
//   - front wheels: motor torque engineTorque · 10 / gearRatio[gear] ·
//     inputTorque, steer angle steerPower · inputSteer; rear wheels: brake
//     torque brakePower / 2;
//   - how it drives beyond the drag is the difficulty's style: every torque
//     is scaled by its engine factor; in a braking zone with a target speed
//     (zoneTargetKmh above 0), below that speed times its corner factor the
//     car is not braked and drives at its cruising torque; above its top speed
//     it gets no drive torque. Engine, corners, top speed:
//       "easylite" 0.8, 0.8, 70 km/h;  "easy" 0.85, 0.85, 75 km/h;
//       "medium"   1,   1,   80 km/h;  "hard" 1.3,  1.1,  110 km/h;
//     any other name drives as "medium"; the race that stands in for an online
//     opponent drives as "easy" (whose drag it has). So on both racing tracks
//     the reference driver beats "easylite" and "easy", is within a few seconds
//     of "medium" and is beaten by "hard";
//   - slower than 4 m/s with its waypoint more than 30 degrees off the nose or
//     behind it, it creeps round on full lock at 0.4 throttle (by the throttle
//     rule alone it would coast to a standstill there and never move again);
//   - it lifts off while the player's car, moving at 5 m/s or more, is 3 to
//     14 m ahead of it and less than 2.6 m to either side, rather than drive
//     into it;
//   - stuck: released, not finished and slower than 1 m/s for 3 s, it backs up
//     for 2 s with the wheel turned the other way, then drives on.
//
// Lists by mode (the variant flag of the fallback race is written into the
// manager's `combination_no`):
//   fallback level 1: path2_inv 0 waypoints_8, 1 waypoints_9 (starts 0)
//                  2: path1_inv 0 waypoints_6, 1 waypoints_7 (starts 0)
//                  3: path2     0 waypoints_2, 1 waypoints_3 (starts 0)
//                  4: path1     0 waypoints,   1 waypoints_1 (starts 0)
//                  5: path3     0 waypoints_4, 1 waypoints_5 (starts 1)
//                  6: path3_inv 0 waypoints_10, 1 waypoints_11 (starts 1)
//   ladder, odd level: waypoints_11; even level: waypoints_6.
// Any other level, or an empty list, gives no target: the car steers straight
// and coasts.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"

namespace eng {
class GameObject;
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace game {

using WaypointList = std::vector<eng::Ref<eng::GameObject>>;

class AIVehicle : public eng::Component {
  KB_COMPONENT(AIVehicle)
 public:
  eng::Ref<eng::WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  eng::Vec3 vehicleCenterOfMass;
  float steerPower = 12;
  std::vector<float> gearRatio{3.0f, 2.4f, 2.0f, 1.7f};
  float engineTorque = 600;
  float brakePower = 0;
  float maxEngineRPM = 3000;
  float minEngineRPM = 1000;
  float engineRPM = 0;
  WaypointList waypoints, waypoints_1, waypoints_2, waypoints_3, waypoints_4, waypoints_5, waypoints_6, waypoints_7,
      waypoints_8, waypoints_9, waypoints_10, waypoints_11;
  float wayPointDistance = 20;
  float zoneTargetKmh = 0;  // set by the braking zone the car is in
  // The visible wheels, moved to the colliders' poses each frame (fl, fr, rl, rr).
  std::array<eng::Ref<eng::GameObject>, 4> wheelVisuals;

  static constexpr float kStuckSeconds = 3;
  static constexpr float kReverseSeconds = 2;

  // Read back.
  float input_steer() const { return inputSteer; }
  float input_torque() const { return inputTorque; }
  int current_gear() const { return currentGear; }
  int current_waypoint() const { return currentWaypoint; }
  bool finished() const { return finished_; }
  bool recovering() const { return reverse_left_ > 0; }
  // The list the mode selects, or nullptr.
  const WaypointList* list_in_use() const;
  // How a difficulty drives (see above).
  struct Style {
    float engine;   // torque factor
    float corners;  // factor on the braking zones' corner speeds
    float top_kmh;  // no drive torque above it
  };
  static Style style(const std::string& difficulty);
  static constexpr const char* kStandInDifficulty = "easy";
  // Steering and throttle towards a point in the car's frame (length 0: straight, no throttle).
  static void steer_towards(eng::Vec3 local, float& steer, float& torque);

  void launch_cruise();  // half a second after the launch
  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override;
  void fixed_update() override;
  void late_update() override;

 private:
  void choose_variant();
  void launch();
  void apply_drag(eng::Rigidbody& rb);
  void follow_waypoints();
  void creep_round(float speed);
  void change_gear(float rpm_before);
  void watch_for_stuck(const eng::Rigidbody& rb, float dt);
  void drive_wheels(float speed_kmh);
  bool rival_ahead() const;

  int currentGear = 0;
  int currentWaypoint = 0;
  eng::Vec3 relativeWaypointPosition;
  float inputSteer = 0;
  float inputTorque = 0;
  int path1 = 0, path2 = 0, path3 = 0, path1_inv = 0, path2_inv = 0, path3_inv = 0;
  bool finished_ = false;
  float stuck_for_ = 0;
  int cruise_in_steps_ = -1;  // fixed steps until launch_cruise, counted at the step (any frame rate)
  float reverse_left_ = 0;
  eng::Ref<eng::GameObject> rival_;  // the player's car
};

}  // namespace game
