/*
 * Detects the finish at the lap gate, rolls the cinematic camera with driving buttons held down,
 * and handles the result after a delay. on_trigger_enter decides the race once and schedules
 * setwon, which either hides the controls or reports the winner to the race controller. Both
 * methods read the session's mode flags to choose their path, so the flags have to stay the same
 * during the delay.
 */
#include "game/online/finish_cinematic.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/lap_gate.h"
#include "game/online/online_seat.h"
#include "game/profile/session_state.h"

namespace game {

namespace {

// Nothing here releases the button again, so the press lasts beyond this call.
void hold(const eng::Ref<eng::DriveButton>& b) {
  if (eng::DriveButton* button = b.get()) button->press(true);
}

bool against_computer() { return SessionState::isaimode || SessionState::isofflinemode; }

}  // namespace

void finishCinematic::register_operations(eng::OperationTable& ops) {
  ops.add("setwon", &finishCinematic::setwon);
  ops.add("setfinishoff", &finishCinematic::setfinishoff);
}

void finishCinematic::awake() {
  instance = eng::Ref<finishCinematic>(*this);
  find_buttons();
}

void finishCinematic::on_destroy() {
  // Another component may have taken the slot in its own awake; only the current holder may empty
  // it.
  if (instance.get() == this) instance.reset();
}

// Fills only references that are still empty, so a button already assigned is kept and otherwise
// the first one found of its kind is used.
void finishCinematic::find_buttons() {
  for (eng::DriveButton* b : world().find_all<eng::DriveButton>(true)) {
    if (b->kind == eng::DriveButtonKind::handbrake && !Handbrake) Handbrake = eng::Ref<eng::DriveButton>(*b);
    if (b->kind == eng::DriveButtonKind::left && !Left) Left = eng::Ref<eng::DriveButton>(*b);
    if (b->kind == eng::DriveButtonKind::right && !right) right = eng::Ref<eng::DriveButton>(*b);
  }
}

void finishCinematic::roll_cameras() {
  eng::set_active(CinematicCamera, true);
  eng::set_active(gameplaycamera, false);
}

void finishCinematic::on_trigger_enter(const eng::Contact& c) {
  if (decided_ || !enabled() || !finishes_lap(c, game_object(), halfway.get())) return;
  if (against_computer()) {
    // Against the computer only the player's car decides the race; another car crossing the gate
    // leaves it open.
    if (!c.other_root || c.other_root->tag() != kPlayerTag) return;
    decided_ = true;
    roll_cameras();
    hold(Handbrake);
    hold(right);
    winner = 0;
    invoke(&finishCinematic::setwon, kComputerRaceDelay);
    return;
  }
  if (!c.other_object || c.other_object->tag() != OnlineSeat::car_tag()) return;
  decided_ = true;
  roll_cameras();
  hold(Handbrake);
  // An odd count steers left and an even one right; the increment flips the side for the next use.
  hold(count % 2 == 1 ? Left : right);
  ++count;
  winner = OnlineSeat::identify_number;
  invoke(&finishCinematic::setwon, kOnlineDelay);
}

void finishCinematic::setwon() {
  if (against_computer()) {
    if (eng::CanvasGroup* group = canvasgroup.get()) group->set_alpha(0);
    eng::set_active(controlbuttons, false);
    return;
  }
  eng::Component* controller = race_controller.get();
  if (!controller) {
    eng::log::warning("finishCinematic: no race controller to report the finish to");
    return;
  }
  // The winner waits in a field because the delayed call carries no arguments. It is reported
  // before the finish is switched off.
  eng::Operations::call(*controller, kWonOperation, winner);
  eng::set_active(cinematic, false);
  eng::Operations::call(*controller, kFinishOffOperation);
}

void finishCinematic::setfinishoff() { set_enabled(false); }

}  // namespace game
