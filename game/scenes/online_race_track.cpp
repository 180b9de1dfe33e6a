// The online race in build index 4: the route the room's creator drew ("path",
// 0 to 4, each laid on one of the race tracks) with the race props and
// billboards the race against the computer has, both players' cars on its grid
// set up as racers, the opponent's name over its car, a day-night mood picked
// at random on each game (so the two drivers may race in different weather:
// the mood is this screen's look, not part of the race), and the race screen.
#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/art/art.h"
#include "game/effects/day_night_cycle.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/online/finish_cinematic.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/name_tag.h"
#include "game/online/race_cards.h"
#include "game/online/race_spawner.h"
#include "game/online/race_start.h"
#include "game/online/racing_car_setup.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/day_night_setup.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/online_race_hud.h"
#include "game/scenes/race_route_props.h"
#include "game/scenes/race_starter.h"
#include "game/scenes/race_track_builder.h"
#include "game/scenes/scene_decorations.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

// The track each route is laid on: the two racing circuits first, then the
// city, the coast and the forest.
constexpr int kRouteTracks[] = {4, 5, 0, 1, 2};
constexpr int kRoutes = static_cast<int>(std::size(kRouteTracks));
// Where the TIME & WEATHER row sits on its panel.
constexpr eng::Vec2 kWeatherRowAt{0, 20};

int local_player() {
  const platform::Multiplayer& room = online::room_client();
  return room.in_room() && !room.is_master() ? 1 : 0;
}

RaceSpawner& spawner(eng::World& world, int route, const BuiltTrack& built) {
  auto& s = world.create("RaceSpawner").add<RaceSpawner>();
  s.Paths.resize(kRoutes);
  s.Paths[static_cast<std::size_t>(route)] = eng::Ref<eng::GameObject>(*built.root);
  for (const CarTemplate& t : car_templates()) s.selectableVehicles.emplace_back(t.name);
  s.selectedCarIndex = driven_car(kDefaultGarageCar);
  s.opponent_car_index = [] { return card_of_player(1 - local_player()).car; };
  auto& stand = built.root->add<setspawn>();
  stand.pathnumber = route;
  stand.pos1 = eng::Ref<eng::GameObject>(*built.root->children()[0]);
  stand.pos2 = eng::Ref<eng::GameObject>(*built.root->children()[1]);
  stand.spawner = s;
  return s;
}

// Each car once spawned: set up as a racer (ghost look, mini-map, its tag on
// its colliders), headlights for the night moods, and the opponent's name over
// the opponent's car.
void dress_cars(eng::World& world, RaceSpawner& s, DayNightCycle& cycle) {
  s.dress_car = [&world, mood = eng::Ref<DayNightCycle>(cycle)](eng::GameObject& car, bool mine) {
    equip_racing_car(world, car).setchild();
    if (DayNightCycle* c = mood.get()) fit_headlights(car, *c);
    if (mine) return;
    car.add<NameTag>().label = card_of_player(1 - local_player()).name;
  };
}

// The route's props; the finish line's cinematic reports to the race controller.
void dress_route_for(eng::World& world, MultiPlayer_Manager& m, const BuiltTrack& built, eng::GameObject& cam,
                     const OnlineRaceHud& hud) {
  const RouteLabels labels = build_route_labels(world, cam);
  const RouteProps props = dress_route(world, built, labels, {&cam, hud.controlbuttons, hud.controls_group});
  if (props.finish) props.finish->race_controller = eng::Ref<eng::Component>(m);
  lay_map_route(world, *props.root, built.line);
}

}  // namespace

int track_of_route(int route) { return kRouteTracks[std::clamp(route, 0, kRoutes - 1)]; }

void build_online_race(eng::World& world, bool active) {
  if (!active) return;  // the guided drive has the scene to itself
  art::build_art();
  const int route = std::clamp(eng::prefs().get_int(pref_keys::path), 0, kRoutes - 1);
  BuiltTrack built = build_race_track(world, track_of_route(route));

  auto& m = world.create("MultiPlayer_Manager").add<MultiPlayer_Manager>();
  m.spawner = spawner(world, route, built);
  m.finishpoint.resize(kRoutes);
  m.finishpoint[static_cast<std::size_t>(route)] = eng::Ref<eng::GameObject>(*built.finish_line);
  for (const CarTemplate& t : car_templates()) m.car1.emplace_back(t.name);
  auto& finish_sound = world.create("finish_sound").add<eng::AudioSource>();
  finish_sound.play_on_awake = false;
  m.bases_finish = finish_sound;
  m.finishsound = {art::clip("win")};

  eng::GameObject& starter = flag_figure(world, built);
  m.girl = eng::Ref<eng::GameObject>(starter);
  m.girl_pos.resize(kRoutes);
  auto& spot = world.create("girl_pos", built.root);
  spot.transform().set_position_and_rotation(starter.transform().position(), starter.transform().rotation());
  m.girl_pos[static_cast<std::size_t>(route)] = eng::Ref<eng::GameObject>(spot);

  eng::GameObject& cam = driving_camera(world);
  m.rsscamera = eng::Ref<eng::GameObject>(cam);
  const OnlineRaceHud hud = build_online_race_hud(world, m);
  dress_race_billboards(world, built);
  DayNightCycle& cycle =
      add_day_night(world, {scene_sun(world), built.root->find("ground"), backdrop_of_track(kRouteTracks[route])},
                    nullptr, hud.weather_panel, kWeatherRowAt);
  dress_cars(world, *m.spawner, cycle);
  dress_route_for(world, m, built, cam, hud);
  add_finish_notice(world, built, *hud.driving_screen);
  world.create("startgame").add<startgame>();
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::VehicleTouchControls::canset = false;  // until the countdown lets the cars go
}

}  // namespace game
