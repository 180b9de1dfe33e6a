/*
 * Runs a race scene, as a ladder level or a race for a stake, and the result scene after it.
 * awake() sets up one of the three and update() branches the same way each frame. The finish gate
 * reaches the manager through the static instance: a stake race then loads the result scene after
 * a delay, while a ladder race goes to win_code() or fail_code(), which open a panel and leave
 * setwon() or setfail() to follow seconds later. The level member counts from 0 and
 * SessionState::ai_level_no from 1, hence the many level + 1.
 */
#include "game/ai/ai_manager.h"

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/ads/reward_type.h"
#include "game/ads/win_interstitial.h"
#include "game/ai/ai_vehicle.h"
#include "game/ai/ladder_levels.h"
#include "game/ai/lap_gate.h"
#include "game/ai/manager_steps.h"
#include "game/ai/race_rules.h"
#include "game/analytics/analytics_events.h"
#include "game/analytics/custom_events.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/payouts.h"
#include "game/progression/xp_levels.h"
#include "game/session/build_index.h"
#include "game/session/session.h"
#include "platform/network.h"

namespace game {

namespace keys = ::pref_keys;
using manager_steps::say;

namespace {

// Puts a car at a marker's position and rotation, through its rigid body if it has one and through
// the transform otherwise.
void place(eng::GameObject& car, const eng::GameObject& at) {
  const eng::Vec3 p = at.transform().position();
  const eng::Quat q = at.transform().rotation();
  if (auto* body = car.get<eng::Rigidbody>()) {
    body->teleport(p, q);
  } else {
    car.transform().set_position_and_rotation(p, q);
  }
}

// Null for an absent object as well as for an index past the end, so callers test one pointer.
// Under a track's root, child 0 is the player's start and child 1 the computer car's.
eng::GameObject* child(const eng::Ref<eng::GameObject>& o, std::size_t i) {
  eng::GameObject* g = o.get();
  return g && i < g->children().size() ? g->children()[i] : nullptr;
}

// Asks the machine at most twice a second (a new scene's clock starts again).
bool connection_lost(double now) {
  static double& next_check = session_value(-1.0);
  static bool& lost = session_value(false);
  // The second test catches a clock that went back. After a check at 100 s next_check is 100.5; a
  // new scene at 3 s is below 99.5 and asks at once, instead of keeping the old answer for some 97
  // seconds.
  if (now >= next_check || now < next_check - 1) {
    lost = !platform::network_reachable();
    next_check = now + 0.5;
  }
  return lost;
}

}  // namespace

void AiManager::register_operations(eng::OperationTable& ops) {
  ops.add("btns", &AiManager::btns);
  ops.add("win_code", &AiManager::win_code);
  ops.add("fail_code", &AiManager::fail_code);
  ops.add("setwon", &AiManager::setwon);
  ops.add("setfail", &AiManager::setfail);
  ops.add("sound_to_play", &AiManager::sound_to_play);
  ops.add("free_cash_ad_click", &AiManager::free_cash_ad_click);
  ops.add("_panel_move_garage", &AiManager::_panel_move_garage);
  ops.add("_panel_move_mode_panel", &AiManager::_panel_move_mode_panel);
  ops.add("delay_for_2", &AiManager::delay_for_2);
  ops.add("event_generate", &AiManager::event_generate);
  ops.add("load_result_scene", &AiManager::load_result_scene);
  ops.add("woncode", &AiManager::woncode);
  ops.add("loosecode", &AiManager::loosecode);
  ops.add("set_final_pos_panel", &AiManager::set_final_pos_panel);
  ops.add("_topbar_details_player_ai", &AiManager::_topbar_details_player_ai);
}

bool AiManager::ladder() const { return SessionState::isofflinemode; }

std::string AiManager::clock_text(float seconds) { return race_clock_text(seconds); }

void AiManager::awake() {
  instance = eng::Ref<AiManager>(*this);
  if (win_scene) {
    set_up_result();
  } else if (ladder()) {
    set_up_ladder();
  } else {
    set_up_fallback();
  }
}

void AiManager::on_destroy() {
  // Clears the slot only if it still points here, so a manager that has registered itself since
  // stays reachable.
  if (instance.get() == this) instance.reset();
}

void AiManager::set_up_ladder() {
  world().time().time_scale = 1;
  SessionState::ismultiplayer = false;
  istimestop = true;
  SessionState::dohide = false;
  SessionState::setcaroff = false;
  // Clamped before use as an index: a stored level of 0 gives index 0, and one past the ladder
  // gives the last level. A level without an entry in index_refrence uses track 0.
  level = std::clamp(SessionState::ai_level_no, 1, kLadderLevels) - 1;
  x = level < static_cast<int>(index_refrence.size()) ? index_refrence[static_cast<std::size_t>(level)] : 0;
  if (const std::string d = ladder_difficulty(level + 1); !d.empty()) SessionState::ai_difficluty = d;
  // A negative x would become a huge unsigned index here and fail the bounds checks below, leaving
  // the track unset.
  const auto track = static_cast<std::size_t>(x);
  eng::Ref<eng::GameObject> root = track < offline_paths.size() ? offline_paths[track] : eng::Ref<eng::GameObject>{};
  set_active(root, true);
  if (track < tracks_name.size()) {
    say(trackno, tracks_name[track]);
    say(track_name_onpanel, tracks_name[track]);
  }
  if (eng::GameObject* start = child(root, 0); start && player_car) place(*player_car, *start);
  set_active(clock_onscreen, true);
  if (!buttons_list.empty()) set_active(buttons_list[0], true);
  if (buttons_list.size() > 1) set_active(buttons_list[1], false);
  // The hurdle children are in the opposite order to the tracks: track 2 uses child 1 and track 3
  // uses child 0.
  if (x == 2) set_active(eng::Ref<eng::GameObject>(child(dynamic_hurdles, 1)), true);
  if (x == 3) set_active(eng::Ref<eng::GameObject>(child(dynamic_hurdles, 0)), true);
  // Only a racing track puts the computer car on the road; the other ladder tracks are driven
  // against the clock.
  if (racing_track()) {
    if (eng::GameObject* start = child(root, 1); start && ai_car) place(*ai_car, *start);
    set_active(ai_car, true);
  }
}

void AiManager::set_up_fallback() {
  SessionState::dohide = false;
  SessionState::setcaroff = false;
  record_race_started();
  level = std::clamp(SessionState::ai_level_no, 1, kFallbackLevels) - 1;
  const auto l = static_cast<std::size_t>(level);
  // Paths are picked by level here, while the ladder picks offline_paths by track; x serves only
  // for the track's name.
  eng::Ref<eng::GameObject> root = l < paths.size() ? paths[l] : eng::Ref<eng::GameObject>{};
  set_active(root, true);
  x = fallback_track(level + 1);
  if (static_cast<std::size_t>(x) < tracks_name.size()) say(trackno, tracks_name[static_cast<std::size_t>(x)]);
  if (eng::GameObject* start = child(root, 0); start && player_car) place(*player_car, *start);
  if (eng::GameObject* start = child(root, 1); start && ai_car) place(*ai_car, *start);
  set_active(ai_car, true);
  istimestop = true;
  // A race for the stake has no time limit; a plate stuck at 00:00 would only puzzle.
  set_active(clock_onscreen, false);
  if (!buttons_list.empty()) set_active(buttons_list[0], false);
  if (buttons_list.size() > 1) set_active(buttons_list[1], true);
}

void AiManager::on_enable() {
  // Relies on level having been set by awake(). A level with no entry in level_time leaves _time
  // as it was.
  if (!win_scene && ladder() && static_cast<std::size_t>(level) < level_time.size())
    _time = level_time[static_cast<std::size_t>(level)];
}

void AiManager::update() {
  if (win_scene) {
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->updatecash) {
      // Lowered before the refresh, so one payout redraws the top bar once and not every frame.
      ads->updatecash = false;
      _topbar_details_player_ai();
    }
  } else if (ladder()) {
    run_clock();
  } else {
    set_active(internetpanel, connection_lost(world().time().unscaled_time));  // the race goes on either way
  }
}

void AiManager::run_clock() {
  eng::Text* clock = time_on_screen.get();
  // A racing track returns before the clock is ticked, so time can never run out there; only the
  // finish gate ends such a race.
  if (racing_track()) {
    istimestop = false;
    if (clock) clock->set_enabled(false);
    set_active(clock_onscreen, false);  // an empty clock plate would only puzzle
    return;
  }
  const ClockTick tick = tick_race_clock(_time, istimestop, istimeend, world().time().delta_time);
  if (tick.show && clock) {
    clock->set_text(clock_text(_time));
    if (tick.red) clock->set_color(red);
  }
  if (tick.hide) {
    if (clock) clock->set_enabled(false);
    set_active(clock_onscreen, false);
  }
  if (tick.time_up) {
    // The reason is written before fail_code() opens the panel that shows it. On later frames
    // fail_code() returns at once because the panel is already up.
    say(fail_statement, "Time's Up!");
    say(fail_statement_shadow, "Time's Up!");
    if (auto* g = controls_group.get()) g->set_alpha(0);
    fail_code();
  }
  if (clock) say(remaning_time_onscreen, clock->text);
}

void AiManager::hold_player_car(bool stop) {
  eng::GameObject* car = player_car.get();
  auto* body = car ? car->get<eng::Rigidbody>() : nullptr;
  if (!body) return;
  // A failed race clears the velocity before the body turns kinematic; a won one passes false and
  // leaves the velocity alone.
  if (stop) body->set_velocity({});
  body->set_kinematic(true);
}

void AiManager::set_controls_interactable(bool on) {
  if (auto* g = controls_group.get()) g->set_interactable(on);
}

void AiManager::win_code() {
  // An open panel means the win has been handled, which keeps a second call from paying again.
  if (shown(win_panel)) return;
  const int n = level + 1;
  set_active(win_panel, true);
  pay(race_win_payout(RaceKind::ladder, 0));
  // The level is worked out from the XP stored after pay(), so XP in this payout already counts
  // towards it.
  eng::prefs().set_int(keys::xplevel, getxplevel(eng::prefs().get_int(keys::xp)));
  hold_player_car(false);
  // raise_promotion() must stay on the left of ||: with the order reversed, a due online promotion
  // would skip the call and the level's own promotion would not be raised.
  const bool pending = raise_promotion(win_promotion(n)) || online_promotion_due();
  // Asked even when there is no ad scheduler, so the win is counted either way.
  if (win_interstitial_due(n, ad_counter_comp)) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowWinAd();
  }
  // With a promotion waiting, the controls stay locked until setwon() runs three seconds later and
  // unlocks them.
  if (pending) set_controls_interactable(false);
  invoke(&AiManager::setwon, 3);
}

void AiManager::show_vinyl_promotion() {
  say(label, "GARAGE");
  if (auto* i = icon.get()) i->sprite = garage;
  set_active(vinylpanel, true);
}

// Unlocks the controls first, whether or not win_code() locked them. The promotions are tested one
// by one, so several panels can open together.
void AiManager::setwon() {
  set_controls_interactable(true);
  if (online_promotion_due()) {
    set_active(multiplayerpanel, true);
    online_promotion_shown();
  }
  if (take_promotion(17)) set_active(paintpanel, true);
  if (take_promotion(21)) show_vinyl_promotion();
  if (take_promotion(29)) show_vinyl_promotion();
}

void AiManager::fail_code() {
  // Both the clock running out and the computer car's finish lead here; the open panel makes sure
  // that one failure is recorded and reported once.
  if (shown(fail_panel)) return;
  const int n = level + 1;
  const bool pending = raise_promotion(fail_promotion(n));
  set_active(fail_panel, true);
  if (pending) set_controls_interactable(false);
  write_ladder_fail_progress(n);
  hold_player_car(true);
  events::training_level_failed(n);
  invoke(&AiManager::setfail, 2);
}

void AiManager::setfail() {
  set_controls_interactable(true);
  if (take_promotion(25)) set_active(carpanel, true);
  if (take_promotion(27)) set_active(carpanel, true);
}

void AiManager::sound_to_play(const std::string& name) {
  eng::AudioSource* source = bases_finish.get();
  // Any name other than "player" or "AI" selects the third clip; a missing source or a list too
  // short plays nothing.
  const std::size_t which = name == "player" ? 0 : (name == "AI" ? 1 : 2);
  if (!source || which >= finishsound.size()) return;
  source->clip = finishsound[which];
  source->play();
}

void AiManager::free_cash_ad_click() {
  // The reward has to be named before the video is requested, since the payout goes by last_reward
  // when the video completes.
  AdsManager::last_reward = rewarde_type::freecredit;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
}

void AiManager::_panel_move_garage() {
  // Both flags are written here and in _panel_move_mode_panel(), so that exactly one of the two is
  // 1 whichever button was used last.
  eng::prefs().set_int(keys::garage, 1);
  eng::prefs().set_int(keys::modepanel, 0);
  load_scene(world(), BuildIndex::main_menu);
}

void AiManager::_panel_move_mode_panel() {
  eng::prefs().set_int(keys::modepanel, 1);
  eng::prefs().set_int(keys::garage, 0);
  load_scene(world(), BuildIndex::main_menu);
}

void AiManager::delay_for_2() { set_active(player_car, false); }

void AiManager::event_generate() {
  if (CustomEvents* e = CustomEvents::Instance()) e->event_call_name();
}

void AiManager::load_result_scene() { load_scene(world(), BuildIndex::ai_result); }

// Handles the panel buttons by name. Apart from "pause", each known name sets the time scale back
// to 1, because a pause leaves it at 0. An unknown name does nothing but clear frommultiplayer.
void AiManager::btns(const std::string& name) {
  eng::Time& time = world().time();
  if (name == "home") {
    event_generate();
    load_scene(world(), BuildIndex::online_lobby);
    time.time_scale = 1;
  } else if (name == "retry") {
    event_generate();
    time.time_scale = 1;
    // The stake is taken only when the player can cover it; otherwise a notice opens and no scene
    // is loaded. The computer's data and the level are drawn anew in both cases.
    if (!stake_covered()) {
      set_active(betnotification, true);
    } else {
      take_stake();
      load_scene(world(), BuildIndex::ai_race);
      _topbar_details_player_ai();
    }
    eng::prefs().set_int(keys::aidata, eng::default_random().range_int(0, 4));
    SessionState::ai_level_no = eng::default_random().range_int(1, kFallbackLevels + 1);
  } else if (name == "next") {
    event_generate();
    time.time_scale = 1;
    // A second press before the scene changes would otherwise raise the level twice and skip one.
    // Going on from the last ladder level gives kLadderLevels + 1, which leads to the main menu.
    if (!onetime) {
      onetime = true;
      const int n = ++SessionState::ai_level_no;
      events::level_start(n);
      load_scene(world(), n == kLadderLevels + 1 ? BuildIndex::main_menu : BuildIndex::ai_race);
    }
  } else if (name == "exit") {
    time.time_scale = 1;
    event_generate();
    // ladder() reads this flag, so a race scene opened later is a stake race unless the flag is
    // set again.
    SessionState::isofflinemode = false;
    load_scene(world(), BuildIndex::main_menu);
  } else if (name == "resume") {
    time.time_scale = 1;
    set_active(pause_panel, false);
    istimestop = false;
    event_generate();
  } else if (name == "pause") {
    istimestop = true;
    set_active(pause_panel, true);
    time.time_scale = 0;
    event_generate();
  } else if (name == "restart") {
    time.time_scale = 1;
    event_generate();
    load_scene(world(), BuildIndex::ai_race);
    events::level_retry(level + 1);
  }
  SessionState::frommultiplayer = false;
}

void FinishStatus::on_trigger_enter(const eng::Contact& c) {
  AiManager* m = AiManager::instance.get();
  eng::GameObject* root = c.other_root.get();
  // The first car to complete its lap decides the race. The flag is set only in the two handlers
  // below, so an object with another tag, or a crossing that finishes_lap() turns down, does not
  // use it up.
  if (!m || !root || onetime) return;
  if (!finishes_lap(c, game_object(), halfway.get())) return;
  if (root->tag() == "Player") player_finished(*m);
  if (root->tag() == "AI") computer_finished(*m);
}

void FinishStatus::player_finished(AiManager& m) {
  onetime = true;
  player_win = true;
  auto* ai = m.ai_car ? m.ai_car->get<AIVehicle>() : nullptr;
  if (!m.ladder()) {
    // Static results, set before the result scene is scheduled, since this manager belongs to the
    // race scene.
    AiManager::win = true;
    AiManager::lose = false;
    m.sound_to_play("player");
    m.invoke(&AiManager::load_result_scene, 2.5f);
    if (ai) ai->engineTorque = 0;
    return;
  }
  m.istimestop = true;
  const int n = SessionState::ai_level_no;
  // Progress is written at the line, not with the panel, so it is stored even if the player leaves
  // during the 2.5 seconds before win_code() pays.
  write_ladder_win_progress(n);
  events::level_complete(n);
  if (ai) ai->engineTorque = 0;
  m.invoke(&AiManager::win_code, 2.5f);
}

void FinishStatus::computer_finished(AiManager& m) {
  onetime = true;
  player_win = false;
  set_active(m.controlbuttons, false);
  auto* ai = m.ai_car ? m.ai_car->get<AIVehicle>() : nullptr;
  if (!m.ladder()) {
    AiManager::win = false;
    AiManager::lose = true;
    m.sound_to_play("AI");
    m.invoke(&AiManager::load_result_scene, 2.5f);
    return;
  }
  m.istimestop = true;
  say(m.fail_statement, "massacre!");
  say(m.fail_statement_shadow, "massacre!");
  if (auto* g = m.controls_group.get()) g->set_alpha(0);
  // Unlike a win, a ladder loss opens its panel at once, so the reason and the hidden controls
  // have to be set before this call.
  m.fail_code();
  if (ai) ai->engineTorque = 0;
}

}  // namespace game
