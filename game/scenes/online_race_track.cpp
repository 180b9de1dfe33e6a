// The online race in build index 4: the route the room's creator drew ("path",
// 0 to 4, each laid on one of the race tracks), both players' cars on its
// grid, the opponent's name over its car, and the race screen.
#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/art/art.h"
#include "game/garage/car_templates.h"
#include "game/garage/modification.h"
#include "game/menu/garage_interface.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/name_tag.h"
#include "game/online/race_cards.h"
#include "game/online/race_spawner.h"
#include "game/online/race_start.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/online_race_hud.h"
#include "game/scenes/race_starter.h"
#include "game/scenes/race_track_builder.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

// The track each route is laid on: the two racing circuits first, then the
// city, the coast and the forest.
constexpr int kRouteTracks[] = {4, 5, 0, 1, 2};
constexpr int kRoutes = static_cast<int>(std::size(kRouteTracks));

// The finish line reports this instance's own car only, 2 s after it crossed.
class OwnFinishReport : public eng::Component {
  KB_COMPONENT(OwnFinishReport)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("setwon", &OwnFinishReport::setwon); }
  void setwon() {
    MultiPlayer_Manager* m = MultiPlayer_Manager::instance.get();
    if (!m) return;
    m->won_rpc(m->identify_number);
    m->setofffinish();
  }
  void on_trigger_enter(const eng::Contact& c) override {
    const MultiPlayer_Manager* m = MultiPlayer_Manager::instance.get();
    if (decided_ || !enabled() || !m || !c.other_root) return;
    if (c.other_root->tag() != "Player" + std::to_string(m->identify_number)) return;
    decided_ = true;
    invoke("setwon", MultiPlayer_Manager::kWonDelay);
  }

 private:
  bool decided_ = false;
};

int local_player() {
  const platform::Multiplayer& room = online::room_client();
  return room.in_room() && !room.is_master() ? 1 : 0;
}

RaceSpawner& spawner(eng::World& world, int route, const BuiltTrack& built) {
  auto& s = world.create("RaceSpawner").add<RaceSpawner>();
  s.Paths.resize(kRoutes);
  s.Paths[static_cast<std::size_t>(route)] = eng::Ref<eng::GameObject>(*built.root);
  for (const CarTemplate& t : car_templates()) s.selectableVehicles.emplace_back(t.name);
  s.selectedCarIndex = Modification::driven_car(kDefaultGarageCar);
  s.opponent_car_index = [] { return card_of_player(1 - local_player()).car; };
  s.dress_car = [](eng::GameObject& car, bool mine) {
    if (mine) return;
    auto& tag = car.add<NameTag>();
    tag.label = card_of_player(1 - local_player()).name;
  };
  auto& stand = built.root->add<setspawn>();
  stand.pathnumber = route;
  stand.pos1 = eng::Ref<eng::GameObject>(*built.root->children()[0]);
  stand.pos2 = eng::Ref<eng::GameObject>(*built.root->children()[1]);
  stand.spawner = s;
  return s;
}

}  // namespace

void build_online_race(eng::World& world, bool active) {
  if (!active) return;  // the guided drive has the scene to itself
  art::build_art();
  const int route = std::clamp(eng::prefs().get_int(pref_keys::path), 0, kRoutes - 1);
  BuiltTrack built = build_race_track(world, kRouteTracks[route]);

  auto& m = world.create("MultiPlayer_Manager").add<MultiPlayer_Manager>();
  m.spawner = spawner(world, route, built);
  m.finishpoint.resize(kRoutes);
  m.finishpoint[static_cast<std::size_t>(route)] = eng::Ref<eng::GameObject>(*built.finish_line);
  built.finish_line->add<OwnFinishReport>();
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
  build_online_race_hud(world, m);
  world.create("startgame").add<startgame>();
  eng::PlayerCarRegistry::set_camera(&cam);
  eng::VehicleTouchControls::canset = false;  // until the countdown lets the cars go
}

}  // namespace game
