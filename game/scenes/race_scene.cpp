// The race against the computer (build index 5): a career level or a race that
// stands in for an online opponent, on the one track the level is laid on. The
// scene opened on its own (neither mode set) plays career level ai_level_no.
#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ai_vehicle.h"
#include "game/ai/computer_car.h"
#include "game/ai/ladder_levels.h"
#include "game/ai/lap_gate.h"
#include "game/art/art.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/online/race_start.h"
#include "game/profile/session_state.h"
#include "game/scenes/day_night_setup.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/race_hud.h"
#include "game/scenes/race_route_props.h"
#include "game/scenes/race_starter.h"
#include "game/scenes/race_track_builder.h"
#include "game/scenes/scene_decorations.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace game {
namespace {

constexpr int kComputerCar = 6;  // the sedan the computer races in

// Child 0 holds track 3's moving obstacles, child 1 track 2's; only the laid track has any.
eng::GameObject& hurdle_slots(eng::World& world, int track, const BuiltTrack& built) {
  auto& slots = world.create("dynamic_hurdles");
  // Each pass adds one child, so the order 3, 2 fixes the child numbers. On track 2 the first pass
  // leaves an inactive "none" as child 0 and the second hangs the obstacles as child 1. A track
  // without obstacles gets two placeholders.
  for (int t : {3, 2}) {
    if (t == track && built.hurdles) {
      built.hurdles->set_parent(&slots);
    } else {
      world.create("none", &slots).set_active(false);
    }
  }
  return slots;
}

eng::GameObject& computer_car(eng::World& world, int track, const BuiltTrack& built) {
  eng::GameObject& car = build_roster_car(world, car_templates()[kComputerCar]);
  AIVehicle& driver = drive_by_computer(car);
  // The waypoints go into the driver that drive_by_computer() put on the car, so the car must be
  // handed over first.
  give_waypoints(driver, track, built);
  car.set_active(false);  // the manager brings it out where the level has one
  return car;
}

void fill_tables(AiManager& m) {
  // Levels count from 1 but the lists from 0: level n's track and time land at index n - 1.
  for (int n = 1; n <= kLadderLevels; ++n) {
    m.index_refrence.push_back(ladder_track(n));
    m.level_time.push_back(ladder_time(n));
  }
  for (const TrackRow& row : race_tracks()) m.tracks_name.emplace_back(row.name);
}

}  // namespace

// Settles the mode and level first, because they choose the track; nearly all that follows hangs
// on the built track or fills the manager's fields. Keep the order where one step reads what
// another left behind, as noted below.
void build_ai_race_scene(eng::World& world) {
  art::build_art();
  // The career flag alone decides `ladder`, so with both flags set the career level is played.
  if (!SessionState::isofflinemode && !SessionState::isaimode) SessionState::isofflinemode = true;
  const bool ladder = SessionState::isofflinemode;
  const int level = ladder ? ladder_level_in_range(SessionState::ai_level_no)
                           : std::clamp(SessionState::ai_level_no, 1, kFallbackLevels);
  SessionState::ai_level_no = level;
  const int track = ladder ? ladder_track(level) : fallback_track(level);
  BuiltTrack built = build_race_track(world, track);
  dress_race_billboards(world, built);
  auto& finish = built.finish_line->add<FinishStatus>();

  auto& m = world.create("AiManager").add<AiManager>();
  fill_tables(m);
  m.offline_paths.resize(kTrackCount);
  m.paths.resize(kFallbackLevels);
  (ladder ? m.offline_paths[static_cast<std::size_t>(track)] : m.paths[static_cast<std::size_t>(level - 1)]) =
      eng::Ref<eng::GameObject>(*built.root);
  for (eng::GameObject* z : built.brake_zones) m.brakezones.emplace_back(*z);
  m.dynamic_hurdles = hurdle_slots(world, track, built);
  m.girl_parent = flag_figure(world, built);
  m.selected_car = driven_car(kDefaultGarageCar);
  eng::GameObject& car = build_roster_car(world, car_templates()[static_cast<std::size_t>(m.selected_car)]);
  m.player_car = car;
  m.ai_car = computer_car(world, track, built);
  auto& finish_sound = world.create("finish_sound").add<eng::AudioSource>();
  finish_sound.play_on_awake = false;
  m.bases_finish = finish_sound;
  m.finishsound = {art::clip("win"), art::clip("fail")};

  eng::GameObject& cam = driving_camera(world);
  // The HUD comes before the day and night set-up and the route props, which take the pause panel
  // and the driving controls from the manager.
  eng::GameObject& countdown = build_race_hud(world, m);
  add_day_night(world, {scene_sun(world), built.root->find("ground"), backdrop_of_track(track)}, &car,
                m.pause_panel.get());
  const RouteLabels labels = build_route_labels(world, cam);
  const RouteProps props = dress_route(world, built, labels, {&cam, m.controlbuttons.get(), m.controls_group.get()});
  if (props.halfway) finish.halfway = eng::Ref<HalfwayGate>(*props.halfway);
  equip_racing_car(world, car);
  equip_racing_car(world, *m.ai_car);
  add_finish_notice(world, built, *countdown.parent());
  // The root's first child is the player's start pose, so nothing may be placed ahead of it.
  add_start_marker(world, *built.root->children().front());
  world.create("startgame").add<startgame>().isai311panel = countdown;
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::PlayerCarRegistry::register_player_car(*car.get<eng::CarController>(), true);
  eng::VehicleTouchControls::canset = false;  // until the countdown lets the cars go
}

}  // namespace game
