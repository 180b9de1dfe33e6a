#pragma once
// What a driver of the player's car asks for, and how hard it takes the line.
namespace game {

// What the driver asks for this frame.
struct DriveCommand {
  float vertical = 0;    // -1 brake .. 1 throttle
  float horizontal = 0;  // -1 left .. 1 right
  bool handbrake = false;
};

// Shares of the speeds the line allows that a driver takes: on the straights
// (the route's cruise speed and its limits) and through the bends.
struct LinePace {
  float straights = 1;
  float bends = 1;
};

}  // namespace game
