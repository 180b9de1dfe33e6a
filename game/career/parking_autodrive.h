#pragma once
// The level's drive line and the driver that follows it.
//
// ParkingRoute sits on each level's scenery: the line from the start to the
// middle of the bay (the route with its corners rounded) and a speed limit per
// point (lower where a hazard has to open first).
//
// AutoDrive drives the player's car along the active level's line through the
// same input as the keyboard (the "Vertical" and "Horizontal" axes and the
// "Space" handbrake), never by moving the car: it steers towards a point a
// little ahead on the line (further ahead the faster it goes), picks its speed
// from the tightest bend ahead, the limits of the points ahead and the distance
// left to stop in, and holds the handbrake once stopped in the bay.
//
// Driving like a person (drive_like_a_person), it follows the same line a
// little slower, with a person's reaction time, and only through the keys a
// keyboard player has (person_driver.h), so the game's own keyboard handling
// (the steering ramp) is what steers. Harness: `autodrive on|person|off`.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/career/drive_command.h"
#include "game/career/person_driver.h"

namespace game {

class ParkingRoute : public eng::Component {
  KB_COMPONENT(ParkingRoute)
 public:
  std::vector<eng::Vec3> line;
  std::vector<float> speed_limit;  // m/s per point of the line
  float cruise = 9;                // m/s on a straight (a race track allows more)
  float lateral_grip = 3.2f;       // m/s² the driver allows in a bend
  float bend_window = 14;          // metres ahead it looks for bends
  float steer_reach = 7.5f;        // the farthest point ahead it steers for, metres (more at race speeds)

  // The active route of the world, or nullptr.
  static ParkingRoute* active();
};

// The driver's pure step: the car's pose and speed, the line and its limits,
// and the point of the line it was nearest to last time (updated).
struct CarState {
  eng::Vec3 position;
  eng::Vec3 forward;
  float speed = 0;  // m/s, negative backing up
  float max_steer_deg = 35;
  float wheel_base = 2.6f;
};
DriveCommand follow_line(const CarState& car, const ParkingRoute& route, std::size_t& nearest,
                         const LinePace& pace = {});

class AutoDrive : public eng::Component {
  KB_COMPONENT(AutoDrive)
 public:
  // Lets go of every control it held.
  static void release_controls();
  void drive_like_a_person(bool on);

 protected:
  void update() override;
  void on_disable() override;

 private:
  void press_keys(const HeldKeys& now);
  void lift_keys();

  std::size_t nearest_ = 0;
  std::unique_ptr<PersonHands> hands_;  // set while it drives like a person
  HeldKeys keys_down_;                  // the keys its events hold down
};

// Adds to the harness:
//   autodrive on|off                 the driver takes the player's car, or lets go
//   parking open SCENE LEVEL         opens a parking level as the menu does
//   parking finish [within S]        runs until the level's result panel is up
//   expect parking won STARS         the level was won with that many stars
//   expect parking failed            the level was failed
//   expect parking collisions N      the collision counter stands at N
//   expect stars LEVEL N             the level list shows N of the level's three stars lit
void add_parking_script_commands();

}  // namespace game
