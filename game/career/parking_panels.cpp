/*
 * Puts the parking level's figures on screen and steps its result panels through their reveal.
 * Objective labels and ticks read the shared game controller once, at start, so its objectives and
 * counts must be set by then, while the clock reads it on every update. Panels that open call back
 * into the controller to begin their figures. The reveal steps are looked up by their registered
 * name, so a renamed string must also change wherever it is called. The steering handle at the end
 * keeps a running angle while held and passes it to the wheel on its own object.
 */
#include "game/career/parking_panels.h"

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/career/parking_game_controller.h"
#include "game/career/parking_rules.h"
#include "game/profile/session_state.h"

namespace game {
namespace {

constexpr float kXpTickVolume = 0.2f;
constexpr int kMaxStars = 3;

}  // namespace

void sethit::start() {
  GameController* gc = GameController::gamecontrol.get();
  auto* label = game_object().get<eng::Text>();
  if (!gc || !label) return;
  label->text = std::to_string(seconds ? gc->timeobj : gc->colobj);
}

void SetTime::on_enable() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  if (isloose) {
    gc->loosestatstime(gc->countcollision, gc->gametime);
  } else {
    gc->winstatstime(gc->countcollision, gc->gametime);
  }
}

void PauseEndEvents::on_enable() {
  if (GameController* gc = GameController::gamecontrol.get()) gc->pausestats();
}

void TickLogic::start() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  // Meeting an objective exactly keeps the tick: with a limit of 1, one collision passes and two
  // hide it. This matches the <= tests in stars_awarded, so ticks and stars must change together.
  if (collisionTick && gc->countcollision > gc->colobj) game_object().set_active(false);
  if (GameTime && gc->gametime > static_cast<float>(gc->timeobj)) game_object().set_active(false);
}

void Timer::update() {
  GameController* gc = GameController::gamecontrol.get();
  if (gc && TimeText) TimeText->text = SecondsToTime(gc->gametime);
}

void Level_Text::start() {
  if (levelText) levelText->text = level_label(SessionState::level_num);
}

void StarsLogic::register_operations(eng::OperationTable& ops) {
  ops.add("StartAnimationPlay", &StarsLogic::StartAnimationPlay);
}

void StarsLogic::StartAnimationPlay() {
  // A link numbered 2 still reveals its NextStar, since 2 + 1 does not exceed 3. Link 3 only marks
  // itself last and returns, with no reveal and no sound.
  if (tocoolide == kMaxStars) last = true;
  if (tocoolide + 1 > kMaxStars) return;
  set_shown(NextStar, true);
  if (mysound) mysound->play();
}

void StatsLogic::register_operations(eng::OperationTable& ops) {
  ops.add("ShowFlare", &StatsLogic::ShowFlare);
  ops.add("ShowNext", &StatsLogic::ShowNext);
}
void StatsLogic::ShowFlare() { set_shown(Flare, true); }
void StatsLogic::ShowNext() { set_shown(Next, true); }

void FlareFunctionality::register_operations(eng::OperationTable& ops) {
  ops.add("titleOn", &FlareFunctionality::titleOn);
  ops.add("valuesOn", &FlareFunctionality::valuesOn);
  ops.add("imageOn", &FlareFunctionality::imageOn);
  ops.add("nextOn", &FlareFunctionality::nextOn);
}
void FlareFunctionality::titleOn() { set_shown(title, true); }
void FlareFunctionality::valuesOn() { set_shown(values, true); }
void FlareFunctionality::imageOn() {
  set_shown(image, true);
  set_shown(next, true);
}
void FlareFunctionality::nextOn() {
  set_shown(nextpanel, true);
  game_object().set_active(false);
}

void onnext::register_operations(eng::OperationTable& ops) {
  ops.add("TickShow", &onnext::TickShow);
  ops.add("ObjShow", &onnext::ObjShow);
}
void onnext::TickShow() {
  if (pause) set_shown(tick, true);
}
void onnext::ObjShow() { set_shown(obj, true); }

void xpsound::start() {
  if (xpsounds) xpsounds->play();
  // Taking the current fill as the baseline keeps a bar that starts part full from counting as
  // movement on the first update.
  if (myimage) thisvalue = myimage->fill_amount();
}

void xpsound::update() {
  if (!xpsounds || !myimage) return;
  const float now = myimage->fill_amount();
  // The source is started once and then only its volume changes, so the sound comes and goes with
  // the bar without restarting.
  xpsounds->volume = now != thisvalue ? kXpTickVolume : 0;
  thisvalue = now;
}

}  // namespace game

namespace game {

eng::SteeringWheelControl* WheelDrag::wheel() const { return game_object().get<eng::SteeringWheelControl>(); }

void WheelDrag::on_pointer_down(const eng::PointerEvent&) {
  held_ = true;
  // Starting from the wheel's present angle lets a grab continue from there, even while it is
  // still returning, instead of jumping.
  if (auto* w = wheel()) angle_ = w->angle();
}

void WheelDrag::on_drag(const eng::PointerEvent& e) {
  auto* w = wheel();
  if (!held_ || !w) return;
  // Ten pixels to the right at 2.2 degrees each add 22 degrees. The stored sum itself is clamped,
  // so travel beyond the lock is dropped and dragging back turns the wheel at once.
  angle_ = std::clamp(angle_ + e.delta.x * degrees_per_pixel, -w->max_angle, w->max_angle);
  w->grab(angle_);
}

void WheelDrag::on_pointer_up(const eng::PointerEvent&) {
  held_ = false;
  if (auto* w = wheel()) w->release();
}

void WheelDrag::on_disable() {
  // A handle hidden in mid-drag may get no pointer-up, so the wheel is released here rather than
  // left held at its last angle.
  if (held_) on_pointer_up({});
}

// The wheel's picture turns with it.
void WheelDrag::late_update() {
  if (auto* w = wheel()) transform().set_local_euler_angles({0, 0, -w->angle()});
}

}  // namespace game
