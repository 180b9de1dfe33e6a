#pragma once
// Small components of the splash and loading screens and the intro fades.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Text;
class Animator;
class AudioSource;
}  // namespace eng

namespace game {

// Shows one of the first fifteen loading tips.
class loadingpercen : public eng::Component {
  KB_COMPONENT(loadingpercen)
 public:
  static void register_operations(eng::OperationTable& ops);
  eng::Ref<eng::Text> value;  // the percentage text, written by the loading animation
  eng::Ref<eng::Text> tips_val;
  std::vector<std::string> _tips;  // at least 15; fewer is invalid scene data
  void _tips_set();
};

// One link of the intro fade chain, driven by animation events.
class lateload : public eng::Component {
  KB_COMPONENT(lateload)
 public:
  static void register_operations(eng::OperationTable& ops);
  eng::Ref<eng::Animator> cam_first;
  eng::Ref<eng::Animator> img;
  bool isfirstcam = false;
  eng::Ref<eng::GameObject> nextcam;
  eng::Ref<eng::GameObject> previouscam;
  eng::Ref<eng::GameObject> ui_car_purchase;
  eng::Ref<eng::AudioSource> cps;
  bool onetime = true;
  bool hasnext = false;
  eng::Ref<eng::GameObject> nextfadeobj;

  void img_fade_out();
  void nextfade();
  void sound_play();
};

// The spark sound of the splash logo: the logo animation calls spark_play and
// spark_stop; it sounds only once the menu entrance has been seen
// ("enternace_done_logo" is 1).
class LogoSpark : public eng::Component {
  KB_COMPONENT(LogoSpark)
 public:
  static void register_operations(eng::OperationTable& ops);
  eng::Ref<eng::AudioSource> sound;
  void spark_play();
  void spark_stop();
};

}  // namespace game
