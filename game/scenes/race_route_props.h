#pragma once
// The props of a race route, laid on a built track for either race scene (the
// race against the computer, build index 5, and the online race, build index 4):
//   - the halfway gantry: a route scenery switch (COl) whose fourteen lamps are
//     its items_of_levels (red shown, green hidden, pair by pair; lamps 8 and 12
//     wait for the finale), and under it the halfway line (HalfwayGate) a car
//     must have passed for its arrival at the finish to count;
//   - a turn arrow trigger (turningindicator) at the braking point of every
//     corner, showing the left or right arrow of the labels canvas, and one past
//     the corner showing the blank;
//   - a slow-motion zone (Particlestrigger with timeslow) on the longest straight
//     of a track without sliding blocks, sparks fountains either side, and
//     confetti at the finish gate (no slow motion);
//   - the finish marker (triggerend) before the gate, showing the labels canvas's
//     "FINISH" label;
//   - the finish cinematic (finishCinematic) on the gate's trigger, with its own
//     camera: a side camera (Look_At, settransform) that stays off until the
//     finish, and the halfway line to check arrivals against.
// The labels canvas is drawn by the gameplay camera (setcam), so it goes when the
// cinematic camera takes over.
#include <vector>

#include "game/scenes/race_track_builder.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class World;
}  // namespace eng

namespace game {

class COl;
class HalfwayGate;
class finishCinematic;
class setchildcollidertag;

// What of the race's screen the props show.
struct RouteLabels {
  eng::GameObject* canvas = nullptr;        // drawn by the gameplay camera
  std::vector<eng::Image*> turn_arrows;     // left, right, and the blank past a corner
  eng::GameObject* finish_label = nullptr;  // "FINISH", hidden until the local car is near the gate
};

// The labels canvas, bound to the gameplay camera by setcam.
RouteLabels build_route_labels(eng::World& world, eng::GameObject& gameplay_camera);

struct RouteControls {
  eng::GameObject* gameplay_camera = nullptr;
  eng::GameObject* controlbuttons = nullptr;
  eng::CanvasGroup* controls_group = nullptr;
};

struct RouteProps {
  eng::GameObject* root = nullptr;  // "props", under the track's root
  COl* scenery_switch = nullptr;
  HalfwayGate* halfway = nullptr;
  std::vector<eng::GameObject*> turn_triggers;
  std::vector<eng::GameObject*> particle_zones;  // the confetti, then the slow-motion zone if any
  finishCinematic* finish = nullptr;
  eng::GameObject* cinematic_camera = nullptr;
};

// Lays the props on `track`. Call once per route, after the HUD is built.
RouteProps dress_route(eng::World& world, const BuiltTrack& track, const RouteLabels& labels,
                       const RouteControls& controls);

// Makes a created car a racer: a ghost volume (GhostMode) with setghost on each
// of its meshes, a mini-map marker high above it and a mini-map camera looking
// down (both hidden outside the online race), and the set-up that the spawner's
// setchild() completes (setchildcollidertag).
setchildcollidertag& equip_racing_car(eng::World& world, eng::GameObject& car);
// The route's outline seen by the mini-map cameras ("map_route" under `parent`).
eng::GameObject& lay_map_route(eng::World& world, eng::GameObject& parent, const TrackLine& line);

}  // namespace game
