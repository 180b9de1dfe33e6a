#pragma once
// The car showcase (videoalert): a car on show with a "go" button under it.
//
// When it starts (car_to_show_func) a copy of the car template cars[car_to_show]
// is made at the pose of the showcase spot car_pos[car_to_show]; for any car
// but the first the badge reads "GARAGE" with the garage picture. The copy is
// a display car: tagged kShowcaseTag (nothing takes it for the player's car),
// deaf to the driving controls (it never drives off its spot), engine silent,
// its suspension tuned by EasySuspension so it settles on its springs on the
// spot the same way whatever its mass.
// where_to_go() ("go"): the race against the computer for the first car (the
// one the guided first drive hands over), the online lobby for any other.
// car_to_show is process-wide, so the screen before the showcase picks the car.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

inline constexpr const char* kShowcaseTag = "Showcase";

class videoalert : public eng::Component {
  KB_COMPONENT(videoalert)
 public:
  std::vector<std::string> cars;  // World template names of the car models
  std::vector<eng::Ref<eng::GameObject>> car_pos;
  static inline int& car_to_show = session_value<int>(0);
  eng::Ref<eng::Image> icon;
  std::shared_ptr<eng::Sprite> garage;
  eng::Ref<eng::Text> icon_text;

  static void register_operations(eng::OperationTable& ops);
  void car_to_show_func();
  void where_to_go();
  // The copy on show, while it lives.
  eng::GameObject* shown_car() const { return shown_.get(); }

 protected:
  void start() override { car_to_show_func(); }

 private:
  static void make_display_car(eng::GameObject& car);
  eng::Ref<eng::GameObject> shown_;
};

}  // namespace game
