#pragma once
// The race manager of the race against the computer: what its computer driver,
// braking zones and start countdown read and set. `isgo` is raised by the start
// countdown when the cars are released; `launced` by the computer's driver when
// it has taken its launch torque. The scene's manager publishes itself as
// `instance` when it wakes.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

namespace game {

class AiManager : public eng::Component {
  KB_COMPONENT(AiManager)
 public:
  static inline eng::Ref<AiManager> instance;

  bool isgo = false;
  bool launced = false;
  int selected_car = 1;
  std::string combination_no;  // the computer's path variant, "0" or "1"
  std::vector<eng::Ref<eng::GameObject>> brakezones;
  eng::Ref<eng::GameObject> ai_car;

 protected:
  void awake() override;
  void on_destroy() override;
};

}  // namespace game
