#pragma once
// Turns a row of the race-track table into objects: the road with its kerbs and
// verges (one mesh, one triangle collider), the ground, the barriers on the
// outside of the corners, the scenery of the track's look, the start grid, the
// finish gate, the computer's waypoint lines, the braking zones and the moving
// obstacles, and sets the sky and light of the look.
//
// The root's first two children are the start poses (0 the player's, 1 the
// computer's); the rest are named: "road", "finish" (the gate, with its trigger
// "finish/line"), "waypoints/line_0" and "waypoints/line_1" (the centre line and
// one a lane to the right), "brakezones/zone_N", "hurdles" (inactive, its
// children the moving obstacles) and "scenery".
#include <vector>

#include "game/ai/race_tracks.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class AIVehicle;

struct BuiltTrack {
  eng::GameObject* root = nullptr;
  TrackLine line;
  std::vector<eng::GameObject*> lines[2];  // waypoint objects of each line
  std::vector<eng::GameObject*> brake_zones;
  eng::GameObject* finish_line = nullptr;  // the trigger
  eng::GameObject* hurdles = nullptr;
};

// Builds the art first when it is missing. Valid for the length of the scene build.
BuiltTrack build_race_track(eng::World& world, int track);

// Gives the computer's driver the track's two lines in the list fields the track
// is driven by (see AIVehicle: each track owns one pair of its twelve lists).
void give_waypoints(AIVehicle& driver, int track, const BuiltTrack& built);

// Which two of the driver's twelve lists each track fills: the first with its centre line, the
// second with the lane to its right (Night Circuit's lane is the one its even levels drive).
inline constexpr int kTrackLists[kTrackCount][2] = {{8, 9}, {4, 5}, {2, 3}, {0, 1}, {7, 6}, {10, 11}};

}  // namespace game
