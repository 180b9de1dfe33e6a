#pragma once
// The small components of the parking level's screens: the objective labels,
// the clock, the level number, the ticks of the objectives met, the count-up
// starters of the result panels, the pause figures, and the animation-event
// steps that reveal the result panels' parts one after another.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/ui/selectable.h"
#include "engine/vehicle/touch_controls.h"

namespace eng {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

// Shows the level's time objective (seconds) or its collision objective.
class sethit : public eng::Component {
  KB_COMPONENT(sethit)
 public:
  bool seconds = false;

 protected:
  void start() override;
};

// Starts the failure count-up (isloose) or the win count-up when enabled.
class SetTime : public eng::Component {
  KB_COMPONENT(SetTime)
 public:
  bool isloose = false;

 protected:
  void on_enable() override;
};

// On the pause panel: starts the pause figures when the panel opens.
class PauseEndEvents : public eng::Component {
  KB_COMPONENT(PauseEndEvents)
 protected:
  void on_enable() override;
};

// A tick of a result panel, hidden when its objective was missed.
class TickLogic : public eng::Component {
  KB_COMPONENT(TickLogic)
 public:
  bool collisionTick = false;
  bool GameTime = false;

 protected:
  void start() override;
};

class Timer : public eng::Component {
  KB_COMPONENT(Timer)
 public:
  eng::Ref<eng::Text> TimeText;

 protected:
  void update() override;
};

class Level_Text : public eng::Component {
  KB_COMPONENT(Level_Text)
 public:
  eng::Ref<eng::Text> levelText;

 protected:
  void start() override;
};

// One link of the win panel's star animation.
class StarsLogic : public eng::Component {
  KB_COMPONENT(StarsLogic)
 public:
  int tocoolide = 0;
  int Stars = 0;
  eng::Ref<eng::GameObject> NextStar, nextobj;
  bool last = false;
  eng::Ref<eng::AudioSource> mysound;
  static void register_operations(eng::OperationTable& ops);
  void StartAnimationPlay();
};

class StatsLogic : public eng::Component {
  KB_COMPONENT(StatsLogic)
 public:
  eng::Ref<eng::GameObject> Flare, Next;
  static void register_operations(eng::OperationTable& ops);
  void ShowFlare();
  void ShowNext();
};

class FlareFunctionality : public eng::Component {
  KB_COMPONENT(FlareFunctionality)
 public:
  eng::Ref<eng::GameObject> title, values, image, next, nextpanel;
  static void register_operations(eng::OperationTable& ops);
  void titleOn();
  void valuesOn();
  void imageOn();
  void nextOn();
};

class onnext : public eng::Component {
  KB_COMPONENT(onnext)
 public:
  bool pause = false;
  eng::Ref<eng::GameObject> tick, obj;
  static void register_operations(eng::OperationTable& ops);
  void TickShow();
  void ObjShow();
};

// The XP bar's filling sound: audible only while the bar's fill is moving.
class xpsound : public eng::Component {
  KB_COMPONENT(xpsound)
 public:
  eng::Ref<eng::AudioSource> xpsounds;
  eng::Ref<eng::Image> myimage;
  float thisvalue = 0;

 protected:
  void start() override;
  void update() override;
};

}  // namespace game

namespace game {

// The on-screen steering wheel's handle: dragging across it turns the wheel
// (a finger's sideways travel, in reference pixels, times `degrees_per_pixel`);
// letting go hands it back to the wheel's return spring.
class WheelDrag : public eng::Selectable {
  KB_COMPONENT(WheelDrag)
 public:
  float degrees_per_pixel = 2.2f;
  void on_pointer_down(const eng::PointerEvent& e) override;
  void on_drag(const eng::PointerEvent& e) override;
  void on_pointer_up(const eng::PointerEvent& e) override;

 protected:
  void late_update() override;
  void on_disable() override;

 private:
  eng::SteeringWheelControl* wheel() const;
  float angle_ = 0;
  bool held_ = false;
};

}  // namespace game
