/*
 * Drives the hint panels and pop-ups of the guided drive and builds the animator controllers they
 * move by. The stored racedemo value is the shared switch: while it is 0, start() sets the scene
 * up and turniton(), turnon(), raceanimon() and their opposites act; setfinish() sets it to 1,
 * after which they do nothing. Pop-ups are sent away through the bool Exit, and their controller
 * then switches the object off. Separately, reached_hint() remembers the furthest place on the
 * road and back_to_road() returns the car there.
 */
#include "game/tutorial/tutorialdemo.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/ads/ads_manager.h"
#include "game/career/parking_game_controller.h"
#include "game/effects/ui_effects.h"
#include "game/profile/pref_keys.h"
#include "game/session/build_index.h"
#include "game/tutorial/sliderlogic.h"

namespace game {
namespace {

constexpr float kPopInSeconds = 0.3f;
constexpr float kPopOutSeconds = 0.25f;

// "shown" (a float) switches the track's object on above 0.5 and off below;
// "group_alpha" fades its canvas group.
void register_popup_properties() {
  register_alpha_properties();
  static const bool done = [] {
    eng::Animator::register_property("shown",
                                     [](eng::GameObject& target, const eng::PropertyValue& value, std::string& error) {
                                       const float* on = std::get_if<float>(&value);
                                       if (!on) {
                                         error = "not a float";
                                         return false;
                                       }
                                       // Exactly 0.5 counts as off. set_active() is called only on
                                       // a change, as a looping state can apply the same value
                                       // again and again.
                                       if ((*on > 0.5f) != target.active_self()) target.set_active(*on > 0.5f);
                                       return true;
                                     });
    return true;
  }();
  (void)done;
}

eng::PropertyTrack track(std::string property, std::vector<eng::PropertyKey> keys) {
  return {.path = "", .property = std::move(property), .keys = std::move(keys)};
}

std::shared_ptr<eng::AnimatorController> popup_controller(float hold, std::string_view type,
                                                          const eng::Operation* hold_event) {
  register_popup_properties();
  auto c = std::make_shared<eng::AnimatorController>();
  c->add_bool("Exit");
  c->add_state({.name = "in",
                .length = kPopInSeconds,
                .tracks = {track("scale", {{0, eng::Vec3{0.8f, 0.8f, 1}}, {kPopInSeconds, eng::Vec3::one()}}),
                           track("group_alpha", {{0, 0.0f}, {kPopInSeconds, 1.0f}})}});
  // A positive hold makes this state a single pass of that length with the event at its end: hold
  // 3 gives 3 s and a call at 3 s. With hold 0 it is a 1 s loop that lasts until Exit.
  eng::AnimatorState shown{.name = "shown", .length = hold > 0 ? hold : 1, .loop = hold <= 0};
  if (hold > 0 && hold_event) eng::add_event(shown, hold, type, hold_event, {});
  c->add_state(std::move(shown));
  c->add_state({.name = "out",
                .length = kPopOutSeconds,
                .tracks = {track("scale", {{0, eng::Vec3::one()}, {kPopOutSeconds, eng::Vec3{0.8f, 0.8f, 1}}}),
                           track("group_alpha", {{0, 1.0f}, {kPopOutSeconds, 0.0f}})}});
  // This state is what switches the object off; without it the pop-up would stay active, only
  // faded to alpha 0.
  c->add_state({.name = "gone", .length = 1, .loop = true, .tracks = {track("shown", {{0, 0.0f}})}});
  c->add_transition({.from = "in", .to = "shown", .has_exit_time = true});
  // Exit is honoured during the growing too, so a pop-up dismissed in its first 0.3 s does not
  // have to reach "shown" first.
  for (const char* from : {"in", "shown"})
    c->add_transition({.from = from, .to = "out", .conditions = {eng::AnimatorCondition::is_true("Exit")}});
  c->add_transition({.from = "out", .to = "gone", .has_exit_time = true});
  return c;
}

}  // namespace

bool demo_running() { return eng::prefs().get_int(pref_keys::racedemo) == 0; }

std::shared_ptr<const eng::AnimatorController> hint_popup_moves() {
  // One controller serves every plain pop-up; the overload with a hold builds a new one for each
  // call, because its event can differ.
  static const auto plain = popup_controller(0, "", nullptr);
  return plain;
}

std::shared_ptr<const eng::AnimatorController> hint_popup_moves(float hold, std::string_view type,
                                                                const eng::Operation* hold_event) {
  return popup_controller(hold, type, hold_event);
}

std::shared_ptr<const eng::AnimatorController> press_me_pulse() {
  static const auto pulse = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    // Scale starts and ends at 1, with 1.12 halfway at 0.45 s, so the loop repeats without a jump.
    c->add_state(
        {.name = "pulse",
         .length = 0.9f,
         .loop = true,
         .tracks = {
             track("scale", {{0, eng::Vec3::one()}, {0.45f, eng::Vec3{1.12f, 1.12f, 1}}, {0.9f, eng::Vec3::one()}})}});
    return c;
  }();
  return pulse;
}

void tutorialdemo::register_operations(eng::OperationTable& ops) {
  ops.add("turniton", &tutorialdemo::turniton);
  ops.add("offbuttons", &tutorialdemo::offbuttons);
  ops.add("turnon", &tutorialdemo::turnon);
  ops.add("turnoff", &tutorialdemo::turnoff);
  ops.add("raceanimon", &tutorialdemo::raceanimon);
  ops.add("raceanimoff", &tutorialdemo::raceanimoff);
  ops.add("TurnAnimoff", &tutorialdemo::TurnAnimoff);
  ops.add("setfinish", &tutorialdemo::setfinish);
  ops.add("nextanim", &tutorialdemo::nextanim);
  ops.add("resume_audio", &tutorialdemo::resume_audio);
  ops.add("load_menu", &tutorialdemo::load_menu);
  ops.add("exit_popup", &tutorialdemo::exit_popup);
  ops.add("reached_hint", &tutorialdemo::reached_hint);
  ops.add("back_to_road", &tutorialdemo::back_to_road);
}

void tutorialdemo::start() {
  instance = eng::Ref<tutorialdemo>(*this);
  if (!demo_running()) return;
  for (const Obj* o : {&race, &breaks, &steer, &gearparent}) set_shown(*o, false);
  set_shown(gear, true);
  set_shown(parentpanel, true);
  // The delay gives the lever's start() time to run first: that publishes its instance, without
  // which `canexcel` could not be cleared, and shows pedals of its own while `canexcel` is still
  // set.
  invoke(&tutorialdemo::offbuttons, kOffButtonsDelay);
}

void tutorialdemo::on_destroy() {
  if (instance.get() == this) instance.reset();
}

void tutorialdemo::offbuttons() {
  for (const Obj* o : {&race, &breaks, &steering, &handbrake}) set_shown(*o, false);
  if (sliderlogic* lever = sliderlogic::instance.get()) lever->canexcel = false;
}

void tutorialdemo::turniton() {
  if (!demo_running()) return;
  set_shown(race, true);
  if (eng::Animator* a = raceanim.get()) a->set_enabled(true);
}

void tutorialdemo::turnon(Obj object) {
  if (demo_running()) set_shown(object, true);
}

void tutorialdemo::turnoff(Obj object) {
  if (demo_running()) set_shown(object, false);
}

void tutorialdemo::raceanimon(Obj object) {
  if (!demo_running()) return;
  if (eng::Animator* a = object ? object->get<eng::Animator>() : nullptr) a->set_enabled(true);
}

void tutorialdemo::raceanimoff(Obj object) {
  if (!demo_running()) return;
  if (eng::Animator* a = object ? object->get<eng::Animator>() : nullptr) a->set_enabled(false);
}

void tutorialdemo::TurnAnimoff() { exit_popup(kWelcomePopUp); }

void tutorialdemo::exit_popup(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= popUps.size()) return;
  if (eng::Animator* a = popUps[static_cast<std::size_t>(i)].get()) a->set_bool("Exit", true);
}

void tutorialdemo::setfinish() {
  if (!demo_running()) return;
  // From here demo_running() is false, so a second call does nothing, and the panels below are set
  // directly because turnon() and turnoff() would now refuse.
  eng::prefs().set_int(pref_keys::racedemo, 1);
  for (const Obj* o : {&steeringobj1, &steeringobj2, &steerPanel}) set_shown(*o, false);
  set_shown(result, true);
}

void tutorialdemo::nextanim(Obj object) {
  // Works whatever racedemo holds, unlike turnon().
  set_shown(object, true);
  set_shown(parentpanel, false);
}

void tutorialdemo::resume_audio() {
  // The pause flag is global and would outlast this scene, so load_menu() clears it before
  // loading.
  eng::AudioListener::pause = false;
  if (AdsManager* ads = AdsManager::Instance()) ads->ispause = false;
}

void tutorialdemo::load_menu() {
  resume_audio();
  world().time().time_scale = 1;  // left from the pause, which holds the clock
  load_scene(world(), BuildIndex::main_menu);
}

void tutorialdemo::reached_hint(int place) {
  // A place with no entry in the list is ignored, and the maximum keeps progress from going back:
  // after 2, a report of 1 leaves 2.
  if (place >= 0 && static_cast<std::size_t>(place) < hint_places.size())
    hint_reached_ = std::max(hint_reached_, place);
}

void tutorialdemo::back_to_road() {
  eng::CarController* car = eng::PlayerCarRegistry::current();
  eng::Rigidbody* body = car ? car->body() : nullptr;
  const auto at = static_cast<std::size_t>(hint_reached_);
  // An empty list is caught here: the starting index 0 is not below size 0, so the car stays put.
  eng::GameObject* place = at < hint_places.size() ? hint_places[at].get() : nullptr;
  if (!body || !place) return;
  body->teleport(place->transform().position(), place->transform().rotation());
  // Without this the car would keep the speed of its slide or fall at the new place.
  body->set_velocity({});
  body->set_angular_velocity({});
}

}  // namespace game
