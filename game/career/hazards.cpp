/*
 * Small scene components driven by triggers, named operations and per-frame updates. Hazard sounds
 * and the start marker reach the level's shared objects through GameController::gamecontrol and do
 * nothing while it is empty. The other components work on references of their own, testing each
 * for null before use. Methods entered in an operation table are called by their text name, so
 * renaming one means changing its table entry and whatever uses that name.
 */
#include "game/career/hazards.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/render_settings.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/career/parking_collisions.h"
#include "game/career/parking_game_controller.h"
#include "game/session/build_index.h"
#include "platform/network.h"

namespace game {
namespace {

constexpr float kSoundFollowSeconds = 5;
// Degrees per physics step, not per second: at 50 steps a second this would be 250 degrees a
// second.
constexpr float kThrowSpinDegrees = 5;
constexpr float kSlowMotion = 0.5f;
constexpr float kSpinnerTorque = 200;
constexpr float kSpinnerQuiet = 15;

}  // namespace

// --- hazard sounds --------------------------------------------------------

void playhurdlessound::register_operations(eng::OperationTable& ops) {
  ops.add("playit", &playhurdlessound::playit);
  ops.add("opensoundfunc", &playhurdlessound::opensoundfunc);
  ops.add("closesoundfunc", &playhurdlessound::closesoundfunc);
  ops.add("stopsound", &playhurdlessound::stopsound);
}

// The list is built again on each call from the flags and the controller's current sources, so the
// raw pointers are used at once and not kept. Either side of a pair can be null, which is why
// callers test both. Without a controller the list is empty.
std::vector<playhurdlessound::Pair> playhurdlessound::kinds() const {
  std::vector<Pair> out;
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return out;
  if (half) out.push_back({gc->carhalfu.get(), gc->carhalfd.get()});
  if (spikes) out.push_back({gc->carspikeu.get(), gc->carspiked.get()});
  if (lift) out.push_back({gc->carlifteru.get(), gc->carlifterd.get()});
  if (hydra) out.push_back({gc->carhydrau.get(), gc->carhydrad.get()});
  if (barrier) out.push_back({gc->carbarrieru.get(), gc->carbarrierd.get()});
  return out;
}

// Hazards of one kind share the same audio sources, so these sound from wherever they were last
// put; moving them here makes the sound come from this hazard.
void playhurdlessound::move_sounds_here() {
  const eng::Vec3 here = transform().position();
  for (const Pair& p : kinds()) {
    for (eng::AudioSource* s : {p.up, p.down}) {
      if (s) s->transform().set_position(here);
    }
  }
}

void playhurdlessound::opensoundfunc() {
  changeposition = true;
  timer = kSoundFollowSeconds;
  // A repeated call still asks update() to move the sources once more, but does not start the
  // sounds again.
  if (played) return;
  move_sounds_here();
  for (const Pair& p : kinds()) {
    if (p.up) p.up->play();
    if (p.down) p.down->stop();
  }
  played = true;
}

void playhurdlessound::closesoundfunc() {
  if (played) return;
  for (const Pair& p : kinds()) {
    if (p.down) p.down->play();
    if (p.up) p.up->stop();
  }
  played = true;
}

void playhurdlessound::update() {
  if (changeposition && timer > 0) {
    move_sounds_here();
    changeposition = false;
    timer -= world().time().delta_time;
  }
  // The flag is shared by all instances. The first one to see it clears it and silences
  // everything, which is enough because stopsound() covers all ten sources and not just this
  // hazard's kinds.
  if (levelend) {
    levelend = false;
    stopsound();
  }
}

void playhurdlessound::stopsound() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  for (const auto& s : {gc->carbarrierd, gc->carbarrieru, gc->carlifterd, gc->carlifteru, gc->carhydrad, gc->carhydrau,
                        gc->carspiked, gc->carspikeu, gc->carhalfu, gc->carhalfd}) {
    // The sources are muted, not stopped, so one that is playing runs on silently.
    if (s) s->volume = 0;
  }
}

// --- hazard trigger -------------------------------------------------------

void trigger_animation::on_trigger_enter(const eng::Contact& contact) {
  if (!is_player_root(contact.other_root)) return;
  if (animator) animator->set_enabled(true);
  if (psl) psl->opensoundfunc();
}

// --- thrown objects -------------------------------------------------------

void HurdleThrow::on_trigger_enter(const eng::Contact& contact) {
  // The trigger lies on the ground and the crates beside it: only the car throws.
  if (!is_player_root(contact.other_root)) return;
  // Empty entries are skipped, and since the slow motion is set inside the loop, a list with no
  // live object leaves the time scale alone. rbs is overwritten on each pass and ends as the last
  // live object, the one fixed_update() spins.
  for (const auto& h : hurdles) {
    if (!h) continue;
    if (timeslow) world().time().time_scale = kSlowMotion;
    if (auto* body = h->get<eng::Rigidbody>()) {
      // A kinematic body does not react to forces, so this has to come before the impulse.
      body->set_kinematic(false);
      body->add_force(h->transform().forward() * force, eng::ForceMode::impulse);
    }
    rbs = h;
    isrotate = true;
  }
}

void HurdleThrow::fixed_update() {
  if (!isrotate || !rbs) return;
  rbs->transform().rotate({kThrowSpinDegrees, 0, 0});
}

void HurdleThrow::on_trigger_exit(const eng::Contact& contact) {
  if (!is_player_root(contact.other_root)) return;
  isrotate = false;
  if (rbs) {
    if (auto* body = rbs->get<eng::Rigidbody>()) body->set_kinematic(false);
  }
  // Normal speed is set without looking at timeslow, so another time scale in force at that moment
  // is replaced too.
  world().time().time_scale = 1;
}

// --- lifting platform -----------------------------------------------------

void sidelifter::register_operations(eng::OperationTable& ops) {
  ops.add("attachchild", &sidelifter::attachchild);
  ops.add("deattachchild", &sidelifter::deattachchild);
}

void sidelifter::start() {
  // With no car registered yet, child keeps the value it had; if that is empty, both operations
  // below do nothing.
  if (eng::CarController* car = eng::PlayerCarRegistry::current()) child = &car->game_object();
}

void sidelifter::attachchild() {
  if (!child) return;
  if (auto* body = child->get<eng::Rigidbody>()) {
    // Frozen on every axis, the body is not moved by physics while the car hangs under the
    // platform.
    body->set_constraints(eng::constraints::freeze_all);
  }
  child->set_parent(&game_object(), true);
}

void sidelifter::deattachchild() {
  if (!child) return;
  if (auto* body = child->get<eng::Rigidbody>()) {
    body->set_kinematic(false);
    // Clears all constraints; those the car had before attachchild() are not remembered.
    body->set_constraints(eng::constraints::none);
  }
  child->set_parent(nullptr, true);
}

// --- helicopter -----------------------------------------------------------

void Helicode::start() { start_routine(land_after_delay()); }

eng::Routine Helicode::land_after_delay() {
  co_await eng::wait_seconds(static_cast<float>(i));
  // Park is the only link to update(), which holds the helicopter still until it is set.
  Park = true;
}

void Helicode::update() {
  if (!Park || !position) return;
  const eng::Vec3 from = transform().position();
  // Each frame covers a share of the remaining distance equal to the frame time: 2% at 0.02 s, so
  // after a second about 36% is left and the approach keeps slowing. The upper bound of 1 stops a
  // very long frame from overshooting the target.
  const float k = std::clamp(world().time().delta_time, 0.0f, 1.0f);
  transform().set_position(from + (position->transform().position() - from) * k);
}

// --- start marker ---------------------------------------------------------

void animationpos::start() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  const auto i = static_cast<std::size_t>(GameController::levelno);
  // levelno is used directly as a 0-based index. When it is out of range or its entry is empty,
  // the marker stays where the scene put it.
  if (GameController::levelno < 0 || i >= gc->level_pos.size() || !gc->level_pos[i]) return;
  const eng::Transform& at = gc->level_pos[i]->transform();
  transform().set_position_and_rotation(at.position(), at.rotation());
}

// --- car lights -----------------------------------------------------------

void Lights::register_operations(eng::OperationTable& ops) { ops.add("check_sky", &Lights::check_sky); }

void Lights::start() {
  const auto& kids = game_object().children();
  if (kids.size() < 2) return;
  const auto scene = build_index_of(world().active_scene_build_index());
  if (scene == BuildIndex::online_race || scene == BuildIndex::ai_race) {
    kids[0]->set_active(true);
    kids[1]->set_active(true);
    // The sky is read a quarter of a second later, so a skybox set in the meantime still counts.
    invoke(&Lights::check_sky, 0.25f);
  } else if (scene == BuildIndex::online_lobby || scene == BuildIndex::ai_result) {
    kids[0]->set_active(false);
    kids[1]->set_active(true);
  }
}

void Lights::check_sky() {
  const auto& kids = game_object().children();
  if (kids.empty()) return;
  auto* beam = kids[0]->get<eng::Projector>();
  if (!beam) return;
  const auto& sky = eng::RenderSettings::skybox;
  const bool night = sky && (sky->name == "3" || sky->name == "4");
  // Without a skybox it counts as day, and an angle of 0 closes the beam while the projector's
  // object stays active.
  beam->spot_angle = night ? kNightBeam : 0;
}

void lightset::register_operations(eng::OperationTable& ops) {
  ops.add("setoff", &lightset::setoff);
  ops.add("seton", &lightset::seton);
}

void lightset::setoff() {
  for (const auto& r : ms) {
    // Every material slot gets the same material, so a renderer with three slots gets three
    // entries; one with none gets a single entry.
    if (r) r->materials.assign(std::max<std::size_t>(1, r->materials.size()), off);
  }
}

void lightset::seton() {
  if (!ms.empty() && ms[0]) ms[0]->materials.assign(std::max<std::size_t>(1, ms[0]->materials.size()), on);
  if (ms.size() > 1 && ms[1]) ms[1]->materials.assign(std::max<std::size_t>(1, ms[1]->materials.size()), on1);
}

// --- spinning wheel -------------------------------------------------------

void spinnerSpeedSound::register_operations(eng::OperationTable& ops) {
  ops.add("ButtonClick", &spinnerSpeedSound::ButtonClick);
}

// The range is reached at 120 and 400: 15 and 100 both give 0.6, 300 gives 1.5 and 500 gives 2.
float spinnerSpeedSound::pitch_for(float w) { return std::clamp(w / 200.0f, 0.6f, 2.0f); }

void spinnerSpeedSound::ButtonClick() {
  if (WheelRB2) WheelRB2->add_torque(kSpinnerTorque);
  if (WheelAudioSource) WheelAudioSource->set_enabled(true);
}

void spinnerSpeedSound::update() {
  if (!WheelRB2 || !WheelAudioSource) return;
  const float w = WheelRB2->angular_velocity;
  // The test runs each frame, so the sound stops as the wheel slows below 15 and returns by itself
  // when it speeds up.
  if (w < kSpinnerQuiet) {
    WheelAudioSource->set_enabled(false);
    return;
  }
  WheelAudioSource->set_enabled(true);
  WheelAudioSource->pitch = pitch_for(w);
}

// --- small switches -------------------------------------------------------

void turnoff::update() {
  // Nothing here turns the object on again if the network is lost later.
  if (platform::network_reachable()) game_object().set_active(false);
}

void Disableme::register_operations(eng::OperationTable& ops) { ops.add("disactiveme", &Disableme::disactiveme); }
void Disableme::disactiveme() { game_object().set_active(false); }

void DisbaleObjects::on_disable() {
  // Switching this component off takes the listed objects with it; enabling it again does not
  // bring them back.
  for (const auto& o : objsCollection) {
    if (o) o->set_active(false);
  }
}

}  // namespace game
