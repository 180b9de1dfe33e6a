#pragma once
// The guided first drive's scene (build index 4 while "racedemo" is 0), built
// in one direction: the road with its scenery and three triggers, the car and
// its camera, the driving screen with the gear lever, and the tutorial canvas
// with its hints and the result panel.
#include "engine/core/math.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class tutorialdemo;

// Where the drive's points lie on the demonstration road.
struct DemoRoad {
  eng::GameObject* root = nullptr;
  eng::GameObject* start = nullptr;          // the car's start pose
  eng::GameObject* braking_point = nullptr;  // triggers, without their components
  eng::GameObject* steering_point = nullptr;
  eng::GameObject* finish = nullptr;
  eng::GameObject* chevrons[2] = {nullptr, nullptr};  // the bend's signs
  eng::GameObject* showcase_spot = nullptr;           // where the result shows the car off
  eng::GameObject* showcase_camera = nullptr;         // looks at the spot, off until the result
  eng::GameObject* intro_camera = nullptr;            // the car seen from the front while the welcome is read
};

DemoRoad lay_demo_road(eng::World& world, eng::GameObject& root);

// The driving screen, the tutorial canvas and the result with its car
// showcase, wired to `demo`; fills the triggers' components on `road`.
// `car_index` is the roster car that drives.
void build_demo_screens(eng::World& world, tutorialdemo& demo, const DemoRoad& road, int car_index);

}  // namespace game
