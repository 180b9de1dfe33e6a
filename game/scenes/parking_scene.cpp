// The parking scenes (build indices 11 to 15). Each setting scene holds the
// twenty setting layouts, the added-levels scene its ten, all built hidden; the
// GameController shows the one being played, puts the selected car at its
// start and runs it.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/material.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/art/art.h"
#include "game/career/parking_game_controller.h"
#include "game/career/parking_layouts.h"
#include "game/career/parking_rules.h"
#include "game/effects/day_night_cycle.h"
#include "game/effects/lamp_lights.h"
#include "game/garage/came.h"
#include "game/garage/car_templates.h"
#include "game/scenes/day_night_setup.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/parking_world.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

constexpr eng::Color kWarningRed{1.0f, 0.18f, 0.12f, 1};
constexpr float kChaseDistance = 7.5f;
constexpr float kChaseHeight = 3.4f;

void build_levels(eng::World& world, GameController& gc, int build_index, ParkingSetting setting) {
  eng::GameObject& levels = world.create("levels", gc.scene.get());
  gc.levels = &levels;
  const bool added = build_index == kAddedLevelsScene;
  const auto layouts = added ? added_layouts() : setting_layouts();
  const int first_number = added ? kFirstAddedLevel : 1;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const std::string name = "level" + std::to_string(first_number + static_cast<int>(i));
    BuiltLevel level = build_parking_level(world, layouts[i], name, levels, setting);
    level.root->set_active(false);
    if (added) {
      gc.new_levels.emplace_back(level.root);
    } else {
      gc.environment.emplace_back(level.root);
      gc.level_pos.emplace_back(level.start);
    }
  }
}

void build_cameras(eng::World& world, GameController& gc) {
  eng::GameObject& cam = driving_camera(world);
  if (auto* chase = cam.get<came>()) {  // higher and further back than on the road: the bay must show ahead
    chase->distance = kChaseDistance;
    chase->height = kChaseHeight;
  }
  gc.maincam = &cam;
  gc.camListener = cam.get<eng::AudioListener>();
  eng::PlayerCarRegistry::set_camera(&cam);
  gc.startcamera = &world.create("start_camera");
  eng::GameObject& rig = world.create("end_rig");
  rig.set_active(false);
  gc.endanim = &rig;
}

void collision_looks(GameController& gc) {
  gc.collideoriginal = art::material("kit");
  auto red = eng::Material::make("collision_warning");
  red->set_color(kWarningRed);
  gc.colliderred = red;
}

}  // namespace

void build_parking_scene(eng::World& world, int build_index) {
  art::build_art();
  add_parking_meshes();
  const ParkingSetting setting = setting_of_scene(build_index);
  eng::GameObject& scene = world.create("scene");
  dress_parking_setting(world, setting, scene);

  // Configured inactive, woken once everything it refers to exists.
  eng::GameObject& holder = world.create("GameController");
  holder.set_active(false);
  auto& gc = holder.add<GameController>();
  gc.scene = &scene;
  for (const CarTemplate& t : car_templates()) gc.player_car.emplace_back(t.name);
  build_levels(world, gc, build_index, setting);
  build_cameras(world, gc);
  collision_looks(gc);
  build_parking_screens(world, gc, setting);
  eng::VehicleTouchControls::canset = false;  // the controller releases the car on its first frame
  holder.set_active(true);
  DayNightCycle& cycle = add_day_night(world, {scene_sun(world), scene.find("ground"), parking_backdrop(setting)},
                                       gc.player.get(), &pause_card(gc), {0, -50});
  if (eng::GameObject* lamps = scene.find("lamp_lights")) cycle.sky_watchers.emplace_back(*lamps->get<LampLights>());
}

}  // namespace game
