#pragma once
// The driving-licence card of the main menu and the top-bar components other
// screens use.
//
// CarFlip: when it starts the front shows license_status[1] from driver level
// 51 on, else license_status[0]. _trigger_states reads the card animator's
// state: tagged "base" or "back" it asks for the front ("frontside" set,
// "backside" reset), tagged "front" for the back. _car_sides swaps the two
// side objects and hides (or shows back) items_to_hide. check_if_base shows
// the front and items_to_hide[0] while the card rests in its "base" state.
//
// topbar: whenever enabled, and only once the games service has given a
// driver picture, shows it with "avatar_name", "cash" and "gold".
// settopbar: shows its topbar object while enabled, hides it when disabled.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr int kSeniorLicenceLevel = 50;  // the front's second picture from above this

class CarFlip : public eng::Component {
  KB_COMPONENT(CarFlip)
 public:
  std::array<eng::Ref<eng::GameObject>, 2> card_sides_show_hide;
  eng::Ref<eng::Animator> card_anim;
  std::string animatorInfo;
  std::array<eng::Ref<eng::GameObject>, 2> items_to_hide;
  eng::Ref<eng::GameObject> card_parent, front_side, back_side;
  eng::Ref<eng::Image> front_picture;  // where license_status is shown
  std::vector<std::shared_ptr<eng::Sprite>> license_status;

  static void register_operations(eng::OperationTable& ops);
  void _trigger_states();
  void _car_sides();
  void check_if_base();

 protected:
  void start() override;
};

class topbar : public eng::Component {
  KB_COMPONENT(topbar)
 public:
  eng::Ref<eng::Image> top_bar_player_icon;
  eng::Ref<eng::Text> top_bar_player_name, cash_value, gold_value;

 protected:
  void on_enable() override;
};

class settopbar : public eng::Component {
  KB_COMPONENT(settopbar)
 public:
  eng::Ref<eng::GameObject> topbar;

 protected:
  void on_enable() override;
  void on_disable() override;
};

}  // namespace game
