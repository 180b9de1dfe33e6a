#pragma once
// Small components of the race scenes' screens and objects.
//   noti_destroyer: when shown with isfalseonly set, hides its own object after
//   DestroyAfter seconds; Destruct() hides it at once (a panel's close button).
//   setposition: 0.5 s after it starts, takes the pose of the player's current car.
//   settransform: when enabled, becomes the static GlowCam.
//   setnamegameplay: when it starts with issecond set, its own text shows the
//   stored card name and xpvalue the stored card XP text of the local player's
//   slot ("name2" and "xp2" for local player 1, "name1" and "xp1" otherwise).
//   offinmultiplayer: when it starts, hides its own object unless the scene's
//   build index is above 2 and SessionState::setcaroff is set.
//   setmeactive.activegc(): shows gc.
//   setgamebobjecton.Onme(): with isend, shows slider and hides this object's
//   parent; otherwise shows nextobj and hides this object.
//   setcimematicfalse.setfalse(): enables anim1 and anim2, shows mypanel and nextpanel.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "game/session/session.h"

namespace eng {
class Animator;
class GameObject;
class Text;
}  // namespace eng

namespace game {

class noti_destroyer : public eng::Component {
  KB_COMPONENT(noti_destroyer)
 public:
  bool isfalseonly = false;
  float DestroyAfter = 2;

  static void register_operations(eng::OperationTable& ops);
  void Destruct();

 protected:
  void on_enable() override;
};

class setposition : public eng::Component {
  KB_COMPONENT(setposition)
 public:
  eng::Ref<eng::GameObject> car;  // the car whose pose it took
  static constexpr float kDelay = 0.5f;
  static void register_operations(eng::OperationTable& ops);
  void take_player_car_pose();

 protected:
  void start() override;
};

class settransform : public eng::Component {
  KB_COMPONENT(settransform)
 public:
  static inline InstanceSlot<settransform>& GlowCam = session_instance<settransform>();

 protected:
  void on_enable() override;
};

class setnamegameplay : public eng::Component {
  KB_COMPONENT(setnamegameplay)
 public:
  bool issecond = false;
  eng::Ref<eng::Text> xpvalue;

 protected:
  void start() override;
};

class offinmultiplayer : public eng::Component {
  KB_COMPONENT(offinmultiplayer)
 protected:
  void start() override;
};

class setmeactive : public eng::Component {
  KB_COMPONENT(setmeactive)
 public:
  eng::Ref<eng::GameObject> gc;
  static void register_operations(eng::OperationTable& ops);
  void activegc();
};

class setgamebobjecton : public eng::Component {
  KB_COMPONENT(setgamebobjecton)
 public:
  eng::Ref<eng::GameObject> slider;
  bool isend = false;
  eng::Ref<eng::GameObject> nextobj;
  static void register_operations(eng::OperationTable& ops);
  void Onme();
};

class setcimematicfalse : public eng::Component {
  KB_COMPONENT(setcimematicfalse)
 public:
  eng::Ref<eng::GameObject> mypanel, nextpanel;
  eng::Ref<eng::Animator> anim1, anim2;
  static void register_operations(eng::OperationTable& ops);
  void setfalse();
};

}  // namespace game
