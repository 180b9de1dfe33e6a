#pragma once
// A name over a car: a label on the race screen's canvas kept above the car as
// the main camera sees it (kHeight over its centre, a little above the roof, and
// over what is drawn of it when its model is eased), hidden while the car is
// behind the camera or far away.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

namespace game {

class NameTag : public eng::Component {
  KB_COMPONENT(NameTag)
 public:
  static constexpr float kHeight = 1.9f;
  static constexpr float kFarthest = 250;  // metres
  std::string label;
  std::string canvas_path = "Canvas";

 protected:
  void start() override;
  void late_update() override;
  void on_destroy() override;

 private:
  eng::Ref<eng::Text> text_;
};

}  // namespace game
