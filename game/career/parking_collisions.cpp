/*
 * Turns contacts of the player's car into the end of a level. Both components reach the level
 * through GameController::gamecontrol and end it in two halves: the first freezes the car, sets
 * GameFinished and schedules a named operation; the second, failpanel or enableme, hides the
 * level, sets loose or win and lets check_game_status open the panel. GameFinished is shared, so a
 * failed level can no longer be won by rolling into the bay. Each component's own adscontrol keeps
 * its ending from starting twice.
 */
#include "game/career/parking_collisions.h"

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "game/career/hazards.h"
#include "game/career/parking_game_controller.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"

namespace game {
namespace {

void collect_renderers(eng::GameObject& o, std::vector<eng::MeshRenderer*>& out) {
  if (auto* r = o.get<eng::MeshRenderer>()) out.push_back(r);
  for (eng::GameObject* c : o.children()) collect_renderers(*c, out);
}

// The result canvas takes over: its animation stops and it shows fully.
void settle_result_canvas(GameController& gc) {
  if (!gc.cangroup) return;
  // A running animation could write the canvas's alpha again, so it is disabled before alpha is
  // set.
  if (auto* anim = gc.cangroup->game_object().get<eng::Animator>()) anim->set_enabled(false);
  gc.cangroup->alpha = 1;
}

void hand_sound_to_interface(GameController& gc) {
  if (gc.uiListener) gc.uiListener->set_enabled(true);
  if (gc.camListener) gc.camListener->set_enabled(false);
}

}  // namespace

bool collisions_counted_in(int build_index) { return is_parking_scene(build_index); }

bool is_player_root(const eng::Ref<eng::GameObject>& root) { return root && root->compare_tag("Player"); }

void freeze_car(eng::GameObject& car) {
  if (auto* body = car.get<eng::Rigidbody>()) body->set_kinematic(true);
  if (auto* controller = car.get<eng::CarController>()) controller->can_control = false;
}

// --- collision counter ----------------------------------------------------

void Collision_Check::register_operations(eng::OperationTable& ops) {
  // These strings are the ones given to invoke below; if the two stop matching, the failure panel
  // never opens or the counter stays closed after the first hit.
  ops.add("failpanel", &Collision_Check::failpanel);
  ops.add("setcollision", &Collision_Check::setcollision);
}

void Collision_Check::on_enable() {
  // Destroys only this component; the car that carries it stays.
  if (!collisions_counted_in(world().active_scene_build_index())) world().destroy(*this);
}

void Collision_Check::start() {
  adscontrol = true;
  cancollide = true;
}

void Collision_Check::on_collision_enter(const eng::Contact& contact) {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc || !cancollide || !contact.other_object) return;
  const eng::GameObject& other = *contact.other_object;
  const eng::GameObject* root = contact.other_root.get();
  // The root is tested as well as the object hit, because an untagged part may belong to a tagged
  // whole. The root can be null, hence the test on o.
  for (const eng::GameObject* o : {&other, root}) {
    if (o && (o->compare_tag("Player") || o->compare_tag("dontcollide"))) return;
  }
  // Counts 0, 1, 2, 3 and then stays at 3, which equals kFailingCollision.
  if (gc->countcollision <= 2) ++gc->countcollision;
  const eng::Vec3 at = other.transform().position();
  eng::log::info("parking: collision {} with {} at ({:.1f}, {:.1f})", gc->countcollision, other.path(), at.x, at.z);
  if (gc->countcollision >= kFailingCollision && adscontrol) fail(*gc);
  if (gc->hitsound) gc->hitsound->play();
  if (gc->counter) gc->counter->text = collision_counter_text(gc->countcollision);
  // Only fills the failure panel's reward labels with zeros, so it can run on each counted hit,
  // long before that panel shows.
  gc->loosestats(0);
  tocollide = contact.other_root ? contact.other_root : contact.other_object;
  start_routine(flash(tocollide));
  // Later contacts return at the top until setcollision reopens the counter; without this, one
  // scrape along a wall could use up all three collisions.
  cancollide = false;
  invoke("setcollision", kCollisionGap);
}

// First half of a failure. GameFinished stops the level clock, blocks pausing and makes the finish
// trigger ignore the car during the wait for failpanel.
void Collision_Check::fail(GameController& gc) {
  freeze_car(game_object());
  playhurdlessound::levelend = true;
  if (gc.ambiencesound) gc.ambiencesound->stop();
  adscontrol = false;
  eng::PrefStore& p = eng::prefs();
  p.set_int(pref_keys::fuel_points, p.get_int(pref_keys::fuel_points) - kCollisionFuelCost);
  gc.GameFinished = true;
  if (gc.gamefinish) gc.gamefinish->play();
  set_shown(gc.gameplaypanel, false);
  invoke("failpanel", kFailPanelDelay);
}

void Collision_Check::setcollision() { cancollide = true; }

// Takes the reference by value, so a flash keeps its own object when a later hit changes
// tocollide. Passes 1, 3 and 5 paint red, passes 2, 4 and 6 restore; the last pass restores
// without waiting.
eng::Routine Collision_Check::flash(eng::Ref<eng::GameObject> object) {
  GameController* gc = GameController::gamecontrol.get();
  if (!object || !gc || !gc->colliderred) co_return;
  std::vector<eng::MeshRenderer*> found;
  collect_renderers(*object, found);
  std::vector<std::pair<eng::Ref<eng::MeshRenderer>, std::vector<std::shared_ptr<eng::Material>>>> own;
  // Copies the shared pointers, which keeps the original materials alive while the renderer holds
  // red ones.
  for (eng::MeshRenderer* r : found) own.emplace_back(r, r->materials);
  const std::shared_ptr<eng::Material> red = gc->colliderred;
  for (int second = 0; second <= 6; ++second) {
    const bool warn = second % 2 == 1;
    for (auto& [renderer, materials] : own) {
      // The object may be destroyed during a wait, so each renderer is checked again on every
      // pass.
      if (!renderer) continue;
      if (warn) {
        // One red entry per original slot, so the renderer's material count does not change.
        renderer->materials.assign(materials.size(), red);
      } else {
        renderer->materials = materials;
      }
    }
    if (second < 6) co_await eng::wait_seconds(1);
  }
}

void Collision_Check::failpanel() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  hand_sound_to_interface(*gc);
  set_shown(gc->player, false);
  set_shown(gc->scene, false);
  set_shown(gc->levels, false);
  if (gc->gamefinish) gc->gamefinish->stop();
  settle_result_canvas(*gc);
  // check_game_status reads loose, so it has to be set before the call.
  gc->loose = true;
  gc->check_game_status();
  if (gc->counter) gc->counter->text = std::to_string(gc->countcollision);
  gc->starsearned = 0;
}

// --- finish trigger -------------------------------------------------------

void Finish_Script::register_operations(eng::OperationTable& ops) { ops.add("enableme", &Finish_Script::enableme); }

void Finish_Script::start() {
  adscontrol = true;
  GameController* gc = GameController::gamecontrol.get();
  if (gc && gc->win_panel) {
    // winsound already plays from the trigger on, so the panel's own source must not start when
    // the panel is shown.
    if (auto* sound = gc->win_panel->get<eng::AudioSource>()) sound->play_on_awake = false;
  }
}

void Finish_Script::on_trigger_enter(const eng::Contact& contact) {
  GameController* gc = GameController::gamecontrol.get();
  // The root test also rejects a contact without a root, which makes the dereference below valid.
  if (!gc || !adscontrol || !is_player_root(contact.other_root) || gc->GameFinished) return;
  set_shown(gc->pausegameplay, false);
  set_shown(gc->fade, true);
  eng::GameObject& car = *contact.other_root;
  if (gc->endanim) gc->endanim->transform().set_position(car.transform().position());
  freeze_car(car);
  playhurdlessound::levelend = true;
  if (gc->ambiencesound) gc->ambiencesound->stop();
  if (gc->winsound) gc->winsound->play();
  adscontrol = false;
  gc->GameFinished = true;
  set_shown(gc->gameplaypanel, false);
  gc->car_sound_off();
  invoke("enableme", kWinPanelDelay);
}

void Finish_Script::enableme() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  if (gc->winsound) {
    gc->winsound->loop = true;
    gc->winsound->volume = 0.2f;
    // Starts the sound again only if its first run has ended in the meantime; otherwise it carries
    // on, now quieter and looping.
    if (!gc->winsound->is_playing()) gc->winsound->play();
  }
  hand_sound_to_interface(*gc);
  set_shown(gc->scene, false);
  set_shown(gc->levels, false);
  set_shown(gc->player, false);
  // This record depends on collisions alone: one collision gives 3 - 1 = 2. winstats works out its
  // own star count, which also takes the time and the objectives into account.
  gc->starsearned = star_record(gc->countcollision);
  eng::prefs().set_int(pref_keys::levelstar_n(SessionState::level_num), gc->starsearned);
  gc->winstats(0);
  settle_result_canvas(*gc);
  gc->win = true;
  gc->check_game_status();
}

}  // namespace game
