/*
 * Reacts to cars entering trigger volumes on a route. Each handler first decides from the
 * contact's tags, on the body itself or on its root, whether the car counts, and then switches
 * objects, images or particles. The scenery switch also reads the stored route number at each
 * entry, so nothing about the route is cached here.
 */
#include "game/online/route_props.h"

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/ai/ai_manager.h"
#include "game/online/online_seat.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {

namespace {

// An empty reference is simply no match: && stops before the tag is read.
bool tagged(const eng::Ref<eng::GameObject>& o, const std::string& tag) { return o && o->tag() == tag; }

bool root_is_a_racer(const eng::Contact& c) {
  return tagged(c.other_root, kComputerTag) || tagged(c.other_root, kPlayerTag);
}

int route() { return eng::prefs().get_int(pref_keys::path); }

}  // namespace

// Each index is checked on its own, so with seven entries switch_items(6, 7) hides entry 6 and
// shows nothing.
void COl::switch_items(std::size_t hide, std::size_t show_it) {
  if (hide < items_of_levels.size()) set_active(items_of_levels[hide], false);
  if (show_it < items_of_levels.size()) set_active(items_of_levels[show_it], true);
}

void COl::finale() {
  for (std::size_t i : {8u, 12u})
    if (i < items_of_levels.size()) set_active(items_of_levels[i], true);
  for (std::size_t i : {9u, 10u, 11u, 13u})
    if (i < items_of_levels.size()) set_active(items_of_levels[i], false);
  if (!is_active_scene(world(), BuildIndex::ai_result)) return;
  // Index 8 is the ninth zone, hence the size test; without a manager the step is skipped.
  if (AiManager* m = AiManager::instance.get(); m && m->brakezones.size() > 8) set_active(m->brakezones[8], false);
}

void COl::online_switches(int r) {
  switch (r) {
    case 1: switch_items(0, 1); break;
    case 2:
      switch_items(2, 3);
      switch_items(4, 5);
      break;
    case 4: switch_items(6, 7); break;
    case 5: finale(); break;
    default:  // routes 0 and 3 have no scenery to switch
      break;
  }
}

void COl::on_trigger_enter(const eng::Contact& c) {
  if (!SessionState::isaimode) {
    // Taken afresh at each online entry, replacing whatever the field held.
    playertag = OnlineSeat::car_tag();
    if (tagged(c.other_object, playertag) || root_is_a_racer(c)) online_switches(route());
    return;
  }
  if (!root_is_a_racer(c)) return;
  const int level = SessionState::ai_level_no;
  const int r = route();
  // These tests are not exclusive: level 3 with route 2 switches 0/1, then 2/3 and 4/5.
  if (level == 3 || r == 1) switch_items(0, 1);
  if (level == 5 || r == 2) {
    switch_items(2, 3);
    switch_items(4, 5);
  }
  if (level == 1 || r == 4) switch_items(6, 7);
  if (level == 6 || r == 5) finale();
}

void turningindicator::on_trigger_enter(const eng::Contact& c) {
  bool match = false;
  if (is_active_scene(world(), BuildIndex::online_race)) {
    match = tagged(c.other_object, OnlineSeat::car_tag());
  } else if (is_active_scene(world(), BuildIndex::ai_race)) {
    match = tagged(c.other_root, kPlayerTag);
  }
  if (!match) return;
  // Hiding comes first so that the chosen image ends up visible. With three images, an
  // indicator_number of 3 or -1 leaves them all hidden.
  for (const auto& i : indicators)
    if (eng::Image* image = i.get()) image->game_object().set_active(false);
  if (indicator_number >= 0 && static_cast<std::size_t>(indicator_number) < indicators.size()) {
    if (eng::Image* image = indicators[static_cast<std::size_t>(indicator_number)].get())
      image->game_object().set_active(true);
  }
}

bool Particlestrigger::is_players_car(const eng::Contact& c) const {
  if (SessionState::isaimode || SessionState::isofflinemode) return tagged(c.other_root, kPlayerTag);
  return tagged(c.other_root, kPlayerTag) || tagged(c.other_object, playertag);
}

void Particlestrigger::on_trigger_enter(const eng::Contact& c) {
  // Must come before is_players_car(), which compares against playertag; on_trigger_exit() relies
  // on the value stored here.
  if (!SessionState::isaimode && !SessionState::isofflinemode) playertag = OnlineSeat::car_tag();
  if (!is_players_car(c)) return;
  for (const auto& p : myparticles)
    if (eng::ParticleSystem* system = p.get()) system->play();
  // The scale belongs to the world, so everything timed by it slows, not just this car.
  if (timeslow) world().time().time_scale = kSlowMotion;
}

void Particlestrigger::on_trigger_exit(const eng::Contact& c) {
  if (!is_players_car(c)) return;
  for (const auto& p : myparticles)
    if (eng::ParticleSystem* system = p.get()) system->stop();
  game_object().set_active(false);
  // Writes a plain 1; the scale in force before entry is not remembered.
  if (timeslow) world().time().time_scale = 1;
}

void triggerend::on_trigger_enter(const eng::Contact& c) {
  if (tagged(c.other_object, OnlineSeat::car_tag())) set_active(finish, true);
}

}  // namespace game
