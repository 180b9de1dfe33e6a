/*
 * Shows, hides, places and fills in objects of the race scenes through small components that share
 * no state with one another. Work starts either in an engine callback (start or on_enable) or in
 * an operation registered by name in an OperationTable, so a scene can trigger it. Steps that must
 * wait go through invoke with the same methods that can be called directly.
 */
#include "game/online/race_props.h"

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/online/online_seat.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {

void noti_destroyer::register_operations(eng::OperationTable& ops) { ops.add("Destruct", &noti_destroyer::Destruct); }

void noti_destroyer::on_enable() {
  // Armed in on_enable rather than start, so a later showing of the object counts down again.
  if (isfalseonly) invoke(&noti_destroyer::Destruct, DestroyAfter);
}

void noti_destroyer::Destruct() { game_object().set_active(false); }

void setposition::register_operations(eng::OperationTable& ops) {
  ops.add("take_player_car_pose", &setposition::take_player_car_pose);
}

void setposition::start() { invoke(&setposition::take_player_car_pose, kDelay); }

void setposition::take_player_car_pose() {
  eng::CarController* current = eng::PlayerCarRegistry::current();
  // With no current car the object keeps its own pose and car stays as it was; start() arms a
  // single try.
  if (!current) return;
  car = eng::Ref<eng::GameObject>(current->game_object());
  const eng::Transform& from = current->transform();
  // The pose is copied once; the object does not follow the car afterwards.
  transform().set_position_and_rotation(from.position(), from.rotation());
}

void settransform::on_enable() { GlowCam = eng::Ref<settransform>(*this); }

void setnamegameplay::start() {
  if (!issecond) return;
  // Only number 1 selects the second slot; every other value reads the first slot's keys.
  const bool second_slot = OnlineSeat::identify_number == 1;
  const eng::PrefStore& store = eng::prefs();
  if (auto* own = game_object().get<eng::Text>())
    own->set_text(store.get_string(second_slot ? pref_keys::name2 : pref_keys::name1));
  if (eng::Text* xp = xpvalue.get()) xp->set_text(store.get_string(second_slot ? pref_keys::xp2 : pref_keys::xp1));
}

void offinmultiplayer::start() {
  // The comparison is strict, so the main menu itself does not count as past the menu.
  const bool past_the_menu = world().active_scene_build_index() > index_of(BuildIndex::main_menu);
  if (!(past_the_menu && SessionState::setcaroff)) game_object().set_active(false);
}

void setmeactive::register_operations(eng::OperationTable& ops) { ops.add("activegc", &setmeactive::activegc); }

void setmeactive::activegc() { set_active(gc, true); }

void setgamebobjecton::register_operations(eng::OperationTable& ops) { ops.add("Onme", &setgamebobjecton::Onme); }

void setgamebobjecton::Onme() {
  if (isend) {
    set_active(slider, true);
    // An object without a parent shows slider and hides nothing.
    if (eng::GameObject* parent = game_object().parent()) parent->set_active(false);
  } else {
    set_active(nextobj, true);
    game_object().set_active(false);
  }
}

void setcimematicfalse::register_operations(eng::OperationTable& ops) {
  ops.add("setfalse", &setcimematicfalse::setfalse);
}

void setcimematicfalse::setfalse() {
  // The list copies the two references, not the animators; an unset one is skipped and the other
  // still enabled.
  for (const auto& a : {anim1, anim2})
    if (eng::Animator* anim = a.get()) anim->set_enabled(true);
  set_active(mypanel, true);
  set_active(nextpanel, true);
}

}  // namespace game
