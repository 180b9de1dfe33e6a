#pragma once
// The parts of a parking scene, built in one direction: the setting's look,
// the levels (one object per layout row), the car's camera and the screens.
// The scene builder (parking_scene.cpp) ties them to the GameController.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/art/backdrops.h"
#include "game/career/parking_layouts.h"

namespace eng {
class GameObject;
class Material;
class World;
}  // namespace eng

namespace game {

class GameController;

// The five looks: four settings and the added levels' test yard.
enum class ParkingSetting { open_lot, car_park, harbour, city_night, test_yard };
ParkingSetting setting_of_scene(int build_index);
const char* setting_name(ParkingSetting s);

// The walls round the lot every layout lies in.
inline constexpr float kLotMinX = -46, kLotMaxX = 46, kLotMinZ = -15, kLotMaxZ = 105;

// Registers the parking meshes once (hazard parts, props, scenery pieces).
void add_parking_meshes();

// A shown mesh of the kit material as a child of `parent` (or a root).
eng::GameObject& show_mesh(eng::World& world, const std::string& name, const std::string& mesh, eng::Vec3 at,
                           float yaw = 0, eng::Vec3 scale = eng::Vec3::one(), eng::GameObject* parent = nullptr,
                           bool shadows = true);

// The far land round a setting (skyline, hills) for its day-night moods.
art::Backdrop parking_backdrop(ParkingSetting setting);

// Sky, light, fog, ground and the scenery round the play area, under `scene`.
void dress_parking_setting(eng::World& world, ParkingSetting setting, eng::GameObject& scene);

// What a built level hands to the controller.
struct BuiltLevel {
  eng::GameObject* root = nullptr;   // the level's own objects
  eng::GameObject* start = nullptr;  // the car's start pose
};
// One layout as objects under `parent`: lane, cones, props, the bay with its
// finish trigger, the hazards with their triggers, the route checkpoints and
// the drive line. The start pose is the root's first child.
BuiltLevel build_parking_level(eng::World& world, const ParkingLayout& layout, const std::string& name,
                               eng::GameObject& parent, ParkingSetting setting);

// The win panel's cash-for-video bar under its card, open for a countdown.
void build_video_offer(eng::GameObject& win_panel);

// The driving screen, pause, win, failure and loading panels, wired to `gc`.
void build_parking_screens(eng::World& world, GameController& gc, ParkingSetting setting);
// The pause panel's card, where its rows go (after build_parking_screens).
eng::GameObject& pause_card(GameController& gc);

}  // namespace game
