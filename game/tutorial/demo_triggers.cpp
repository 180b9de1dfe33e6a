/*
 * Runs the tutorial drive from trigger contacts. The braking point, steering point and finish
 * react only to the player's car, switch the demo's panels through tutorialdemo::instance and hold
 * the car still. setsteeringanim ends the braking hold and carresume, on a timer, the steering
 * one, while the finish keeps the car held and shows the result after a delay. Each instance slot
 * is tested before use, so an absent controller skips just its own part.
 */
#include "game/tutorial/demo_triggers.h"

#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/ads/ads_manager.h"
#include "game/career/parking_game_controller.h"
#include "game/profile/pref_keys.h"
#include "game/tutorial/sliderlogic.h"
#include "game/tutorial/text_full.h"
#include "game/tutorial/tutorialdemo.h"

namespace game {

// The tag is read from the root of the other object, so a contact with a child part of the car
// counts too.
bool is_player(const eng::Contact& c) {
  const eng::GameObject* root = c.other_root.get();
  return root && root->tag() == "Player";
}

// A kinematic body ignores forces, so the car stays put whatever the controls do. Without a
// current car or body this does nothing.
void hold_player_car(bool held) {
  eng::CarController* car = eng::PlayerCarRegistry::current();
  if (eng::Rigidbody* body = car ? car->body() : nullptr) body->set_kinematic(held);
}

// --- braking point ---

void breakevent::start() {
  if (!demo_running()) game_object().set_active(false);
}

void breakevent::on_trigger_enter(const eng::Contact& c) {
  if (!is_player(c)) return;
  if (tutorialdemo* demo = tutorialdemo::instance.get()) {
    demo->reached_hint(tutorialdemo::kBrakingPlace);
    for (const auto* o : {&demo->seattext, &demo->racetext, &demo->RacePanel}) set_shown(*o, false);
    set_shown(demo->BrakePanel, true);
    if (eng::Animator* a = demo->raceanim.get()) a->set_enabled(false);
    if (eng::GameObject* r = demo->race.get()) r->transform().set_local_scale(eng::Vec3::one());
    // The brake hint starts again from its beginning.
    eng::Animator* brake_hint = demo->breakanim.get();
    if (brake_hint) brake_hint->set_enabled(false);
    set_shown(demo->steer, true);
    set_shown(demo->breaks, true);
    if (brake_hint) brake_hint->set_enabled(true);
    set_shown(demo->breaktext, true);
  }
  // Outside the demo block, so the car is held even when no tutorialdemo is live.
  // setevent::setsteeringanim lets it go again.
  hold_player_car(true);
  set_shown(TEXTOFBRAKE, true);
  game_object().set_active(false);
}

// --- the brake hint's end ---

void setevent::register_operations(eng::OperationTable& ops) { ops.add("setsteeringanim", &setevent::setsteeringanim); }

// Registered by name as an operation, so it can be called without a direct reference to this
// component.
void setevent::setsteeringanim() {
  if (tutorialdemo* demo = tutorialdemo::instance.get()) set_shown(demo->BrakePanel, false);
  hold_player_car(false);
}

void setevent::update() {
  if (!isfirst) return;
  const sliderlogic* lever = sliderlogic::instance.get();
  // The object stays while the lever's canexcel is true, or while there is no lever;
  // steerevent::carresume sets that flag.
  if (lever && !lever->canexcel) game_object().set_active(false);
}

// --- steering point ---

void steerevent::register_operations(eng::OperationTable& ops) {
  ops.add("carresume", &steerevent::carresume);
  ops.add("hide_last_panel", &steerevent::hide_last_panel);
}

void steerevent::on_trigger_enter(const eng::Contact& c) {
  if (!steerend || !is_player(c)) return;
  if (tutorialdemo* demo = tutorialdemo::instance.get()) {
    demo->reached_hint(tutorialdemo::kSteeringPlace);
    for (const auto* o : {&demo->steer, &demo->steerPanel, &demo->steertext}) set_shown(*o, true);
  }
  hold_player_car(true);
  set_shown(steer, false);
  set_shown(steeranim, true);
  // Disarms the trigger, so touching it again neither holds the car nor queues a second carresume.
  steerend = false;
  invoke(&steerevent::carresume, kHoldSeconds);
}

void steerevent::carresume() {
  if (sliderlogic* lever = sliderlogic::instance.get()) lever->canexcel = true;
  tutorialdemo* demo = tutorialdemo::instance.get();
  if (demo) {
    demo->exit_popup(tutorialdemo::kSteerPopUp);
    set_shown(demo->lastPanel, false);
  }
  hold_player_car(false);
  set_shown(steer, true);
  set_shown(steeranim, false);
  if (demo) {
    set_shown(demo->steertext, false);
    set_shown(demo->gear, true);
    if (eng::GameObject* panel = demo->steerPanel.get()) {
      // Only the panel's own image is turned off; the object stays active, and so do its children.
      if (auto* image = panel->get<eng::Image>()) image->set_enabled(false);
    }
  }
  invoke(&steerevent::hide_last_panel, kLastPanelAgain);
}

void steerevent::hide_last_panel() {
  if (tutorialdemo* demo = tutorialdemo::instance.get()) set_shown(demo->lastPanel, false);
}

// --- finish ---

void demofinish::register_operations(eng::OperationTable& ops) { ops.add("show_result", &demofinish::show_result); }

void demofinish::on_trigger_enter(const eng::Contact& c) {
  if (!isend || !is_player(c)) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->ispause = true;
  // Cleared before the prize is paid, so a second contact cannot add the cash again.
  isend = false;
  eng::PrefStore& store = eng::prefs();
  store.set_int(pref_keys::racedemo, 1);
  store.set_int(pref_keys::tutorial, 1);
  if (tutorialdemo* demo = tutorialdemo::instance.get()) {
    set_shown(demo->steeringobj1, false);
    set_shown(demo->steeringobj2, false);
  }
  // Cash is added to the balance, while xp below is overwritten: a player with 500 cash ends with
  // 500 plus the prize, but with exactly kDemoXp whatever the xp was.
  store.set_int(pref_keys::cash, store.get_int(pref_keys::cash) + kDemoCashPrize);
  hold_player_car(true);
  store.set_int(pref_keys::xp, kDemoXp);
  invoke(&demofinish::show_result, kResultDelay);
}

void demofinish::show_result() {
  // A static flag, so it pauses sound for the whole game and outlasts this object until something
  // clears it.
  eng::AudioListener::pause = true;
  if (tutorialdemo* demo = tutorialdemo::instance.get()) set_shown(demo->result, true);
}

// --- text completion's return ---

void democorrection::on_enable() {
  if (TextFull* full = TextFull::instance.get()) full->game_object().set_active(true);
}

}  // namespace game
