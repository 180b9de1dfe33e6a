#pragma once
// The in-level hint controller: places the level and the player's car, and shows
// the control hints the first time a level with hints is played.
#include <string>

#include "engine/core/object.h"
#include "game/session/session.h"

namespace game {

class GameManager : public eng::Component {
  KB_COMPONENT(GameManager)
 public:
  static void register_operations(eng::OperationTable& ops);

  eng::Ref<eng::GameObject> tutorial_panel;
  eng::Ref<eng::GameObject> tutorial_panel_race;
  eng::Ref<eng::GameObject> tutorial_panel_brake;
  eng::Ref<eng::GameObject> tutorial_panel_steering;
  eng::Ref<eng::GameObject> player_car;
  std::string levels_to_played;  // template of the level layout, built at its own pose
  eng::Ref<eng::GameObject> level_pos;

  static inline bool& move_camera = session_value<bool>(false);
  static inline InstanceSlot<GameManager>& ins = session_instance<GameManager>();

  void tutorial_session_check();
  void tutorial_race_on();
  void tutorial_race_of_brake_on();
  void tutorial_brake_of_steering_on();
  void tutorial_panel_of();
  void camera_rot_game_play(bool ispressed);
  void set_car();

 protected:
  void start() override;
};

}  // namespace game
