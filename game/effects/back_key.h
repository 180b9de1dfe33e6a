#pragma once
// BackKeySteps: the back key (Escape; a gamepad's B or Back) in a driving
// scene, where it pauses the way it closes a panel elsewhere.
//
// On each frame the key goes down, the first of `steps` that is shown (active
// in the hierarchy) and interactable is pressed, exactly as a click on it
// would be; the others are left alone. A scene lists its steps from the most
// covering to the least: a card's close control (the help's GOT IT), the
// pause panel's RESUME, then the pause control itself; so the key closes what
// is open before it pauses, resumes a paused level, and does nothing while
// none of them is on screen (the countdown before the pause shows, a result).
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace game {

class BackKeySteps : public eng::Component {
  KB_COMPONENT(BackKeySteps)
 public:
  std::vector<eng::Ref<eng::Button>> steps;

  // Presses the first step that can be pressed; whether one was.
  bool back();

 protected:
  void update() override;
};

// Puts the steps on `root`: the buttons at these paths below it, in order. A
// path that names no button is logged as an error, so a scene built wrong
// fails its runs.
BackKeySteps& back_key_steps(eng::GameObject& root, std::initializer_list<std::string_view> paths);

}  // namespace game
