#pragma once
// Watching a run.
//
// WATCH, on a level's result panels (the win and the failure panel of a career
// level and of a parking level; REPLAY and RETRY still race it again), plays
// the run just driven back from its start (replay_session.h).
//
// The watch bar of a playback, along the bottom of the screen: the race's
// cameras (CHASE behind the car, SIDE beside it, ORBIT round it, which a drag
// turns), the speed (PAUSE, 1/2x, 1x, 2x: the game's time scale, so the run
// steps the same at every speed) and EXIT to the main menu; the run's clock
// and length over it. The driving controls are hidden while it is up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"

namespace eng {
class Text;
}

namespace game::replay {

class WatchButton : public eng::Component {
  KB_COMPONENT(WatchButton)
 public:
  void watch();
  static void register_operations(eng::OperationTable& ops);
};

class WatchBar : public eng::Component {
  KB_COMPONENT(WatchBar)
 public:
  enum View : int { chase = 0, side = 1, orbit = 2 };
  static constexpr float kSpeeds[] = {0.0f, 0.5f, 1.0f, 2.0f};

  void camera(int view);
  void speed(int index);
  void exit();
  int view() const { return view_; }
  float time_scale() const { return kSpeeds[speed_]; }
  eng::Ref<eng::Text> clock;
  std::vector<eng::Ref<eng::GameObject>> view_buttons, speed_buttons;

  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void light(const std::vector<eng::Ref<eng::GameObject>>& buttons, int lit);
  int view_ = chase;
  int speed_ = 2;
};

// WATCH buttons on every recorded run's result panels and a watch bar on every
// playback (once per process).
void add_watching();

}  // namespace game::replay
