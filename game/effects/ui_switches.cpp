/*
 * Carries out one-step scene switches, mostly by setting an object active or enabling its animator
 * or camera. Most are reached by the operation name each class registers, so a binding depends on
 * that string and not on the method's C++ name. The others run from component callbacks: start,
 * enabling, disabling or a trigger contact. They act on the objects they refer to and keep no
 * record of having run.
 */
#include "game/effects/ui_switches.h"

#include "engine/core/object_toggles.h"
#include "engine/media/camera.h"
#include "engine/vehicle/player_car_registry.h"

namespace game {

void SetFirstAnimation::register_operations(eng::OperationTable& ops) {
  ops.add("show_first_animation", &SetFirstAnimation::show_first_animation);
}
void SetFirstAnimation::show_first_animation() { eng::set_active(firstanimation, true); }

void SetText::register_operations(eng::OperationTable& ops) { ops.add("settext", &SetText::settext); }
void SetText::settext() { eng::set_active(textofimage, true); }

void setpanel::register_operations(eng::OperationTable& ops) { ops.add("activepanel", &setpanel::activepanel); }
void setpanel::activepanel() { eng::set_active(panel, true); }

void openit::register_operations(eng::OperationTable& ops) {
  ops.add("open", &openit::open);
  ops.add("close", &openit::close);
}
void openit::open() { eng::set_active(childs, true); }
void openit::close() { eng::set_active(childs, false); }

void Pyrotechnic_Firework::start() { eng::set_active(FireworkFX, true); }

void activefade::register_operations(eng::OperationTable& ops) { ops.add("activefadeobj", &activefade::activefadeobj); }
void activefade::activefadeobj() {
  eng::set_active(fade, true);
  // The camera is optional: without one on this object the remaining steps still run.
  if (auto* camera = game_object().get<eng::Camera>()) camera->set_enabled(false);
  eng::set_active(cameragameplay, true);
  // Hiding its own object comes last, once the fade and the gameplay camera have been switched on.
  game_object().set_active(false);
}

void animation_start::register_operations(eng::OperationTable& ops) {
  ops.add("start_canvas", &animation_start::start_canvas);
}
void animation_start::start_canvas() {
  if (!isend) return;
  eng::set_active(canavas_render, true);
  // set_active copes with a lost reference by itself, but reaching the animator needs the object,
  // hence the separate check.
  if (eng::GameObject* canvas = canavas_render.get()) {
    if (auto* animator = canvas->get<eng::Animator>()) animator->set_enabled(true);
  }
}

void barset::register_operations(eng::OperationTable& ops) { ops.add("setcanvason", &barset::setcanvason); }
void barset::setcanvason() {
  if (eng::Animator* a = anim.get()) a->set_enabled(true);
  eng::set_active(parent, false);
}

void disbaleimage::register_operations(eng::OperationTable& ops) { ops.add("hide_self", &disbaleimage::hide_self); }
void disbaleimage::on_enable() {
  // A hide still pending from an earlier enable would cut the new wait short: enabled again after
  // 1.5 seconds, the object would vanish 0.5 seconds later instead of 2.
  cancel_invoke(&disbaleimage::hide_self);
  invoke(&disbaleimage::hide_self, kDisableImageDelay);
}

void setblink::register_operations(eng::OperationTable& ops) { ops.add("blinkit", &setblink::blinkit); }
void setblink::blinkit() {
  if (eng::Animator* a = anim.get()) a->set_bool("blink", true);
}
// blinkit only ever sets the flag, so this is where it is cleared.
void setblink::on_disable() {
  if (eng::Animator* a = anim.get()) a->set_bool("blink", false);
}

void TurnOn::on_trigger_enter(const eng::Contact& contact) {
  eng::GameObject* root = contact.other_root.get();
  // Online the cars are tagged by seat ("Player0", "Player1"), so there the
  // tag does not say which car is this device's own.
  if (root && (root->compare_tag("Player") || eng::PlayerCarRegistry::is_current_car(*root)))
    eng::set_active(obj, true);
}

}  // namespace game
