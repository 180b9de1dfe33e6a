/*
 * Turns contacts of the player's car into the end of a parking level. Counted hits raise
 * GameController::countcollision and flash the object hit, and the third leads through fail to
 * failpanel; entering the finish trigger leads to enableme. Both ends work in two steps: the first
 * freezes the car and sets GameFinished at once, the second runs by invoke after a delay, sets
 * loose or win and calls check_game_status, which opens the panel.
 */
#include "game/career/parking_collisions.h"

#include <algorithm>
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

// What shows the object hit: its own renderers and its children's; for a bare
// collider, the renderer of the nearest object above it that has one.
std::vector<eng::MeshRenderer*> renderers_of_hit(eng::GameObject& hit) {
  std::vector<eng::MeshRenderer*> out;
  collect_renderers(hit, out);
  // Climbs only while nothing has been found, so the nearest ancestor with a renderer ends the
  // search. Only that ancestor's own renderer is taken, not its other children's, which keeps
  // neighbouring objects out of the flash.
  for (eng::GameObject* up = hit.parent(); out.empty() && up; up = up->parent()) {
    if (auto* r = up->get<eng::MeshRenderer>()) out.push_back(r);
  }
  return out;
}

// The result canvas takes over: its animation stops and it shows fully.
void settle_result_canvas(GameController& gc) {
  if (!gc.cangroup) return;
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
  ops.add("failpanel", &Collision_Check::failpanel);
  ops.add("setcollision", &Collision_Check::setcollision);
}

void Collision_Check::on_enable() {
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
  // A tag on either the part touched or its root exempts the contact. The return comes before
  // cancollide is cleared, so brushing an exempt object does not start the two-second gap.
  for (const eng::GameObject* o : {&other, root}) {
    if (o && (o->compare_tag("Player") || o->compare_tag("dontcollide"))) return;
  }
  if (gc->countcollision <= 2) ++gc->countcollision;
  const eng::Vec3 at = other.transform().position();
  eng::log::info("parking: collision {} with {} at ({:.1f}, {:.1f})", gc->countcollision, other.path(), at.x, at.z);
  // adscontrol lets this run once; the count stays at 3 afterwards, so without it each later
  // counted contact would charge the fuel again.
  if (gc->countcollision >= kFailingCollision && adscontrol) fail(*gc);
  if (gc->hitsound) gc->hitsound->play();
  if (gc->counter) gc->counter->text = collision_counter_text(gc->countcollision);
  gc->loosestats(0);
  tocollide = contact.other_object;
  if (gc->colliderred) start_routine(flash(renderers_of_hit(*contact.other_object)));
  // Contacts are ignored from here until setcollision runs: a hit at 10.0 s blocks others until
  // 12.0 s, so a burst of contacts from one bump costs one collision.
  cancollide = false;
  invoke(&Collision_Check::setcollision, kCollisionGap);
}

void Collision_Check::fail(GameController& gc) {
  freeze_car(game_object());
  playhurdlessound::levelend = true;
  if (gc.ambiencesound) gc.ambiencesound->stop();
  adscontrol = false;
  eng::PrefStore& p = eng::prefs();
  p.set_int(pref_keys::fuel_points, p.get_int(pref_keys::fuel_points) - kCollisionFuelCost);
  // Stops the level clock and makes both pauseme and the finish trigger refuse during the delay
  // before the panel.
  gc.GameFinished = true;
  if (gc.gamefinish) gc.gamefinish->play();
  set_shown(gc.gameplaypanel, false);
  invoke(&Collision_Check::failpanel, kFailPanelDelay);
}

void Collision_Check::setcollision() { cancollide = true; }

// The raw pointers are used only by claim, before the first wait; after that the flash reaches
// renderers through the Refs in flashed_, since one may be destroyed meanwhile.
eng::Routine Collision_Check::flash(std::vector<eng::MeshRenderer*> renderers) {
  const int id = ++flashes_;
  claim(renderers, id);
  for (int second = 0; second < 6; ++second) {
    paint(id, second % 2 == 1);
    co_await eng::wait_seconds(1);
  }
  restore(id);
}

void Collision_Check::claim(const std::vector<eng::MeshRenderer*>& renderers, int id) {
  for (eng::MeshRenderer* r : renderers) {
    auto it = std::find_if(flashed_.begin(), flashed_.end(), [r](const Flashed& f) { return f.renderer.get() == r; });
    // If flash 2 hits a renderer that flash 1 is showing red, only the id changes from 1 to 2.
    // Reading the materials again here would save red as the object's own.
    if (it == flashed_.end()) {
      flashed_.push_back({eng::Ref<eng::MeshRenderer>(r), r->materials, id});
    } else {
      it->flash = id;
    }
  }
}

void Collision_Check::paint(int id, bool warn) {
  GameController* gc = GameController::gamecontrol.get();
  for (Flashed& f : flashed_) {
    eng::MeshRenderer* r = f.renderer.get();
    if (f.flash != id || !r) continue;
    if (warn && gc && gc->colliderred) {
      // One red entry per own material keeps the slot count the same.
      r->materials.assign(f.own.size(), gc->colliderred);
    } else {
      r->materials = f.own;
    }
  }
}

void Collision_Check::restore(int id) {
  // Painting comes first because erasing the entry drops the saved copy of the own materials.
  paint(id, false);
  std::erase_if(flashed_, [id](const Flashed& f) { return f.flash == id; });
}

void Collision_Check::restore_all() {
  for (Flashed& f : flashed_) {
    if (eng::MeshRenderer* r = f.renderer.get()) r->materials = f.own;
  }
  // With the list empty, a flash still running finds no entry to paint.
  flashed_.clear();
}

void Collision_Check::on_disable() { restore_all(); }

void Collision_Check::failpanel() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  hand_sound_to_interface(*gc);
  set_shown(gc->player, false);
  set_shown(gc->scene, false);
  set_shown(gc->levels, false);
  if (gc->gamefinish) gc->gamefinish->stop();
  settle_result_canvas(*gc);
  // check_game_status reads loose, so it must be set first.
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
    if (auto* sound = gc->win_panel->get<eng::AudioSource>()) sound->play_on_awake = false;
  }
}

void Finish_Script::on_trigger_enter(const eng::Contact& contact) {
  GameController* gc = GameController::gamecontrol.get();
  // GameFinished refuses a car that has already failed the level. is_player_root is false for a
  // null root, which is what makes the dereference of other_root below valid.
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
  invoke(&Finish_Script::enableme, kWinPanelDelay);
}

void Finish_Script::enableme() {
  GameController* gc = GameController::gamecontrol.get();
  if (!gc) return;
  if (gc->winsound) {
    gc->winsound->loop = true;
    gc->winsound->volume = 0.2f;
    if (!gc->winsound->is_playing()) gc->winsound->play();
  }
  hand_sound_to_interface(*gc);
  set_shown(gc->scene, false);
  set_shown(gc->levels, false);
  set_shown(gc->player, false);
  // The saved record depends on collisions alone, so 1 collision stores 2; winstats works out the
  // panel's stars separately from collisions, clock and objectives.
  gc->starsearned = star_record(gc->countcollision);
  eng::prefs().set_int(pref_keys::levelstar_n(SessionState::level_num), gc->starsearned);
  gc->winstats(0);
  settle_result_canvas(*gc);
  gc->win = true;
  gc->check_game_status();
}

}  // namespace game
