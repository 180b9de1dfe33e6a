#pragma once
// Visual effects switched on a timer, and a sign that faces the camera.
//
// vfxcall: when it starts, effect i (vfxs[i]) is shown timeron[i] seconds
//   later (with lightpoint too, when isfirst) and hidden timeroff[i] seconds
//   after it was shown; each effect is shown once and hidden once, effects
//   with equal times together. The timers belong to this component: they stop
//   if its object is hidden or destroyed. Effects past the shorter of the two
//   timing arrays have no timing and stay as the scene left them (logged).
//
// AlertOFF: a sign (a notice over a prop, a marker) that always turns to look
//   at target, the main camera when none is set, after every other update of
//   the frame; with isDestructable it destroys its own object DestroyAfter
//   seconds after it was created.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"

namespace game {

class vfxcall : public eng::Component {
  KB_COMPONENT(vfxcall)
 public:
  eng::Ref<eng::GameObject> craker;  // not read
  eng::Ref<eng::GameObject> lightpoint;
  bool isfirst = false;
  std::vector<eng::Ref<eng::GameObject>> vfxs;
  std::vector<float> timeron;
  std::vector<float> timeroff;

 protected:
  void start() override;

 private:
  eng::Routine show_after(std::size_t i);
  eng::Routine hide_after(std::size_t i);
};

class AlertOFF : public eng::Component {
  KB_COMPONENT(AlertOFF)
 public:
  float DestroyAfter = 0;
  bool isDestructable = false;
  eng::Ref<eng::GameObject> target;

  static void register_operations(eng::OperationTable& ops);
  void Destruct();

 protected:
  void awake() override;
  void late_update() override;
};

}  // namespace game
