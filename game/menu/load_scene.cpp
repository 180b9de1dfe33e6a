/*
 * Moves the game between scenes and lowers graphics quality on devices with little memory.
 * LoadScene::start applies the memory rule and, for the loading steps, schedules
 * invoke_load_scene, which picks the target from `scene` when it runs. Gameplay targets come from
 * SessionState::scene_num through menu_to_gameplay_index. SceneSwitch, OpenScene and NW_load work
 * on build indices directly.
 */
#include "game/menu/load_scene.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/quality_settings.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {

// The limits nest: 2000 MB sets both flags, 2500 MB just shadows_off, and 3000 MB neither.
QualityChoice quality_for_memory(int total_mb) {
  QualityChoice q;
  if (total_mb < 2200) q.half_textures = true;
  if (total_mb < 3000) q.shadows_off = true;
  return q;
}

// Settings are only lowered here. A device above both limits keeps whatever is already set.
void apply_memory_quality_rule() {
  QualityChoice q = quality_for_memory(eng::Application::instance().system_memory_mb());
  if (q.shadows_off) eng::QualitySettings::shadows = false;
  if (q.half_textures) eng::QualitySettings::set_master_texture_limit(1);
}

// Every number from 6 to 10 gives the same scene, a parking level's index comes back unchanged,
// and -1 tells the caller to load nothing.
int menu_to_gameplay_index(int scene_num) {
  if (scene_num >= 6 && scene_num <= 10) return index_of(BuildIndex::ai_result);
  if (scene_num >= index_of(BuildIndex::parking_1) && scene_num <= index_of(BuildIndex::parking_5)) return scene_num;
  return -1;
}

void LoadScene::register_operations(eng::OperationTable& ops) {
  ops.add("invoke_load_scene", &LoadScene::invoke_load_scene);
}

void LoadScene::start() {
  ins = this;
  apply_memory_quality_rule();
  switch (scene) {
    case currenscene::splash_to_loading: invoke(&LoadScene::invoke_load_scene, 5); break;
    case currenscene::loading_to_welcome_note: {
      // Only 0 and 1 start the timer.
      int entered = eng::prefs().get_int(pref_keys::enter_in_game);
      if (entered == 0) {
        invoke(&LoadScene::invoke_load_scene, 2);
      } else if (entered == 1) {
        // Both steps load main_menu, so this changes the recorded step, not the destination.
        scene = currenscene::loading_to_main_menu;
        invoke(&LoadScene::invoke_load_scene, 2);
      }
      break;
    }
    case currenscene::loading_to_main_menu: invoke(&LoadScene::invoke_load_scene, 2); break;
    // The remaining steps have no timer and wait for invoke_load_scene to be called as an
    // operation.
    default: break;
  }
}

void LoadScene::invoke_load_scene() {
  eng::World& w = world();
  switch (scene) {
    case currenscene::splash_to_loading: load_scene(w, BuildIndex::loading); break;
    case currenscene::loading_to_welcome_note:
    case currenscene::loading_to_main_menu: load_scene(w, BuildIndex::main_menu); break;
    case currenscene::welcome_scene_to_menu: load_scene(w, BuildIndex::online_lobby); break;
    case currenscene::menu_to_gameplay: {
      int index = menu_to_gameplay_index(SessionState::scene_num);
      if (index >= 0) w.load_scene(index);
      break;
    }
    case currenscene::none:
    case currenscene::gameplay_to_menu: break;
  }
}

void SceneSwitch::register_operations(eng::OperationTable& ops) {
  ops.add("SceneswitchForward", &SceneSwitch::SceneswitchForward);
  ops.add("SceneswitchBackward", &SceneSwitch::SceneswitchBackward);
}

void SceneSwitch::SceneswitchForward() { world().load_scene(world().active_scene_build_index() + 1); }
void SceneSwitch::SceneswitchBackward() { world().load_scene(world().active_scene_build_index() - 1); }

void OpenScene::register_operations(eng::OperationTable& ops) { ops.add("open_scene", &OpenScene::open_scene); }

void OpenScene::open_scene(int build_index) { world().load_scene(build_index); }

void OpenScene::update() {
  // A negative back_index turns the back button off for this component, while 0 is still a usable
  // target.
  if (back_index >= 0 && eng::Input::instance().back_pressed()) open_scene(back_index);
}

void NW_load::start() { start_routine(load_after_delay()); }

eng::Routine NW_load::load_after_delay() {
  co_await eng::wait_seconds(delay);
  // The index is read after the wait, so "next" counts from the scene active at that moment.
  world().load_scene_async(world().active_scene_build_index() + 1);
}

}  // namespace game
