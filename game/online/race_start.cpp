/*
 * Starts a race in two stages: startgame reports readiness or shows the countdown panel, and
 * script321 runs the count once it is enabled. The count has two clocks: a routine changes
 * pictures and sounds, while fixed_update alone decides when the cars are released. started_ and
 * released_ make each stage happen once.
 */
#include "game/online/race_start.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/online/multiplayer_manager.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {

void startgame::start() {
  // The online branch neither shows the local panel nor hides this object.
  if (SessionState::ismultiplayer) {
    // The race controller shows the countdown once both players are ready.
    if (MultiPlayer_Manager* m = MultiPlayer_Manager::instance.get()) m->readyplayers(m->identify_number);
    return;
  }
  if (eng::GameObject* panel = isai311panel.get()) panel->set_active(true);
  game_object().set_active(false);
}

void script321::register_operations(eng::OperationTable& ops) {
  ops.add("hide_flag_figure", &script321::hide_flag_figure);
}

void script321::on_enable() {
  // Showing the panel again does not restart the count.
  if (started_) return;
  started_ = true;
  count_began_ = world().time().fixed_time;
  show_picture(0);
  beep(0);
  start_line_animators();
  start_routine(count());
}

void script321::show_picture(std::size_t i) {
  // An index past the list leaves the current picture in place.
  if (eng::Image* img = _image_123.get(); img && i < countdown.size()) img->sprite = countdown[i];
}

void script321::beep(std::size_t clip) {
  eng::AudioSource* source = sound_321.get();
  if (!source) return;
  // An index past the list plays whatever clip the source already holds.
  if (clip < clip_321.size()) source->clip = clip_321[clip];
  source->play();
}

void script321::start_line_animators() {
  auto enable = [](const std::vector<eng::Ref<eng::Animator>>& list, int i) {
    // Drops indexes outside the list, such as the -1 that comes from level number 0.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
    if (eng::Animator* a = list[static_cast<std::size_t>(i)].get()) a->set_enabled(true);
  };
  // The online scene is tested first, so it wins even if isofflinemode is set.
  if (is_active_scene(world(), BuildIndex::online_race)) {
    const int route = eng::prefs().get_int(pref_keys::path);
    enable(animators, route);
    enable(animators1, route);
  } else if (SessionState::isofflinemode) {
    enable(animators2, AiManager::x);
    enable(animators3, AiManager::x);
  } else {
    // Levels count from 1 and the lists from 0: level 3 enables entry 2.
    enable(animators, SessionState::ai_level_no - 1);
    enable(animators1, SessionState::ai_level_no - 1);
  }
}

eng::Routine script321::count() {
  if (eng::Animator* flag = girlsexy.get()) flag->set_bool("count", true);
  co_await eng::wait_seconds(kStepSeconds);
  show_picture(1);
  beep(0);
  co_await eng::wait_seconds(kStepSeconds);
  show_picture(2);
  beep(0);
  co_await eng::wait_seconds(kStepSeconds);
  show_picture(3);
  beep(1);
}

void script321::fixed_update() {
  if (!started_ || released_) return;
  const eng::Time& t = world().time();
  // The half step absorbs rounding. With steps of 0.02 s the test passes from 3.99 s, so a sum of
  // 3.9999 releases on the intended step instead of one later.
  if (t.fixed_time - count_began_ + t.fixed_delta_time * 0.5 >= 4 * kStepSeconds) release();
}

void script321::release() {
  // Set first, so that later fixed steps return early and the release is not repeated.
  released_ = true;
  if (eng::Component* touch = gfc.get()) touch->set_enabled(true);
  invoke(&script321::hide_flag_figure, kFlagHideDelay);
  eng::VehicleTouchControls::canset = true;
  // Without a race manager only these flags are skipped; music, flag and panel are still handled.
  if (AiManager* m = AiManager::instance.get()) {
    if (SessionState::isaimode) m->isgo = true;
    if (SessionState::isofflinemode) {
      m->istimestop = false;
      m->isgo = true;
    }
  }
  if (eng::AudioSource* music = music_player.get()) music->set_enabled(true);
  if (eng::Animator* flag = girlsexy.get()) flag->set_bool("count", false);
  game_object().set_active(false);
}

void script321::hide_flag_figure() {
  if (eng::Animator* flag = girlsexy.get()) flag->game_object().set_active(false);
}

}  // namespace game
