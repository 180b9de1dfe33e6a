/*
 * Sets up a level when its scene starts, then steps through the control hints. start publishes the
 * instance, builds the layout, places the car and schedules tutorial_session_check. The later hint
 * steps are registered operations that lead from the race panel to the brake panel to the steering
 * panel. tutorial_panel, opened by the check, stays active through them until tutorial_panel_of
 * closes it with the last one.
 */
#include "game/menu/game_manager.h"

#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"

namespace game {
void GameManager::register_operations(eng::OperationTable& ops) {
  ops.add("tutorial_session_check", &GameManager::tutorial_session_check);
  ops.add("tutorial_race_on", &GameManager::tutorial_race_on);
  ops.add("tutorial_race_of_brake_on", &GameManager::tutorial_race_of_brake_on);
  ops.add("tutorial_brake_of_steering_on", &GameManager::tutorial_brake_of_steering_on);
  ops.add("tutorial_panel_of", &GameManager::tutorial_panel_of);
  ops.add("camera_rot_game_play", &GameManager::camera_rot_game_play);
  ops.add("set_car", &GameManager::set_car);
}

void GameManager::start() {
  ins = this;
  SessionState::dohide = true;
  if (!levels_to_played.empty()) world().instantiate(levels_to_played);
  set_car();
  invoke(&GameManager::tutorial_session_check, 0.15f);
}

// Also registered as an operation, so it can run again after start. Without level_pos the car is
// activated where it already stands.
void GameManager::set_car() {
  eng::GameObject* car = player_car.get();
  if (!car) return;
  car->set_active(true);
  if (eng::GameObject* at = level_pos.get()) {
    car->transform().set_position(at->transform().position());
    car->transform().set_rotation(at->transform().rotation());
  }
}

void GameManager::tutorial_session_check() {
  if (eng::prefs().get_int(pref_keys::gameplaytutorail) != 0) return;
  // Written before the panel opens, so the hints count as shown even if the player leaves halfway
  // through them.
  eng::prefs().set_int(pref_keys::gameplaytutorail, 1);
  set_active(tutorial_panel, true);
}

void GameManager::tutorial_race_on() { set_active(tutorial_panel_race, true); }

void GameManager::tutorial_race_of_brake_on() {
  set_active(tutorial_panel_race, false);
  set_active(tutorial_panel_brake, true);
}

void GameManager::tutorial_brake_of_steering_on() {
  set_active(tutorial_panel_brake, false);
  set_active(tutorial_panel_steering, true);
}

void GameManager::tutorial_panel_of() {
  set_active(tutorial_panel_steering, false);
  set_active(tutorial_panel, false);
}

void GameManager::camera_rot_game_play(bool ispressed) { move_camera = ispressed; }

}  // namespace game
