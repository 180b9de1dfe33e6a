/*
 * Measures how much of the route is left and switches the canvases, bars and cameras of the finish
 * cinematic. A checkpoint trigger stores its number in the measuring component, whose update sums
 * the remaining legs from that number; the text component finds it through the shared instance
 * slot and prints the share done. Measuring must begin before updates count, since the total is
 * taken then. The cinematic's steps only toggle objects, so they rely on being called in order:
 * start, camera, closing bars, end.
 */
#include "game/career/parking_progress.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/career/parking_collisions.h"
#include "game/career/parking_game_controller.h"

namespace game {
namespace {

constexpr float kMeasureDelay = 2;  // the car is in place by then

}  // namespace

// --- route progress -------------------------------------------------------

void Distance_Calculate::register_operations(eng::OperationTable& ops) {
  ops.add("begin_measuring", &Distance_Calculate::begin_measuring);
}

void Distance_Calculate::start() {
  instance = this;
  invoke(&Distance_Calculate::begin_measuring, kMeasureDelay);
}

void Distance_Calculate::on_destroy() {
  // A newer instance may already hold the slot, so it is emptied only by its current owner.
  if (instance.get() == this) instance.reset();
}

// The running sum is cleared first because discover adds to it. The total is still zero during
// this first pass, so the percentage stays 0 until the next update.
void Distance_Calculate::begin_measuring() {
  if (eng::CarController* car = eng::PlayerCarRegistry::current()) player = &car->game_object();
  distancecovered = 0;
  totaldistance = discover(0);
  startcalculating = true;
}

bool Distance_Calculate::passed(int checkpoint) const {
  const auto i = static_cast<std::size_t>(checkpoint);
  return checkpoint >= 0 && i < Dis_Parameter.size() && Dis_Parameter[i] && Dis_Parameter[i]->ischecked;
}

// Sums the legs from point k to the last one, starting a leg at the car instead of its point once
// that checkpoint is passed. With points at 0, 10 and 30 m, checkpoint 0 passed and the car at 4
// m, 6 + 20 = 26 m remain of 30, so the percentage is about 0.13. A missing point drops both legs
// touching it.
float Distance_Calculate::discover(int k) {
  for (int j = std::max(0, k); j + 2 <= static_cast<int>(points.size()); ++j) {
    const auto& next = points[static_cast<std::size_t>(j + 1)];
    const auto& here = points[static_cast<std::size_t>(j)];
    if (!next || !here) continue;
    const eng::Vec3 from = passed(j) && player ? player->transform().position() : here->transform().position();
    distancecovered += (next->transform().position() - from).length();
  }
  percentage = totaldistance > 0 ? 1 - distancecovered / totaldistance : 0;
  return distancecovered;
}

void Distance_Calculate::update() {
  if (!startcalculating) return;
  distancecovered = 0;
  discover(mynumber);
}

// Each checkpoint counts once, so driving back through one already checked does not change the
// last number. The tag is read from the root of the object that entered.
void Distance_Parameter::on_trigger_enter(const eng::Contact& contact) {
  if (ischecked || !contact.other_root || !contact.other_root->compare_tag(playertag)) return;
  if (disParam) disParam->mynumber = Distance_Number;
  ischecked = true;
}

std::string Progress::text_for(float percentage) {
  if (percentage < 0) return "0%";
  return std::to_string(std::lround(percentage * 100)) + "%";
}

void Progress::late_update() {
  Distance_Calculate* d = Distance_Calculate::instance.get();
  if (!d || !Txt) return;
  Txt->text = text_for(d->percentage);
}

// --- letterbox cinematic --------------------------------------------------

void endanim::register_operations(eng::OperationTable& ops) {
  ops.add("startit", &endanim::startit);
  ops.add("endfirst", &endanim::endfirst);
  ops.add("opencam", &endanim::opencam);
  ops.add("closebars", &endanim::closebars);
  ops.add("endanimation", &endanim::endanimation);
  ops.add("endit", &endanim::endit);
}

void endanim::start() {
  set_shown(maincanvas, false);
  set_shown(cameragameplay, false);
  animindex = eng::default_random().range_int(0, 3);
}

// An index beyond the list shows no opening animation, but the bars still appear.
void endanim::startit() {
  const auto i = static_cast<std::size_t>(animindex);
  if (i < startanim.size()) set_shown(startanim[i], true);
  set_shown(barscanvas, true);
  for (const auto& o : openbars) set_shown(o, true);
  set_shown(cameragameplay, false);
  set_shown(maincanvas, false);
}

void endanim::endfirst() { set_shown(first, false); }
void endanim::opencam() { set_shown(cameragameplay, true); }

void endanim::closebars() {
  set_shown(barscanvas, true);
  for (const auto& o : openbars) set_shown(o, false);
  for (const auto& o : closebar) set_shown(o, true);
}

void endanim::endanimation() {
  set_shown(barscanvas, false);
  set_shown(maincanvas, true);
}

// Fewer than two entries leaves everything as it was, as the pick is made between the first two.
void endanimscript::start() {
  if (animationsend.size() < 2) return;
  set_shown(animationsend[static_cast<std::size_t>(eng::default_random().range_int(0, 2))], true);
}

void ender::register_operations(eng::OperationTable& ops) {
  ops.add("shutmeoff", &ender::shutmeoff);
  ops.add("offme", &ender::offme);
}

void ender::shutmeoff() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  set_shown(gc->maincam, false);
  set_shown(gc->endanim, true);
}

// Switches off the parent, and with it this object; a root object is left alone.
void ender::offme() {
  if (eng::GameObject* parent = game_object().parent()) parent->set_active(false);
}

}  // namespace game
