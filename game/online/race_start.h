#pragma once
// How every race starts: the ready announcer (startgame) and the 3-2-1
// countdown (script321).
//
// startgame, when its scene starts: in an online race it tells the race
// controller this player is ready (the controller shows the countdown once both
// are); otherwise it shows its countdown panel (isai311panel) at once and hides
// itself.
//
// script321, the first time its panel is shown: "3" and a beep at once, "2" and
// a beep after 1 s, "1" and a beep after 2 s, the start signal and the start
// sound after 3 s, and after 4 s the release: touch input of the race interface
// (gfc) on, the flag figure's object hidden 3 s later, driving input let through
// (VehicleTouchControls::canset), the countdown hidden, the race manager's isgo
// set (and its clock started in the career: istimestop cleared), the race music
// on and the flag figure's "count" off. The start-line animators of the route
// ("path") in the online race, of the career track (AiManager::x) in the career,
// or of the level (ai_level_no − 1) otherwise are enabled when it starts.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
struct Sprite;
class Image;
class Text;
}  // namespace eng

namespace game {

class startgame : public eng::Component {
  KB_COMPONENT(startgame)
 public:
  eng::Ref<eng::GameObject> isai311panel;

 protected:
  void start() override;
};

class script321 : public eng::Component {
  KB_COMPONENT(script321)
 public:
  static constexpr float kStepSeconds = 1;
  static constexpr float kFlagHideDelay = 3;

  eng::Ref<eng::Animator> girlsexy;
  eng::Ref<eng::Component> gfc;
  eng::Ref<eng::Text> counting;
  std::vector<eng::Ref<eng::Animator>> animators, animators1;
  eng::Ref<eng::Image> _image_123;
  std::vector<std::shared_ptr<eng::Sprite>> countdown;  // "3", "2", "1", the start signal
  eng::Ref<eng::AudioSource> sound_321;
  eng::Ref<eng::AudioSource> music_player;
  std::vector<std::shared_ptr<eng::AudioClip>> clip_321;  // 0 the count beep, 1 the start sound
  std::vector<eng::Ref<eng::Animator>> animators2, animators3;

  bool released() const { return released_; }
  static void register_operations(eng::OperationTable& ops);
  void hide_flag_figure();

 protected:
  void on_enable() override;
  // The cars go at the fixed step four seconds of steps after the count began,
  // whatever the frame rate (and whichever frame this component started in).
  void fixed_update() override;

 private:
  void show_picture(std::size_t i);
  void beep(std::size_t clip);
  void start_line_animators();
  void release();
  eng::Routine count();
  bool started_ = false;
  bool released_ = false;
  double count_began_ = 0;  // the world's fixed time when the count began
};

}  // namespace game
