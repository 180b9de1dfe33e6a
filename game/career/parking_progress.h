#pragma once
// The route-progress indicator and the letterbox cinematic of the finish.
//
// Distance_Calculate measures what is left of the route: from the car to the
// next route point after the last checkpoint passed, then point to point to the
// end. Each Distance_Parameter is a checkpoint trigger that, the first time the
// player's car enters it, makes its number the last passed. `percentage` is 1
// minus what is left over the whole route, shown by Progress as "NN%" ("0%"
// below zero).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "game/session/session.h"

namespace eng {
class Animator;
class GameObject;
class Text;
class Transform;
}  // namespace eng

namespace game {

class Distance_Parameter;

class Distance_Calculate : public eng::Component {
  KB_COMPONENT(Distance_Calculate)
 public:
  eng::Ref<eng::GameObject> player;
  int mynumber = 0;
  std::vector<eng::Ref<Distance_Parameter>> Dis_Parameter;
  std::vector<eng::Ref<eng::GameObject>> points;
  float totaldistance = 0;
  float distancecovered = 0;
  bool isfirst = true;
  float percentage = 0;
  bool startcalculating = false;
  static inline InstanceSlot<Distance_Calculate>& instance = session_instance<Distance_Calculate>();

  static void register_operations(eng::OperationTable& ops);
  float discover(int k);
  void begin_measuring();

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  bool passed(int checkpoint) const;
};

class Distance_Parameter : public eng::Component {
  KB_COMPONENT(Distance_Parameter)
 public:
  int Distance_Number = 0;
  eng::Ref<Distance_Calculate> disParam;
  bool ischecked = false;
  std::string playertag = "Player";
  void on_trigger_enter(const eng::Contact& contact) override;
};

class Progress : public eng::Component {
  KB_COMPONENT(Progress)
 public:
  eng::Ref<eng::Text> Txt;
  static std::string text_for(float percentage);

 protected:
  void late_update() override;
};

class endanim : public eng::Component {
  KB_COMPONENT(endanim)
 public:
  eng::Ref<eng::GameObject> barscanvas;
  std::vector<eng::Ref<eng::GameObject>> openbars, closebar, startanim;
  eng::Ref<eng::GameObject> mycanvas, maincanvas, cameragameplay;
  int animindex = 0;
  eng::Ref<eng::Animator> gameplaypanel;
  eng::Ref<eng::GameObject> first;

  static void register_operations(eng::OperationTable& ops);
  void startit();
  void endfirst();
  void opencam();
  void closebars();
  void endanimation();
  void endit() {}

 protected:
  void start() override;
};

class endanimscript : public eng::Component {
  KB_COMPONENT(endanimscript)
 public:
  std::vector<eng::Ref<eng::GameObject>> animationsend;

 protected:
  void start() override;
};

class ender : public eng::Component {
  KB_COMPONENT(ender)
 public:
  static void register_operations(eng::OperationTable& ops);
  void shutmeoff();
  void offme();
};

}  // namespace game
