/*
 * Runs a parking level around a few shared flags. awake publishes the controller, creates the car
 * and places it; start then applies settings, and update adds to gametime until paused_ or
 * GameFinished stops it. The collision and finish components set GameFinished, then win or loose,
 * and call check_game_status to open a panel; the count-up routines fill in that panel's figures.
 * Leaving goes through leave or _level, which put the time scale back to 1; the level and scene
 * numbers in SessionState carry the choice into the next scene's set_up_level.
 */
#include "game/career/parking_game_controller.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ads/ads_manager.h"
#include "game/ads/win_interstitial.h"
#include "game/analytics/analytics_events.h"
#include "game/career/parking_collisions.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/menu/load_scene.h"
#include "game/menu/setting.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {
namespace {

constexpr int kRetryHomeLevel = 31;  // the retry control at this level goes home
constexpr float kAmbienceVolume = 0.3f;
// 51 steps of 0.01 s make a count-up last at least about half a second.
constexpr int kCountUpSteps = 51;
constexpr float kCountUpStep = 0.01f;
constexpr float kOrbitLookSpeed = 3;

void set_text(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}
void set_color(const eng::Ref<eng::Text>& t, eng::Color c) {
  if (t) t->color = c;
}
void play(const eng::Ref<eng::AudioSource>& s) {
  if (s) s->play();
}
void stop(const eng::Ref<eng::AudioSource>& s) {
  if (s) s->stop();
}

constexpr eng::Color kGoldYellow{1.0f, 0.84f, 0.2f, 1};
constexpr eng::Color kCashGreen{0.35f, 0.9f, 0.4f, 1};

}  // namespace

void set_shown(const eng::Ref<eng::GameObject>& object, bool on) {
  if (object) object->set_active(on);
}

int selected_car_index() { return std::clamp(driven_car(kDefaultGarageCar), 0, kRosterSize - 1); }

void GameController::register_operations(eng::OperationTable& ops) {
  ops.add("pauseme", &GameController::pauseme);
  ops.add("unpauseme", &GameController::unpauseme);
  ops.add("changecontrolwait", &GameController::changecontrolwait);
  ops.add("changecontrol", &GameController::changecontrol);
  ops.add("control_dimention", &GameController::control_dimention);
  ops.add("change_control_graphic", &GameController::change_control_graphic);
  ops.add("load_home", &GameController::load_home);
  ops.add("LoadScene", &GameController::LoadScene);
  ops.add("levelloader", &GameController::levelloader);
  ops.add("_level", &GameController::_level);
  ops.add("againspeed", &GameController::againspeed);
  ops.add("winstats", &GameController::winstats);
  ops.add("loosestats", &GameController::loosestats);
  ops.add("check_game_status", &GameController::check_game_status);
  ops.add("car_sound_off", &GameController::car_sound_off);
  ops.add("pausestats", &GameController::pausestats);
}

// The order matters: gamecontrol is published before the car exists because the car's collision
// counter works through it, and create_car comes before set_up_level, which moves the car to its
// start. Clearing the pause flags covers a level that was left from the pause panel, as leave does
// not touch them.
void GameController::awake() {
  gamecontrol = this;
  published<CollisionCountSource>::set(*this);  // the result bar's video pays by the collisions
  winstar = 0;
  GameFinished = false;
  SessionState::dohide = true;
  create_car();
  set_pause_flags(false);
  set_up_level();
}

void GameController::create_car() {
  selected_car = selected_car_index();
  if (player_car.empty()) return;
  // A second clamp, to the names this scene lists: index 6 with four names becomes 3. With no
  // names at all the level runs without a car, which is why later uses test player.
  selected_car = std::min(selected_car, static_cast<int>(player_car.size()) - 1);
  eng::GameObject* car = world().instantiate(player_car[static_cast<std::size_t>(selected_car)], {}, {});
  if (!car) {
    eng::log::error("parking level: no car template \"{}\"", player_car[static_cast<std::size_t>(selected_car)]);
    return;
  }
  car->set_active(true);
  car->add<Collision_Check>();
  player = car;
  if (auto* controller = car->get<eng::CarController>()) eng::PlayerCarRegistry::register_player_car(*controller, true);
}

void GameController::set_up_level() {
  const LevelPlace place =
      place_for_opened_scene({SessionState::level_num, SessionState::scene_num}, world().active_scene_build_index());
  // The resolved place is written back because progress, star records and analytics read the
  // session numbers later.
  SessionState::level_num = place.level_num;
  SessionState::scene_num = place.scene_num;
  level = parking_level_index(place.level_num, place.scene_num);
  levelno = level;
  if (auto o = objectives_for_index(level)) {
    colobj = o->colobj;
    timeobj = o->timeobj;
  }
  if (SessionState::scene_num == kAddedLevelsScene) {
    for (std::size_t i = 0; i < new_levels.size(); ++i) set_shown(new_levels[i], static_cast<int>(i) == level);
  }
  eng::GameObject* at = start_point();
  if (!at) return;
  if (player) {
    player->transform().set_position_and_rotation(at->transform().position(), at->transform().rotation());
    // The body is moved along with the transform so that physics begins from the same pose.
    if (auto* body = player->get<eng::Rigidbody>())
      body->teleport(at->transform().position(), at->transform().rotation());
  }
  if (startcamera) startcamera->transform().set_position(at->transform().position());
}

eng::GameObject* GameController::start_point() const {
  const auto i = static_cast<std::size_t>(level);
  // A negative level turns into a huge index in the cast above, so it is refused before i is used.
  if (level < 0) return nullptr;
  if (SessionState::scene_num == kAddedLevelsScene) {
    if (i >= new_levels.size() || !new_levels[i] || new_levels[i]->children().empty()) return nullptr;
    return new_levels[i]->children().front();
  }
  return i < level_pos.size() ? level_pos[i].get() : nullptr;
}

void GameController::start() {
  if (SessionState::scene_num != kAddedLevelsScene) {
    for (std::size_t i = 0; i < environment.size(); ++i) set_shown(environment[i], static_cast<int>(i) == level);
  }
  eng::VehicleTouchControls::apply_settings();
  eng::VehicleTouchControls::canset = true;
  eng::PrefStore& p = eng::prefs();
  // has_key tells a player who stored 0, meaning silence, from one who never set a volume and gets
  // 1.
  eng::AudioListener::volume = p.has_key(pref_keys::gamesound) ? p.get_float(pref_keys::gamesound) : 1.0f;
  if (ambiencesound) ambiencesound->volume = kAmbienceVolume;
  changecontrolwait();
}

void GameController::update() {
  // pauseme leaves the time scale alone, so paused_ is what holds the clock.
  if (!GameFinished && !paused_) gametime += world().time().delta_time;
}

void GameController::on_destroy() {
  // The next scene's controller may already have taken the slot; clearing it without this test
  // would unpublish the new one.
  if (gamecontrol.get() == this) gamecontrol.reset();
  published<CollisionCountSource>::clear(*this);
}

void GameController::set_pause_flags(bool on) {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->ispause = on;
    ads->PauseBool = on;
  }
}

// --- controls -------------------------------------------------------------

void GameController::changecontrolwait() {
  // Reads the settings afresh, replacing anything control_dimention or change_control_graphic
  // stored; those two change only the fields, and the screen follows at the next changecontrol.
  leftcontrol = Setting::control_side != 2;
  is_steering = Setting::control_option == 1;
  changecontrol();
}

void GameController::changecontrol() {
  for (const Obj& o : {steeringright, steeringleft, right_right, left_right, right_left, left_left, race_right,
                       race_left, break_right, break_left}) {
    set_shown(o, false);
  }
  const ControlLayout l = control_layout(leftcontrol, is_steering);
  set_shown(race_right, l.pedals_right);
  set_shown(break_right, l.pedals_right);
  set_shown(race_left, l.pedals_left);
  set_shown(break_left, l.pedals_left);
  set_shown(steeringleft, l.steering_left);
  set_shown(steeringright, l.steering_right);
  // The second half of an arrow's name is its side: arrows_left shows left_left and right_left.
  set_shown(left_left, l.arrows_left);
  set_shown(right_left, l.arrows_left);
  set_shown(right_right, l.arrows_right);
  set_shown(left_right, l.arrows_right);
  if (l.steering_shown()) {
    const Obj& wheel = l.steering_left ? steeringleft : steeringright;
    if (wheel) eng::VehicleTouchControls::register_steering_wheel(wheel->get<eng::SteeringWheelControl>());
  }
}

void GameController::control_dimention(bool left) { leftcontrol = left; }
void GameController::change_control_graphic(bool steering) { is_steering = steering; }

// --- pause ----------------------------------------------------------------

void GameController::pauseme() {
  // Refusing after GameFinished keeps the pause panel from opening during the delay before a
  // result panel, and refusing while paused keeps the pause event from being sent twice.
  if (paused_ || GameFinished) return;
  paused_ = true;
  if (uiListener) uiListener->set_enabled(true);
  if (camListener) camListener->set_enabled(false);
  stop(ambiencesound);
  set_shown(player, false);
  set_shown(scene, false);
  set_pause_flags(true);
  set_shown(pausepanel, true);
  events::level_pause(SessionState::level_num);
}

void GameController::unpauseme() {
  if (!paused_) return;
  paused_ = false;
  if (camListener) camListener->set_enabled(true);
  if (uiListener) uiListener->set_enabled(false);
  play(ambiencesound);
  play(panelOffSound);
  set_shown(scene, true);
  set_shown(player, true);
  set_pause_flags(false);
  set_shown(pausepanel, false);
  world().time().time_scale = 1;
  events::level_resume(SessionState::level_num);
}

void GameController::pausestats() {
  // Ends a count from an earlier call so that two routines do not write the labels together; the
  // buttons then stay hidden until pause_figures has set the time.
  stop_routine(timeroutine);
  stop_routine(Collideroutine);
  set_shown(pausebuttons, false);
  timeroutine = start_routine(pause_figures(gametime, countcollision));
}

eng::Routine GameController::pause_figures(float seconds, int collisions) {
  co_await eng::next_frame();
  set_text(pausetime, SecondsToTime(seconds));
  set_shown(pausebuttons, true);
  set_text(pausecollide, std::to_string(collisions));
}

// --- the end of the level -------------------------------------------------

void GameController::winstats(int) {
  // The stars follow collisions, clock and objectives, and the same n drives the saved progress,
  // the payout shown and the lit stars, so these agree with each other.
  const int n = stars_awarded(countcollision, gametime, objectives());
  winstar = n;
  write_finish_progress(SessionState::level_num, n);
  const Payout pay = payout_for_stars(n);
  set_text(wingold, std::to_string(pay.gold));
  set_text(winxp, std::to_string(pay.xp));
  set_text(wincash, std::to_string(pay.cash));
  set_color(wingold, kGoldYellow);
  set_color(wincash, kCashGreen);
  // With n = 2, stars 0 and 1 are shown and star 2 is hidden.
  for (std::size_t i = 0; i < wonstars.size(); ++i) set_shown(wonstars[i], static_cast<int>(i) < n);
  if (AdsManager* ads = AdsManager::Instance()) ads->updatecash = true;
  events::level_complete(SessionState::level_num);
}

// Runs on each counted collision, not just on a loss, so the zero rewards are already in place
// when the panel opens.
void GameController::loosestats(int) {
  set_text(loosexp, "0");
  set_text(loosecash, "0");
  set_text(loosegold, "0");
  set_color(loosecash, kCashGreen);
  set_color(loosegold, kGoldYellow);
}

void GameController::check_game_status() {
  eng::PrefStore& p = eng::prefs();
  AdsManager* ads = AdsManager::Instance();
  if (win) {
    if (!loose) set_shown(win_panel, true);
    if (win_interstitial_due(SessionState::level_num, ad_counter_comp) && ads) ads->ShowWinAd();
  }
  if (loose && !win) {
    set_shown(loose_panel, true);
    // The stored startfailads flag limits this to one request, kept across sessions, for a loss at
    // kFirstInterstitialLevel; it is set even when no ads manager is there to ask.
    if (SessionState::level_num == kFirstInterstitialLevel && p.get_int(pref_keys::startfailads) == 0) {
      if (ads) ads->ShowLooseAd();
      p.set_int(pref_keys::startfailads, 1);
    }
    events::classic_level_failed(SessionState::ai_level_no);
  }
}

void GameController::car_sound_off() {
  if (!player) return;
  // freeze_car stops motion and input but leaves the engine volumes alone, so the sound is
  // silenced here through all three.
  if (auto* car = player->get<eng::CarController>()) {
    car->idle_engine_sound_volume = 0;
    car->min_engine_sound_volume = 0;
    car->max_engine_sound_volume = 0;
  }
}

void GameController::winstatstime(int collisions, float seconds) {
  t = 0;
  timeroutine = start_routine(time_count_up(wintimetext, seconds));
  Collideroutine = start_routine(collision_count_up(wincoltext, collisions, true));
}

void GameController::loosestatstime(int collisions, float seconds) {
  t = 0;
  timeroutine = start_routine(time_count_up(loosetimetext, seconds));
  Collideroutine = start_routine(collision_count_up(loosecoltext, collisions, false));
}

// The rolling digits are for show; the real time is written after the last step.
eng::Routine GameController::time_count_up(Label text, float seconds) {
  for (int step = 0; step < kCountUpSteps; ++step) {
    const int rolling = (step + 1) % 7;  // 1, 2, 3, 4, 5, 6, 0, 1, ...
    set_text(text, SecondsToTime(static_cast<float>(rolling)));
    co_await eng::wait_seconds(kCountUpStep);
  }
  set_text(text, SecondsToTime(seconds));
}

eng::Routine GameController::collision_count_up(Label text, int collisions, bool on_win_panel) {
  // Both result panels tick as they count; the pause panel's count is silent.
  if ((GameFinished || loose) && countStats) {
    countStats->volume = 1;
    countStats->play();
  }
  for (int step = 0; step < kCountUpSteps; ++step) {
    set_text(text, std::to_string((step + 1) % 4));  // 1, 2, 3, 0, 1, ...
    co_await eng::wait_seconds(kCountUpStep);
  }
  stop(countStats);
  set_text(text, std::to_string(collisions));
  // The win panel waits one more second for its flare, while the failure panel gets its buttons at
  // once.
  if (on_win_panel) {
    co_await eng::wait_seconds(1);
    set_shown(flarePanel, true);
  } else {
    set_shown(failButtons, true);
  }
}

// --- exits ----------------------------------------------------------------

void GameController::leave(std::optional<BuildIndex> scene) {
  // With no scene given this only resets the time scale, session flag and listener pause, which
  // could otherwise carry over into whatever runs next.
  world().time().time_scale = 1;
  SessionState::frommultiplayer = false;
  eng::AudioListener::pause = false;
  if (scene) load_scene(world(), *scene);
}

void GameController::load_home() {
  ad_counter_comp = 0;
  leave(BuildIndex::main_menu);
}

void GameController::LoadScene(int) {
  // Level 31 goes to the main menu. For other levels this only resets state, and levelloader
  // reloads the scene; the retry event is sent either way. Unlike load_home, going home here
  // leaves ad_counter_comp as it is.
  if (SessionState::level_num == kRetryHomeLevel) {
    leave(BuildIndex::main_menu);
  } else {
    leave(std::nullopt);
  }
  events::level_retry(SessionState::level_num);
}

void GameController::levelloader(int) {
  if (world().scene_load_pending()) return;  // the retry control already went home
  if (auto here = build_index_of(world().active_scene_build_index())) leave(*here);
}

void GameController::_level(int) {
  ad_counter_comp = 0;
  world().time().time_scale = 1;
  SessionState::frommultiplayer = false;
  // Without onetime, two quick presses would move on two levels.
  if (onetime) return;
  onetime = true;
  const auto next = next_level_step({SessionState::level_num, SessionState::scene_num});
  if (!next) {
    load_home();
    return;
  }
  // Must be stored before the load, since the next scene's awake reads these numbers to choose its
  // level.
  SessionState::level_num = next->level_num;
  SessionState::scene_num = next->scene_num;
  events::level_start(SessionState::level_num);
  set_shown(loading_panel, true);
  game::LoadScene* loader = loading_panel ? loading_panel->get<game::LoadScene>() : nullptr;
  if (loader) {
    // The half second leaves the loading panel on screen before the load starts; without a loader
    // on it the scene is loaded at once.
    loader->invoke(&LoadScene::invoke_load_scene, 0.5f);
  } else {
    if (auto next_scene = build_index_of(menu_to_gameplay_index(SessionState::scene_num))) {
      load_scene(world(), *next_scene);
    }
  }
}

void GameController::againspeed() {
  auto* orbit = maincam ? maincam->get<camera_orbit>() : nullptr;
  if (!orbit) return;
  orbit->isdrag = true;
  orbit->lookspeed = kOrbitLookSpeed;
}

}  // namespace game
