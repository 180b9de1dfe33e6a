/*
 * Turns the position of a scroll bar into a gear for the player's car. A value change runs
 * colorchange(), which maps the value to a zone and hands it to enter(), the one place that
 * updates pedals, sounds, the car's freeze, labels and `counter`. The car itself is told only in
 * update(), which compares its selector with `counter` each frame. start() takes the same path
 * with by_player false, so the starting zone makes no sound and no tutorial step.
 */
#include "game/tutorial/sliderlogic.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/career/parking_game_controller.h"
#include "game/profile/pref_keys.h"
#include "game/tutorial/tutorialdemo.h"

namespace game {
namespace {

constexpr int kHorizontal = eng::constraints::freeze_position_x | eng::constraints::freeze_position_z;
const eng::Color kLit{60 / 255.0f, 220 / 255.0f, 110 / 255.0f, 1};
const eng::Color kUnlit = eng::Color::white();

// `none` would come out as 1 here, the same as drive, so enter() has to turn it away before
// asking.
constexpr int counter_of(sliderlogic::Zone zone) {
  return zone == sliderlogic::park ? 0 : zone == sliderlogic::reverse ? -1 : 1;
}

}  // namespace

void sliderlogic::register_operations(eng::OperationTable& ops) {
  ops.add("colorchange", &sliderlogic::colorchange);
  ops.add("turnme", &sliderlogic::turnme);
  ops.add("next_gear", &sliderlogic::next_gear);
}

sliderlogic::Zone sliderlogic::zone_of(float value) {
  if (value > kParkAbove) return park;
  if (value < kDriveBelow) return drive;
  if (value > kDriveBelow && value < kParkAbove) return reverse;
  return none;
}

void sliderlogic::start() {
  instance = eng::Ref<sliderlogic>(*this);
  soundbool = {true, true, true};
  if (const eng::Scrollbar* lever = sb.get()) enter(zone_of(lever->value()), false);
}

void sliderlogic::on_destroy() {
  // Another lever may have published itself since; its entry must survive this one's end.
  if (instance.get() == this) instance.reset();
}

void sliderlogic::update() {
  if (eng::Input::instance().key_pressed(kGearKey)) next_gear();
  // Checked each frame rather than on a shift, so a car that becomes current later also gets the
  // gear, at the next update.
  if (eng::CarController* car = eng::PlayerCarRegistry::current(); car && car->drive_selector != counter)
    car->set_drive_selector(counter);
}

void sliderlogic::colorchange() {
  if (const eng::Scrollbar* lever = sb.get()) enter(zone_of(lever->value()), true);
}

void sliderlogic::next_gear() {
  eng::Scrollbar* lever = sb.get();
  if (!lever || !lever->is_interactable()) return;
  const Zone now = zone_of(lever->value());
  // With the lever resting on a limit, such as 0.15, the zone is `none` and the key goes to drive.
  lever->set_value(now == drive ? kReverseValue : now == reverse ? kParkValue : kDriveValue);
}

void sliderlogic::enter(Zone zone, bool by_player) {
  if (zone == none) return;  // exactly on a limit
  show_controls(zone);
  // Not tied to `first`: start() may already have used up drive's flag, so lever_step() relies on
  // `turnit` to run once.
  if (zone == drive && by_player) lever_step();
  const bool first = soundbool[static_cast<std::size_t>(zone)];
  if (first) {
    // After this only the flag of the zone just entered is false. Going drive, reverse, drive
    // therefore counts as three first entries, while moving about in drive counts as one.
    soundbool = {true, true, true};
    soundbool[static_cast<std::size_t>(zone)] = false;
    if (by_player) shift_sound();
  }
  // Park holds the car wherever the lever enters it; reverse frees it each
  // time, drive on its first entry (a car is never frozen while in drive).
  if (zone == park) hold_car(true);
  if (zone == reverse || (zone == drive && first)) hold_car(false);
  colour_labels(zone);
  counter = counter_of(zone);
  zone_ = zone;
}

void sliderlogic::show_controls(Zone zone) {
  if (!canexcel) return;
  if (eng::GameObject* r = race.get()) r->set_active(zone != reverse);
  if (eng::GameObject* b = breaks.get()) b->set_active(zone == reverse);
}

void sliderlogic::colour_labels(Zone zone) {
  for (std::size_t i = 0; i < img.size(); ++i) {
    if (eng::Text* t = img[i].get()) t->color = static_cast<int>(i) == zone ? kLit : kUnlit;
  }
}

void sliderlogic::hold_car(bool frozen) {
  eng::CarController* car = eng::PlayerCarRegistry::current();
  eng::Rigidbody* body = car ? car->body() : nullptr;
  if (!body) return;
  // Only the x and z bits change, so other constraints on the body stay as they were.
  const int flags = frozen ? body->constraints() | kHorizontal : body->constraints() & ~kHorizontal;
  if (flags != body->constraints()) body->set_constraints(flags);
}

void sliderlogic::lever_step() {
  if (eng::prefs().get_int(pref_keys::racedemo) != 0 || !turnit) return;
  turnit = false;
  if (eng::GameObject* hint = imageslide.get()) hint->set_active(false);
  if (tutorialdemo* demo = tutorialdemo::instance.get()) demo->exit_popup(tutorialdemo::kGearPopUp);
  invoke(&sliderlogic::turnme, kTurnDelay);
}

void sliderlogic::turnme() {
  tutorialdemo* demo = tutorialdemo::instance.get();
  if (!demo) return;
  demo->turniton();
  set_shown(demo->racetext, true);
  set_shown(demo->geartext, false);
  set_shown(demo->RacePanel, true);
}

void sliderlogic::shift_sound() {
  if (!offline) return;
  ++sounds_played_;
  const GameController* gc = GameController::gamecontrol.get();
  if (eng::AudioSource* s = gc ? gc->gearsound.get() : nullptr) s->play();
}

}  // namespace game
