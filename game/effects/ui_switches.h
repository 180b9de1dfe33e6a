#pragma once
// Small switches the scenes put on panels, pictures and scenery: each shows,
// hides or enables one thing when it starts, when it is enabled, when a
// control or an animation event calls it, or when the player's car drives in.
//
//   SetFirstAnimation    kFirstAnimationDelay after it starts, shows firstanimation.
//   SetText.settext()    shows textofimage.
//   setpanel.activepanel() shows panel.
//   openit.open()/close() shows / hides childs.
//   Pyrotechnic_Firework when it starts, shows FireworkFX.
//   activefade.activefadeobj() shows fade, turns off the camera on its own
//                        object, shows cameragameplay and hides its own object
//                        (from a cut-scene camera to the gameplay one).
//   animation_start.start_canvas() on the last link only (isend): shows
//                        canavas_render and enables its animator.
//   barset.setcanvason() enables anim and hides parent.
//   disbaleimage         whenever it is enabled, hides its own object
//                        kDisableImageDelay later (a re-enable restarts the wait).
//   setblink.blinkit()   sets the animator's "blink"; disabling the component clears it.
//   TurnOn               shows obj when a body whose root is tagged "Player"
//                        enters its trigger, or online (where the cars are
//                        tagged by seat) a body of the car driven on this device.
// A reference that has lost its object is skipped.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/media/animator.h"

namespace game {

inline constexpr float kFirstAnimationDelay = 0.2f;
inline constexpr float kDisableImageDelay = 2;

class SetFirstAnimation : public eng::Component {
  KB_COMPONENT(SetFirstAnimation)
 public:
  eng::Ref<eng::GameObject> firstanimation;
  static void register_operations(eng::OperationTable& ops);
  void show_first_animation();

 protected:
  void start() override { invoke(&SetFirstAnimation::show_first_animation, kFirstAnimationDelay); }
};

class SetText : public eng::Component {
  KB_COMPONENT(SetText)
 public:
  eng::Ref<eng::GameObject> textofimage;
  static void register_operations(eng::OperationTable& ops);
  void settext();
};

class setpanel : public eng::Component {
  KB_COMPONENT(setpanel)
 public:
  eng::Ref<eng::GameObject> panel;
  static void register_operations(eng::OperationTable& ops);
  void activepanel();
};

class openit : public eng::Component {
  KB_COMPONENT(openit)
 public:
  eng::Ref<eng::GameObject> childs;
  static void register_operations(eng::OperationTable& ops);
  void open();
  void close();
};

class Pyrotechnic_Firework : public eng::Component {
  KB_COMPONENT(Pyrotechnic_Firework)
 public:
  eng::Ref<eng::GameObject> FireworkFX;

 protected:
  void start() override;
};

class activefade : public eng::Component {
  KB_COMPONENT(activefade)
 public:
  eng::Ref<eng::GameObject> cameragameplay;
  eng::Ref<eng::GameObject> fade;
  static void register_operations(eng::OperationTable& ops);
  void activefadeobj();
};

class animation_start : public eng::Component {
  KB_COMPONENT(animation_start)
 public:
  bool isend = false;
  eng::Ref<eng::GameObject> canavas_render;
  static void register_operations(eng::OperationTable& ops);
  void start_canvas();
};

class barset : public eng::Component {
  KB_COMPONENT(barset)
 public:
  eng::Ref<eng::GameObject> parent;
  eng::Ref<eng::Animator> anim;
  static void register_operations(eng::OperationTable& ops);
  void setcanvason();
};

class disbaleimage : public eng::Component {
  KB_COMPONENT(disbaleimage)
 public:
  static void register_operations(eng::OperationTable& ops);
  void hide_self() { game_object().set_active(false); }

 protected:
  void on_enable() override;
};

class setblink : public eng::Component {
  KB_COMPONENT(setblink)
 public:
  eng::Ref<eng::Animator> anim;  // with the bool "blink"
  static void register_operations(eng::OperationTable& ops);
  void blinkit();

 protected:
  void on_disable() override;
};

class TurnOn : public eng::Component {
  KB_COMPONENT(TurnOn)
 public:
  eng::Ref<eng::GameObject> obj;
  void on_trigger_enter(const eng::Contact& contact) override;
};

}  // namespace game
